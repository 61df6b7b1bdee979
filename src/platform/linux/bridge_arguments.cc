/*
 * Parses the arguments on a new thread and joins it at once, so the caller still sees a plain
 * synchronous call and the captured references stay valid.
 */
#include "bridge_arguments.h"

#include <system_error>
#include <thread>

#include "dispatcher.h"

namespace qv::platform {

std::expected<nlohmann::json, nlohmann::json> parse_arguments_apart(std::string_view args_json) {
  std::expected<nlohmann::json, nlohmann::json> result;
  try {
    std::thread reader([&] { result = host::parse_arguments(args_json); });
    reader.join();
  } catch (const std::system_error&) {
    result = host::parse_arguments(args_json);  // no thread to be had: read here
  }
  return result;
}

}  // namespace qv::platform
