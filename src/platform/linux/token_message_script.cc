/*
 * Builds the script by plain concatenation: the handler name and token go unescaped between double
 * quotes, so neither may hold a quote, a backslash or a line break.
 */
#include "token_message_script.h"

#include "config.h"
#include "rejection_text_script.h"

namespace qv::platform {

std::string token_message_script(const std::string& token, std::string_view body) {
  return R"JS((() => {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers[")JS" + std::string(config::kBridgeHandlerName) + R"JS("];
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  const token = ")JS" + token + R"JS(";
  )JS" + std::string(kRejectionTextScript) + R"JS(
)JS" + std::string(body) + R"JS(})();)JS";
}

}  // namespace qv::platform
