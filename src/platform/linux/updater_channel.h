// The updater's events between the host and its own page, on the command bridge's channel.
// A document-start script (top frame of the page's origin only) defines
//   window.__QUINTAVELLORO_EVENTS__.listen(event, handler) -> unlisten function
//   window.__QUINTAVELLORO_EVENTS__.emit(event)            -> Promise (rejected for an unknown event)
// The page's events arrive through the bridge's handler; each runs on a worker thread of its
// own (one at a time), and the answers are delivered on the main thread into the page, only
// while the view shows the page's own origin. Main thread only, except where noted.
#pragma once

#include <webkit2/webkit2.h>

#include <atomic>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "linux_update_system.h"
#include "updater.h"

namespace qv::platform {

class UpdaterChannel {
 public:
  // Installs the events script with the bridge's token. Lives as long as the process.
  UpdaterChannel(WebKitUserContentManager* content_manager, std::string token);
  UpdaterChannel(const UpdaterChannel&) = delete;
  UpdaterChannel& operator=(const UpdaterChannel&) = delete;

  void attach(WebKitWebView* view) { view_ = view; }

  // An event from the page; the error is the rejection text (unknown name).
  std::expected<void, std::string> on_page_event(std::string_view event);

 private:
  void deliver(std::string_view event, const nlohmann::json& payload);  // main thread

  std::string token_;
  WebKitWebView* view_ = nullptr;
  updater::UpdaterSettings settings_;
  std::unique_ptr<LinuxUpdateSystem> system_;
  std::atomic<bool> busy_{false};
};

// The text of the injected events script for a given token.
std::string updater_events_script(const std::string& token);

}  // namespace qv::platform
