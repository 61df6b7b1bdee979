// The one application window with its web view, on WebKitGTK. Main thread only.
#pragma once

#include <expected>
#include <string>

namespace qv::platform {

// Opens the window, serves the embedded interface, runs the event loop until the
// window is closed (or SIGTERM/SIGINT arrives). The error describes why it could not run.
std::expected<void, std::string> run_application();

}  // namespace qv::platform
