#include "argument_reader.h"

#include <algorithm>
#include <cstdio>

namespace qv::host {
namespace {

using nlohmann::json;

// A string as the reader quotes it: double quotes, with escapes for quotes,
// backslashes and control characters.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[12];
          std::snprintf(buf, sizeof buf, "\\u{%x}", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// The shortest form that reads back the same, written as the reader writes floats:
// "1.0", "1.5", "1e20", "1e-7" (no "+" and no leading zeros in the exponent).
std::string float_text(const json& value) {
  std::string text = value.dump();
  const std::size_t exponent = text.find_first_of("eE");
  if (exponent == std::string::npos) {
    if (text.find_first_of("0123456789") != std::string::npos && text.find('.') == std::string::npos) text += ".0";
    return text;
  }
  std::string mantissa = text.substr(0, exponent);
  std::string digits = text.substr(exponent + 1);
  const bool negative = !digits.empty() && digits.front() == '-';
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.erase(0, 1);
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
  return mantissa + "e" + (negative ? "-" : "") + digits;
}

ArgumentFault invalid_type(const json& found, std::string_view expected) {
  return {"invalid type: " + describe_unexpected(found) + ", expected " + std::string(expected)};
}

const json* find_key(const json& args, std::string_view key) {
  if (!args.is_object()) return nullptr;
  auto it = args.find(key);
  return it == args.end() ? nullptr : &*it;
}

ArgumentFault missing(std::string_view command, std::string_view key) {
  return {"command " + std::string(command) + " missing required key " + std::string(key)};
}

}  // namespace

std::string describe_unexpected(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "integer `" + value.dump() + "`";
    case json::value_t::number_float: return "floating point `" + float_text(value) + "`";
    case json::value_t::string: return "string " + quoted(value.get_ref<const std::string&>());
    case json::value_t::array: return "sequence";
    case json::value_t::object: return "map";
    case json::value_t::binary: return "byte array";
    case json::value_t::discarded: break;
  }
  return "unit value";
}

ArgResult<std::optional<std::string>> read_optional_text(const json& args, std::string_view, std::string_view key) {
  const json* value = find_key(args, key);
  if (value == nullptr || value->is_null()) return std::optional<std::string>{};
  if (!value->is_string()) return std::unexpected(invalid_type(*value, "a string"));
  return std::optional<std::string>{value->get<std::string>()};
}

ArgResult<std::optional<bool>> read_optional_bool(const json& args, std::string_view, std::string_view key) {
  const json* value = find_key(args, key);
  if (value == nullptr || value->is_null()) return std::optional<bool>{};
  if (!value->is_boolean()) return std::unexpected(invalid_type(*value, "a boolean"));
  return std::optional<bool>{value->get<bool>()};
}

ArgResult<std::string> read_required_text(const json& args, std::string_view command, std::string_view key) {
  const json* value = find_key(args, key);
  if (value == nullptr) return std::unexpected(missing(command, key));
  if (!value->is_string()) return std::unexpected(invalid_type(*value, "a string"));
  return value->get<std::string>();
}

ArgResult<std::vector<std::uint8_t>> read_required_bytes(const json& args, std::string_view command,
                                                         std::string_view key) {
  const json* value = find_key(args, key);
  if (value == nullptr) return std::unexpected(missing(command, key));
  if (!value->is_array()) return std::unexpected(invalid_type(*value, "a sequence"));
  std::vector<std::uint8_t> bytes;
  bytes.reserve(value->size());
  for (const json& element : *value) {
    if (element.is_number_unsigned()) {
      auto n = element.get<std::uint64_t>();
      if (n > 255) return std::unexpected(ArgumentFault{"invalid value: integer `" + element.dump() + "`, expected u8"});
      bytes.push_back(static_cast<std::uint8_t>(n));
    } else if (element.is_number_integer()) {
      auto n = element.get<std::int64_t>();
      if (n < 0 || n > 255) {
        return std::unexpected(ArgumentFault{"invalid value: integer `" + element.dump() + "`, expected u8"});
      }
      bytes.push_back(static_cast<std::uint8_t>(n));
    } else {
      return std::unexpected(invalid_type(element, "u8"));
    }
  }
  return bytes;
}

}  // namespace qv::host
