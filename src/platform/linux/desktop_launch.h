#pragma once

#include <expected>
#include <string>

namespace qv::platform {

// Opens `uri` with the desktop's default program for it (a web address in the user's browser, a
// folder in their file manager), in the user's own environment. Main thread only.
std::expected<void, std::string> open_with_desktop(const char* uri);

}  // namespace qv::platform
