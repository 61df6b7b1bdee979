// The page's command channel: a document-start script (top frame of the page's own origin
// only) defines window.__QUINTAVELLORO_IPC__ = {invoke(cmd, args) -> Promise, platform: "linux"};
// invoke posts {token, cmd, args} to the "quintavelloro" message handler, the host checks the
// sender and answers through the dispatcher, and a failure rejects with its text (the
// interface's rejectionText). Main thread only.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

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

 private:
  static gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                             gpointer self);
  void answer(JSCValue* message, WebKitScriptMessageReply* reply);
  bool from_own_page(JSCValue* message) const;

  host::CommandBodies& bodies_;
  WebKitWebView* view_ = nullptr;
  std::string token_;  // known only to the script injected into our own top frame
};

// The text of the injected script for a given token.
std::string bridge_script(const std::string& token);

}  // namespace qv::platform
