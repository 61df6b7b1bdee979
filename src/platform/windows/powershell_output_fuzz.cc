// Fuzz target: PowerShell's captured output as the printer list reads it (lenient UTF-8, trimmed,
// then the strict reader). The reader's verdict and list are checked against a plain reading
// of the same rules over the parsed document, and the reply is written out as the bridge does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "powershell_output.h"
#include "text_codec.h"

namespace {

using nlohmann::json;
using qv::platform::PsPrinter;

void check(bool holds, const char* what) {
  if (holds) return;
  __builtin_printf("fuzz check failed: %s\n", what);
  std::abort();
}

bool is_default_value(const json& value) { return value.is_boolean() || value.is_null(); }

std::optional<bool> default_of(const json& value) {
  return value.is_boolean() ? std::optional<bool>(value.get<bool>()) : std::nullopt;
}

// The rules over a parsed document: an array of objects (exactly one of "Name"/"name", a text;
// at most one of "Default"/"default", true, false or null; other keys skipped) or of
// [name, default] pairs.
std::optional<std::vector<PsPrinter>> printers_of(const json& doc) {
  if (doc.is_discarded() || !doc.is_array()) return std::nullopt;
  std::vector<PsPrinter> printers;
  for (const json& element : doc) {
    PsPrinter printer;
    if (element.is_object()) {
      const bool upper = element.contains("Name"), lower = element.contains("name");
      if (upper == lower) return std::nullopt;
      const json& name = element.at(upper ? "Name" : "name");
      if (!name.is_string()) return std::nullopt;
      printer.name = name.get<std::string>();
      const bool big = element.contains("Default"), small = element.contains("default");
      if (big && small) return std::nullopt;
      if (big || small) {
        const json& value = element.at(big ? "Default" : "default");
        if (!is_default_value(value)) return std::nullopt;
        printer.is_default = default_of(value);
      }
    } else if (element.is_array()) {
      if (element.size() != 2 || !element[0].is_string() || !is_default_value(element[1])) return std::nullopt;
      printer.name = element[0].get<std::string>();
      printer.is_default = default_of(element[1]);
    } else {
      return std::nullopt;
    }
    printers.push_back(std::move(printer));
  }
  return printers;
}

struct PlainReading {
  std::optional<std::vector<PsPrinter>> printers;
  bool repeated_key = false;  // an element repeats a key, which the parsed document hides
};

PlainReading plain_reading(const std::string& text) {
  PlainReading reading;
  int depth = 0;
  std::vector<std::string> keys;  // the keys of the element being parsed
  json::parser_callback_t watch = [&](int, json::parse_event_t event, json& value) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        if (++depth == 2) keys.clear();
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        --depth;
        break;
      case json::parse_event_t::key:
        if (depth == 2) {
          const std::string& key = value.get_ref<const std::string&>();
          if (std::find(keys.begin(), keys.end(), key) != keys.end()) reading.repeated_key = true;
          keys.push_back(key);
        }
        break;
      case json::parse_event_t::value:
        break;
    }
    return true;
  };
  reading.printers = printers_of(json::parse(text, watch, /*allow_exceptions=*/false));
  return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const qv::platform::ProcessOutput run{0, std::string(reinterpret_cast<const char*>(data), size)};
  const auto read = qv::platform::printers_from_powershell(run);

  const PlainReading plain = plain_reading(qv::base::trim_white_space(qv::base::decode_utf8_lenient(run.stdout_bytes)));
  if (!read) {
    // Refused: the rules refuse it too, or an element repeats a key.
    check(!plain.printers || plain.repeated_key, "the reader refused what the rules accept");
  } else {
    check(plain.printers.has_value(), "the reader accepted what the rules refuse");
    check(plain.printers->size() == read->size(), "same number of printers");
    for (std::size_t i = 0; i < read->size(); ++i) {
      check((*plain.printers)[i].name == (*read)[i].name, "same name");
      check((*plain.printers)[i].is_default.value_or(false) == (*read)[i].is_default, "same default");
    }
    // The reply, as the bridge hands it to the page.
    json reply = json::array();
    for (const auto& printer : *read) {
      reply.push_back({{"name", printer.name}, {"is_default", printer.is_default}});
    }
    (void)reply.dump(-1, ' ', false, json::error_handler_t::replace);
  }
  // The same output from a PowerShell that failed is never read.
  check(!qv::platform::printers_from_powershell(qv::platform::ProcessOutput{1, run.stdout_bytes}), "exit code 1 ignored");
  return 0;
}
