// Where the window's page comes from. A release build shows the embedded assets under
// the fixed custom-scheme origin. A development build (configured with -DQV_DEV_SERVER=ON)
// shows the interface's dev server instead, "http://localhost:5173/" unless configured
// otherwise. Either way only the page of this one origin may call host commands.
#pragma once

#include <string>
#include <string_view>

#include "config.h"

namespace qv::platform {

#ifdef QV_DEV_SERVER_URL
inline constexpr std::string_view kPageUrl = QV_DEV_SERVER_URL;
#else
inline constexpr std::string_view kPageUrl = config::kStartUrl;
#endif
static_assert(kPageUrl.ends_with('/'), "the page address ends with its root path");

// The page's origin: its address without the root path's "/".
inline constexpr std::string_view kPageOrigin = kPageUrl.substr(0, kPageUrl.size() - 1);

// The web view's pattern for the page's scripts: WebKit's patterns hold no port, so a dev
// server's port is left out here; the bridge checks the full page address itself.
inline std::string page_url_pattern() {
  std::string_view origin = kPageOrigin;
  const std::size_t host = origin.find("://") + 3;
  const std::size_t port = origin.find(':', host);
  return std::string(origin.substr(0, port)) + "/*";
}

}  // namespace qv::platform
