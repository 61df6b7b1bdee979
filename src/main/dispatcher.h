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

namespace qv::host {

// The bodies of the five commands. Each returns the success text or the error text.
class CommandBodies {
 public:
  virtual ~CommandBodies() = default;
  virtual nlohmann::json get_printers() = 0;  // a JSON array; never fails
  virtual std::string ensure_backend_running() = 0;
  virtual std::expected<std::string, std::string> print_thermal_raw(const std::optional<std::string>& printer_name,
                                                                    const std::vector<std::uint8_t>& bytes,
                                                                    const std::optional<std::string>& doc_name) = 0;
  virtual std::expected<std::string, std::string> print_thermal_text(const std::optional<std::string>& printer_name,
                                                                     const std::string& text,
                                                                     std::optional<bool> cut_paper,
                                                                     std::optional<bool> open_drawer,
                                                                     const std::optional<std::string>& doc_name) = 0;
  virtual std::expected<std::string, std::string> test_thermal_printer(
      const std::optional<std::string>& printer_name, const std::optional<std::string>& ticket_width) = 0;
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
