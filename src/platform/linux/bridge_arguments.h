// Reading a command's arguments away from the window's thread.
//
// The web engine suspends the threads that use its JavaScript engine with a signal whose
// handler leaves errno set to EINTR. The JSON reader decides whether an integer fitted by
// looking at errno, so on the window's thread an integer such as 169 could now and then be
// read as the float 169.0 and the command refused. A thread of our own is never suspended.
#pragma once

#include <expected>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qv::platform {

// The same result as host::parse_arguments, read on a short-lived thread of its own.
std::expected<nlohmann::json, nlohmann::json> parse_arguments_apart(std::string_view args_json);

}  // namespace qv::platform
