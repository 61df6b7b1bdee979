/*
 * Turns members of a JSON argument object into typed C++ values, or into a fault text that says
 * what was found and what was expected. Each reader looks its key up with find_key, checks the
 * JSON type and only then extracts the value, so a wrong type comes back as an ArgumentFault
 * instead of a JSON exception. The optional readers treat an absent key and null alike, while the
 * required ones report the first as missing and the second as an invalid type. Fault texts quote
 * the found value through describe_unexpected, which relies on quoted and float_text for its
 * spelling.
 */
#include "argument_reader.h"

#include <cstdio>
#include <string>

namespace qv::host {
namespace {

using nlohmann::json;

// A string as the reader quotes it: double quotes, with escapes for quotes,
// backslashes and control characters.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  // Read as unsigned, so that UTF-8 bytes from 0x80 up are not taken for control characters and
  // pass through unchanged.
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

// A float as the reader writes it: the shortest digits that read back the same, always in
// positional notation (never with an exponent), with ".0" when there is no fraction:
// "1.0", "1.5", "100000000000000000000.0", "-0.00000025".
std::string float_text(const json& value) {
  const std::string text = value.dump();  // shortest digits, possibly "1e+20" or "2.5e-07"
  const bool negative = text.starts_with('-');
  const std::size_t exponent_at = text.find_first_of("eE");
  // The length is counted from after the sign, hence the subtraction: in "-2.5e-07" the "e" is at
  // 4 and the mantissa is the 3 characters "2.5".
  const std::string mantissa = text.substr(negative ? 1 : 0, exponent_at == std::string::npos
                                                                  ? std::string::npos
                                                                  : exponent_at - (negative ? 1 : 0));
  const int exponent = exponent_at == std::string::npos ? 0 : std::stoi(text.substr(exponent_at + 1));

  // Digits without the point, and how many of them stand before the point.
  const std::size_t point = mantissa.find('.');
  std::string digits = mantissa;
  if (point != std::string::npos) digits.erase(point, 1);
  // Where the point falls once the exponent is applied, which may be outside the digits: "2.5e-07"
  // gives digits "25" and 1 - 7 = -6; "1e+20" gives "1" and 21.
  long integer_digits = static_cast<long>(point == std::string::npos ? mantissa.size() : point) + exponent;
  const std::size_t first = digits.find_first_not_of('0');
  // Zero has no significant digit to keep, so it is answered here; the erase below would fail on
  // npos. The sign of a negative zero is kept.
  if (first == std::string::npos) return negative ? "-0.0" : "0.0";
  digits.erase(0, first);
  // Each leading zero removed moves the point one place left: 0.05 has digits "005" and 1 integer
  // digit, then "5" and -1.
  integer_digits -= static_cast<long>(first);
  // Drops the zero of a plain "1.0" too, so the branches below add ".0" just once. The digit count
  // must be taken after this.
  digits.erase(digits.find_last_not_of('0') + 1);

  std::string out = negative ? "-" : "";
  const long count = static_cast<long>(digits.size());
  if (integer_digits <= 0) {
    // With "25" and -6 this writes six zeros after the point: 0.00000025.
    out += "0." + std::string(static_cast<std::size_t>(-integer_digits), '0') + digits;
  } else if (integer_digits >= count) {
    // With "1" and 21 this adds 20 zeros and then ".0".
    out += digits + std::string(static_cast<std::size_t>(integer_digits - count), '0') + ".0";
  } else {
    out += digits.substr(0, static_cast<std::size_t>(integer_digits)) + "." +
           digits.substr(static_cast<std::size_t>(integer_digits));
  }
  return out;
}

ArgumentFault invalid_type(const json& found, std::string_view expected) {
  return {"invalid type: " + describe_unexpected(found) + ", expected " + std::string(expected)};
}

// Returns a pointer into args, valid only while args lives unchanged. Arguments that are not an
// object count as having no keys.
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
  // Reached only by a discarded value, as every other type returns above.
  return "unit value";
}

// The command name is unnamed because only the missing-key fault uses it, and an absent key is no
// fault here.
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
  // A null that is present fails here, not as a missing key: "invalid type: null, expected a
  // string".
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
  // The first bad element ends the read with its fault, and the bytes gathered so far are dropped.
  for (const json& element : *value) {
    // Must come before the is_number_integer() test, which is true for unsigned numbers as well.
    if (element.is_number_unsigned()) {
      auto n = element.get<std::uint64_t>();
      if (n > 255) return std::unexpected(ArgumentFault{"invalid value: integer `" + element.dump() + "`, expected u8"});
      bytes.push_back(static_cast<std::uint8_t>(n));
    } else if (element.is_number_integer()) {
      // Signed storage covers negative numbers, and also non-negative ones when the JSON value was
      // built from a signed C++ integer.
      auto n = element.get<std::int64_t>();
      if (n < 0 || n > 255) {
        return std::unexpected(ArgumentFault{"invalid value: integer `" + element.dump() + "`, expected u8"});
      }
      bytes.push_back(static_cast<std::uint8_t>(n));
    } else {
      // Floats are refused even when whole: 1.0 gives "invalid type: floating point `1.0`,
      // expected u8".
      return std::unexpected(invalid_type(element, "u8"));
    }
  }
  return bytes;
}

}  // namespace qv::host
