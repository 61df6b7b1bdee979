/*
 * Carries commands and events from the page to the host and returns each answer through the
 * message's reply. The constructor makes a random token, listens for script messages and injects a
 * script that holds the token; the page's invoke then posts the token with a command name and its
 * arguments as JSON text. Each message is first checked for its sender, then goes to the event
 * handler or to the command dispatcher. Messages are refused until a web view has been attached.
 */
#include "command_bridge.h"

#include <sys/random.h>

#include <array>
#include <cstdio>

#include "bridge_arguments.h"
#include "config.h"
#include "gobject_ptr.h"
#include "page_source.h"
#include "token_message_script.h"

namespace qv::platform {
namespace {

const char* const kRefused = "Llamada rechazada: solo la página de QUINTAVELLORO puede usar los comandos del host";

std::string random_token() {
  std::array<unsigned char, 16> bytes{};
  std::size_t filled = 0;
  // getrandom may return fewer bytes than asked for, or -1 when interrupted, so the loop asks
  // again for what is left; a failed call leaves `filled` unchanged.
  while (filled < bytes.size()) {
    ssize_t n = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (n > 0) filled += static_cast<std::size_t>(n);
  }
  std::string token;
  for (unsigned char b : bytes) {
    // Room for two digits and the terminator: byte 10 becomes 0a, so the 16 bytes give 32
    // characters.
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", b);
    token += hex;
  }
  return token;
}

// A property of the message as text, or empty when absent or not a string.
std::string string_property(JSCValue* message, const char* name) {
  GObjectPtr<JSCValue> value(jsc_value_object_get_property(message, name));
  if (!value || !jsc_value_is_string(value.get())) return {};
  GCharPtr text(jsc_value_to_string(value.get()));
  return text ? std::string(text.get()) : std::string();
}

}  // namespace

// Omitted arguments are sent as {}, and a value that JSON.stringify turns into undefined, such as
// a function, as null. A throw while building the message and a rejected post both reach the
// caller as a rejected promise carrying text.
std::string bridge_script(const std::string& token) {
  return token_message_script(token, R"JS(  const invoke = (cmd, args) => {
    try {
      let json = JSON.stringify(args === undefined ? {} : args);
      if (json === undefined) json = 'null';
      return post({ token, cmd: String(cmd), args: json }).catch((e) => { throw rejectionText(e); });
    } catch (e) {
      return Promise.reject(rejectionText(e));
    }
  };
  Object.defineProperty(window, ")JS" + std::string(config::kBridgeGlobal) + R"JS(", {
    value: Object.freeze({ invoke, platform: 'linux' }), writable: false, configurable: false, enumerable: false,
  });
)JS");
}

CommandBridge::CommandBridge(WebKitUserContentManager* content_manager, host::CommandBodies& bodies)
    : bodies_(bodies), token_(random_token()) {
  const std::string name(config::kBridgeHandlerName);
  webkit_user_content_manager_register_script_message_handler_with_reply(content_manager, name.c_str(), nullptr);
  // The detail after :: limits the signal to messages for this handler name. The connection holds
  // a bare `this`, so the bridge must stay alive for as long as the manager can emit it.
  const std::string signal = "script-message-with-reply-received::" + name;
  g_signal_connect(content_manager, signal.c_str(), G_CALLBACK(on_message), this);

  add_page_script(content_manager, bridge_script(token_));
}

void add_page_script(WebKitUserContentManager* content_manager, const std::string& script) {
  const std::string origin_pattern = page_url_pattern();
  const char* allow[] = {origin_pattern.c_str(), nullptr};
  WebKitUserScript* user_script =
      webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content_manager, user_script);
  // The manager holds its own reference, so only the local one is dropped here.
  webkit_user_script_unref(user_script);
}

gboolean CommandBridge::on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                   gpointer self) {
  static_cast<CommandBridge*>(self)->answer(message, reply);
  // TRUE tells WebKit that the message is dealt with and stops further handlers of the signal.
  return TRUE;
}

bool CommandBridge::from_own_page(JSCValue* message) const {
  if (view_ == nullptr || !jsc_value_is_object(message)) return false;
  const char* uri = webkit_web_view_get_uri(view_);
  std::string_view page(uri != nullptr ? uri : "");
  if (!page.starts_with(kPageUrl)) return false;
  // Only the script in our own top frame knows the token; other frames cannot read it.
  return string_property(message, "token") == token_;
}

void CommandBridge::answer(JSCValue* message, WebKitScriptMessageReply* reply) {
  if (!from_own_page(message)) {
    webkit_script_message_reply_return_error_message(reply, kRefused);
    return;
  }
  // A non-empty event wins: a message with both event and cmd never runs the command. Without an
  // event handler, an event x is rejected with "event x not found".
  if (const std::string event = string_property(message, "event"); !event.empty()) {
    auto accepted = events_ ? events_(event) : std::unexpected("event " + event + " not found");
    if (!accepted) return webkit_script_message_reply_return_error_message(reply, accepted.error().c_str());
    GObjectPtr<JSCValue> done(jsc_value_new_null(jsc_value_get_context(message)));
    return webkit_script_message_reply_return_value(reply, done.get());
  }
  const std::string command = string_property(message, "cmd");
  // Texts from the system (printer names, error texts) may hold invalid UTF-8: replace it.
  auto to_text = [](const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  // Captures by reference, so it may only be called before `answer` returns. An error that is a
  // JSON string is sent as its bare text, without quotes; other errors are sent as JSON.
  auto respond = [&](const host::CommandOutcome& outcome) {
    if (outcome) {
      GObjectPtr<JSCValue> value(jsc_value_new_from_json(jsc_value_get_context(message), to_text(*outcome).c_str()));
      webkit_script_message_reply_return_value(reply, value.get());
    } else {
      const nlohmann::json& error = outcome.error();
      const std::string text = error.is_string() ? error.get<std::string>() : to_text(error);
      webkit_script_message_reply_return_error_message(reply, text.c_str());
    }
  };
  // The temporary string lives until the reading thread has been joined. Absent or non-string args
  // reach the parser as empty text.
  auto args = parse_arguments_apart(string_property(message, "args"));
  if (!args) {
    respond(std::unexpected(args.error()));
    return;
  }
  host::invoke_handler_shim(bodies_, command, *args, respond);
}

}  // namespace qv::platform
