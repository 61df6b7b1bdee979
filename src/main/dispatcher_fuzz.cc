// Fuzz target: one command call as the page sends it. The input is the command name, a line
// feed, then the text of the JSON arguments (an object; anything else reads as no arguments at
// all, as the dispatcher's readers do). The call goes the way the bridge takes it
// (argument text read with bounded nesting, then the dispatcher) to bodies that check what
// they are handed against the arguments, and the answer is written out as the bridge does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dispatcher.h"

namespace {

using nlohmann::json;
using qv::host::CommandOutcome;

[[noreturn]] void fault(const char* what) {
  __builtin_printf("fuzz check failed: %s\n", what);
  std::abort();
}

void check(bool holds, const char* what) {
  if (!holds) fault(what);
}

// The argument under `key`; arguments that are no object hold no keys.
const json* find(const json& args, const char* key) {
  if (!args.is_object()) return nullptr;
  auto it = args.find(key);
  return it == args.end() ? nullptr : &*it;
}

// What an optional text argument must have reached the body as.
void check_optional_text(const json& args, const char* key, const std::optional<std::string>& got) {
  const json* value = find(args, key);
  if (value == nullptr || value->is_null()) return check(!got.has_value(), key);
  check(value->is_string() && got.has_value() && *got == value->get_ref<const std::string&>(), key);
}

void check_optional_bool(const json& args, const char* key, std::optional<bool> got) {
  const json* value = find(args, key);
  if (value == nullptr || value->is_null()) return check(!got.has_value(), key);
  check(value->is_boolean() && got.has_value() && *got == value->get<bool>(), key);
}

// Bodies that only check their arguments: a body runs only with arguments that read cleanly.
class CheckingBodies final : public qv::host::CommandBodies, public qv::printer::PrintingCommands {
 public:
  explicit CheckingBodies(const json& args) : args_(args) {}
  int runs = 0;

  qv::printer::PrintingCommands& printing() override { return *this; }
  std::vector<qv::printer::PrinterInfo> get_printers() override {
    ++runs;
    return {{"POS-80", true}};
  }
  std::string ensure_backend_running() override {
    ++runs;
    return "ok";
  }
  qv::printer::PrintOutcome print_thermal_raw(const std::optional<std::string>& printer_name,
                                              const std::vector<std::uint8_t>& bytes,
                                              const std::optional<std::string>& doc_name) override {
    ++runs;
    check_optional_text(args_, "printerName", printer_name);
    check_optional_text(args_, "docName", doc_name);
    const json* listed = find(args_, "bytes");
    check(listed != nullptr && listed->is_array() && listed->size() == bytes.size(), "raw: bytes length");
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const json& byte = (*listed)[i];
      check(byte.is_number_integer() && byte.get<std::int64_t>() == bytes[i], "raw: byte value");
    }
    return std::unexpected(std::string("\xff invalid UTF-8 from the spooler"));
  }
  qv::printer::PrintOutcome print_thermal_text(const std::optional<std::string>& printer_name,
                                               const std::string& text, std::optional<bool> cut_paper,
                                               std::optional<bool> open_drawer,
                                               const std::optional<std::string>& doc_name) override {
    ++runs;
    check_optional_text(args_, "printerName", printer_name);
    const json* given = find(args_, "text");
    check(given != nullptr && given->is_string() && given->get_ref<const std::string&>() == text, "text: text");
    check_optional_bool(args_, "cutPaper", cut_paper);
    check_optional_bool(args_, "openDrawer", open_drawer);
    check_optional_text(args_, "docName", doc_name);
    return text;
  }
  qv::printer::PrintOutcome test_thermal_printer(const std::optional<std::string>& printer_name,
                                                 const std::optional<std::string>& ticket_width) override {
    ++runs;
    check_optional_text(args_, "printerName", printer_name);
    check_optional_text(args_, "ticketWidth", ticket_width);
    return "ok";
  }

 private:
  const json& args_;
};

// The answer as the bridge hands it to the page: invalid UTF-8 replaced, never thrown.
void write_out(const json& value) {
  (void)value.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t line_end = input.find('\n');
  const std::string_view command = input.substr(0, line_end);
  const std::string_view args_text = line_end == std::string_view::npos ? std::string_view() : input.substr(line_end + 1);

  auto args = qv::host::parse_arguments(args_text);
  if (!args) {
    check(args.error().is_string(), "unreadable arguments give a text");
    write_out(args.error());
    return 0;
  }

  CheckingBodies bodies(*args);
  int answers = 0;
  CommandOutcome answer;
  qv::host::invoke_handler_shim(bodies, command, *args, [&](const CommandOutcome& outcome) {
    ++answers;
    answer = outcome;
  });
  check(answers == 1, "every call is answered exactly once");
  check(bodies.runs <= 1, "a body runs at most once");
  if (answer) {
    check(bodies.runs == 1, "a fulfilled call ran its body");
    check(command == "get_printers" ? answer->is_array() : answer->is_string(), "fulfilled with the body's result");
    write_out(*answer);
  } else {
    check(answer.error().is_string(), "every rejection is a text");
    const bool known = command == "get_printers" || command == "ensure_backend_running" ||
                       command == "print_thermal_raw" || command == "print_thermal_text" ||
                       command == "test_thermal_printer";
    if (!known) {
      check(bodies.runs == 0 && answer.error() == "command " + std::string(command) + " not found", "unknown command");
    }
    write_out(answer.error());
  }
  return 0;
}
