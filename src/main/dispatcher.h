// The host's command dispatcher: matches a command name from the page, reads its
// arguments in a fixed order and runs the command's body. Runs on the caller's
// thread, one call at a time; holds no state of its own.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "printing_commands.h"

namespace qv::host {

// The bodies of the five commands: the four printing commands and the local-service start.
class CommandBodies {
 public:
  virtual ~CommandBodies() = default;
  virtual printer::PrintingCommands& printing() = 0;
  virtual std::string ensure_backend_running() = 0;
};

// Fulfilled with a JSON value, or rejected with a JSON text.
using CommandOutcome = std::expected<nlohmann::json, nlohmann::json>;
using Respond = std::function<void(const CommandOutcome&)>;

// Runs one call and returns its outcome. Never throws: any fault becomes a rejection.
CommandOutcome dispatch(CommandBodies& bodies, std::string_view command, const nlohmann::json& args) noexcept;

// Answers the call exactly once through `respond`, before returning.
void invoke_handler(CommandBodies& bodies, std::string_view command, const nlohmann::json& args,
                    const Respond& respond) noexcept;

// The shell's entry into the dispatcher; passes the call on unchanged.
void invoke_handler_shim(CommandBodies& bodies, std::string_view command, const nlohmann::json& args,
                         const Respond& respond) noexcept;

// Parses the JSON text of a call's arguments with bounded nesting. Text that is no JSON,
// or nests too deep, gives the rejection text instead.
std::expected<nlohmann::json, nlohmann::json> parse_arguments(std::string_view args_json) noexcept;

}  // namespace qv::host
