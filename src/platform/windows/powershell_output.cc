#include "powershell_output.h"

#include <nlohmann/json.hpp>

#include "test_ticket.h"
#include "text_codec.h"

namespace qv::platform {
namespace {

using json = nlohmann::json;

constexpr int kElementDepth = 1;  // an element of the list
constexpr int kFieldDepth = 2;    // a key of an element that is an object

bool is_name_key(const std::string& key) { return key == "Name" || key == "name"; }
bool is_default_key(const std::string& key) { return key == "Default" || key == "default"; }

// One element: an object with its name and optional default (other members were dropped
// while parsing), or a [name, default] pair.
std::optional<PsPrinter> read_element(const json& element) {
  const json* name = nullptr;
  const json* default_value = nullptr;
  if (element.is_object()) {
    for (const auto& [key, value] : element.items()) (is_name_key(key) ? name : default_value) = &value;
  } else if (element.is_array() && element.size() == 2) {
    name = &element[0];
    default_value = &element[1];
  } else {
    return std::nullopt;
  }
  if (name == nullptr || !name->is_string()) return std::nullopt;
  PsPrinter printer{name->get<std::string>(), std::nullopt};
  // The default is true, false or null (none); anything else is refused.
  if (default_value != nullptr) {
    if (default_value->is_boolean()) printer.is_default = default_value->get<bool>();
    else if (!default_value->is_null()) return std::nullopt;
  }
  return printer;
}

}  // namespace

std::expected<std::vector<PsPrinter>, std::string> read_printer_list_json(std::string_view text) {
  const std::string refused = "lista de impresoras ilegible";
  // The parse keeps only the name and default of an object element, and notes a field given
  // twice (also once as "Name" and once as "name"), which the library would merge.
  bool has_name = false, has_default = false, repeated = false;
  const json::parser_callback_t keep = [&](int depth, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::object_start && depth == kElementDepth) has_name = has_default = false;
    if (event != json::parse_event_t::key || depth != kFieldDepth) return true;
    const auto& key = parsed.get_ref<const std::string&>();
    bool* seen = is_name_key(key) ? &has_name : is_default_key(key) ? &has_default : nullptr;
    if (seen == nullptr) return false;
    repeated |= *seen;
    *seen = true;
    return true;
  };
  const json list = json::parse(text.begin(), text.end(), keep, /*allow_exceptions=*/false);
  if (list.is_discarded() || repeated || !list.is_array()) return std::unexpected(refused);

  std::vector<PsPrinter> printers;
  printers.reserve(list.size());
  for (const json& element : list) {
    std::optional<PsPrinter> printer = read_element(element);
    if (!printer) return std::unexpected(refused);
    printers.push_back(std::move(*printer));
  }
  return printers;
}

std::vector<printer::PrinterInfo> map_printer_list(const std::vector<PsPrinter>& printers) {
  std::vector<printer::PrinterInfo> out;
  out.reserve(printers.size());
  for (const auto& p : printers) out.push_back({p.name, p.is_default.value_or(false)});
  return out;
}

std::optional<std::vector<printer::PrinterInfo>> printers_from_powershell(const std::optional<ProcessOutput>& run) {
  if (!run || run->exit_code != 0) return std::nullopt;
  const std::string text = base::trim_white_space(base::decode_utf8_lenient(run->stdout_bytes));
  if (text.empty()) return std::nullopt;
  auto printers = read_printer_list_json(text);
  if (!printers) return std::nullopt;
  return map_printer_list(*printers);
}

std::string date_from_powershell(const std::optional<ProcessOutput>& run) {
  if (!run) return printer::kTestTicketFallbackDate;
  return base::trim_white_space(base::decode_utf8_lenient(run->stdout_bytes));
}

}  // namespace qv::platform
