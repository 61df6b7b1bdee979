// The page side of the messages that our own page sends to the host's message handler, each
// carrying the token that only our injected scripts know (the host refuses any other sender).
// Pure text; safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace qv::platform {

// A document-start script that runs `body` with `post(message)` (the handler's postMessage),
// `token` and `rejectionText(error)` in scope; without the handler it does nothing.
std::string token_message_script(const std::string& token, std::string_view body);

}  // namespace qv::platform
