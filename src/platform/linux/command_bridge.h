// The page's command channel: a document-start script (top frame of the page's own origin
// only) defines window.__QUINTAVELLORO_IPC__ = {invoke(cmd, args) -> Promise, platform: "linux"};
// invoke posts {token, cmd, args} to the "quintavelloro" message handler, the host checks the
// sender and answers through the dispatcher, and a failure rejects with its text (the
// interface's rejectionText). Main thread only.
#pragma once

#include <webkit2/webkit2.h>

#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "dispatcher.h"

namespace qv::platform {

class CommandBridge {
 public:
  // Installs the script and the handler on `content_manager`. `bodies` must outlive the bridge.
  CommandBridge(WebKitUserContentManager* content_manager, host::CommandBodies& bodies);
  CommandBridge(const CommandBridge&) = delete;
  CommandBridge& operator=(const CommandBridge&) = delete;

  // The web view whose main page may call commands (set once it exists).
  void attach(WebKitWebView* view) { view_ = view; }

  // Messages {token, event} from the page go to `handler` (the updater's events); its error
  // rejects the page's promise. The token lets a companion script share this channel.
  using EventHandler = std::function<std::expected<void, std::string>(std::string_view event)>;
  void set_event_handler(EventHandler handler) { events_ = std::move(handler); }
  const std::string& token() const { return token_; }

 private:
  static gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                             gpointer self);
  void answer(JSCValue* message, WebKitScriptMessageReply* reply);
  bool from_own_page(JSCValue* message) const;

  host::CommandBodies& bodies_;
  WebKitWebView* view_ = nullptr;
  EventHandler events_;
  std::string token_;  // known only to the script injected into our own top frame
};

// The text of the injected script for a given token.
std::string bridge_script(const std::string& token);

// Adds a document-start script to the top frame of the page's own origin only.
void add_page_script(WebKitUserContentManager* content_manager, const std::string& script);

}  // namespace qv::platform
