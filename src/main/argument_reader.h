// Reads one command argument out of the page's JSON argument object, with the
// JSON reader's usual fault texts ("invalid type: null, expected a string", ...).
// Pure functions: safe from any thread.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qv::host {

// A fault while reading one argument: the reason text of the rejection.
struct ArgumentFault {
  std::string reason;
};

template <typename T>
using ArgResult = std::expected<T, ArgumentFault>;

// How the reader names a JSON value it did not expect: `null`, `integer \`5\``,
// `string "x"`, `sequence`, `map` ...
std::string describe_unexpected(const nlohmann::json& value);

ArgResult<std::optional<std::string>> read_optional_text(const nlohmann::json& args, std::string_view command,
                                                         std::string_view key);
ArgResult<std::optional<bool>> read_optional_bool(const nlohmann::json& args, std::string_view command,
                                                  std::string_view key);
ArgResult<std::string> read_required_text(const nlohmann::json& args, std::string_view command, std::string_view key);
ArgResult<std::vector<std::uint8_t>> read_required_bytes(const nlohmann::json& args, std::string_view command,
                                                         std::string_view key);

}  // namespace qv::host
