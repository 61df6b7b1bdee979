// Where the web view keeps the page's profile (IndexedDB, local storage): one fixed
// folder per user, the same on every start and in every version.
#pragma once

#include <filesystem>

namespace qv::platform {

// $XDG_DATA_HOME (or ~/.local/share) / quintavelloro / webview
std::filesystem::path webview_profile_dir();

}  // namespace qv::platform
