/*
 * Reads a JSON printer list event by event into PsPrinter values, then maps them to the reply's
 * PrinterInfo. The parser calls the reader's handlers in document order; depth_, element_ and
 * field_ tell a handler where it stands, and a false from one of them ends the parse.
 * printers_or_default takes the parsed list and loads winspool only when that list is absent or
 * empty.
 */
#include "printer_list.h"

#include <nlohmann/json.hpp>

#include "spooler_job.h"

namespace qv::printer {
namespace {

using json = nlohmann::json;

// Streams the JSON and keeps only what the list needs; returning false stops the reading.
class PrinterListReader : public nlohmann::json_sax<json> {
 public:
  std::vector<PsPrinter> printers;

  bool null() override { return scalar(Scalar::kNull); }
  bool boolean(bool value) override { return scalar(value ? Scalar::kTrue : Scalar::kFalse); }
  bool number_integer(number_integer_t) override { return scalar(Scalar::kOther); }
  bool number_unsigned(number_unsigned_t) override { return scalar(Scalar::kOther); }
  bool number_float(number_float_t, const string_t&) override { return scalar(Scalar::kOther); }
  bool string(string_t& value) override { return scalar(Scalar::kString, &value); }
  bool binary(binary_t&) override { return scalar(Scalar::kOther); }

  bool start_object(std::size_t) override {
    if (skipping()) return ++skip_depth_, true;
    if (depth_ == 1) {
      element_ = Element::kObject;
      // current_ and the two flags are reused from element to element, so they must be cleared
      // here or the next object's name would be refused as a duplicate.
      current_ = {};
      has_name_ = has_default_ = false;
      depth_ = 2;
      return true;
    }
    // Only a field that is being skipped may hold an object; the counter then swallows everything
    // up to its closing brace. For {"Name":"A","Extra":{"x":[1]}} skip_depth_ goes 1, 2, 1, 0 and
    // printer A is still kept.
    if (depth_ == 2 && element_ == Element::kObject && field_ == Field::kSkip) {
      skip_depth_ = 1;
      return true;
    }
    return false;  // the top level, a positional element's value or a field's value
  }
  bool end_object() override {
    if (skipping()) return end_skipped();
    // The name is required, the default is not: {"Name":"A"} passes with is_default unset and is
    // later listed as false.
    if (!has_name_) return false;
    printers.push_back(current_);
    depth_ = 1;
    return true;
  }
  bool key(string_t& key) override {
    if (skipping()) return true;
    if (key == "Name" || key == "name") {
      // Both spellings share one flag, so a repeat, even "Name" followed by "name", rejects the
      // whole list.
      if (has_name_) return false;
      field_ = Field::kName;
    } else if (key == "Default" || key == "default") {
      if (has_default_) return false;
      field_ = Field::kDefault;
    } else {
      field_ = Field::kSkip;
    }
    return true;
  }
  bool start_array(std::size_t) override {
    if (skipping()) return ++skip_depth_, true;
    if (depth_ == 0) {
      depth_ = 1;
      return true;
    }
    if (depth_ == 1) {
      element_ = Element::kPair;
      current_ = {};
      position_ = 0;
      depth_ = 2;
      return true;
    }
    if (depth_ == 2 && element_ == Element::kObject && field_ == Field::kSkip) {
      skip_depth_ = 1;
      return true;
    }
    return false;
  }
  bool end_array() override {
    if (skipping()) return end_skipped();
    if (depth_ == 1) {
      depth_ = 0;
      done_ = true;
      return true;
    }
    // position_ counts the pair's scalars, so ["A"] stops here with 1, while a third value has
    // already been refused in scalar().
    if (position_ != 2) return false;
    printers.push_back(current_);
    depth_ = 1;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

  bool done() const { return done_; }

 private:
  enum class Scalar { kNull, kTrue, kFalse, kString, kOther };
  enum class Element { kObject, kPair };
  enum class Field { kName, kDefault, kSkip };

  bool skipping() const { return skip_depth_ > 0; }
  bool end_skipped() {
    --skip_depth_;
    return true;
  }
  bool take_name(Scalar kind, string_t* value) {
    if (kind != Scalar::kString) return false;
    current_.name = *value;
    has_name_ = true;
    return true;
  }
  bool take_default(Scalar kind) {
    // A null default is accepted and leaves is_default unset, yet has_default_ is still set, so a
    // second default in the same object is refused.
    if (kind == Scalar::kTrue || kind == Scalar::kFalse) current_.is_default = kind == Scalar::kTrue;
    else if (kind != Scalar::kNull) return false;
    has_default_ = true;
    return true;
  }
  bool scalar(Scalar kind, string_t* value = nullptr) {
    if (skipping()) return true;
    if (depth_ != 2) return false;  // a bare value at the top or as an element
    if (element_ == Element::kPair) {
      switch (position_++) {
        case 0: return take_name(kind, value);
        case 1: return take_default(kind);
        default: return false;
      }
    }
    switch (field_) {
      case Field::kName: return take_name(kind, value);
      case Field::kDefault: return take_default(kind);
      case Field::kSkip: return true;
    }
    return false;
  }

  int depth_ = 0;  // 0 outside, 1 in the list, 2 in an element
  // Open brackets inside a skipped value; while it is above 0, keys and values are ignored and
  // only nesting is tracked.
  int skip_depth_ = 0;
  bool done_ = false;
  Element element_ = Element::kObject;
  Field field_ = Field::kSkip;
  int position_ = 0;
  PsPrinter current_;
  bool has_name_ = false;
  bool has_default_ = false;
};

}  // namespace

std::expected<std::vector<PsPrinter>, std::string> read_printer_list_json(std::string_view text) {
  PrinterListReader reader;
  // The final true asks for strict parsing, so text after the closing bracket is an error too.
  const bool ok = json::sax_parse(text.begin(), text.end(), &reader, json::input_format_t::json, true);
  if (!ok || !reader.done()) return std::unexpected("lista de impresoras ilegible");
  return std::move(reader.printers);
}

std::vector<PrinterInfo> map_printer_list(const std::vector<PsPrinter>& printers) {
  std::vector<PrinterInfo> out;
  out.reserve(printers.size());
  for (const auto& p : printers) out.push_back({p.name, p.is_default.value_or(false)});
  return out;
}

std::vector<PrinterInfo> printers_or_default(const std::optional<std::vector<PsPrinter>>& listed,
                                             const WinspoolLoader& load_winspool) {
  if (listed && !listed->empty()) return map_printer_list(*listed);
  // An unset loader is treated like one that returns nothing, and both give an empty list.
  const std::unique_ptr<WinspoolApi> api = load_winspool ? load_winspool() : nullptr;
  if (!api) return {};
  auto name = default_printer_name(*api);
  if (!name) return {};
  return {PrinterInfo{*name, true}};
}

}  // namespace qv::printer
