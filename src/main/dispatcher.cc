/*
 * Turns a command name and its JSON arguments into one fulfilled or rejected outcome. Argument
 * text first passes through parse_arguments, which bounds nesting, and the resulting value enters
 * by the shim and goes on to dispatch. There run matches the name, reads the arguments one after
 * another and calls the body only when all of them have read cleanly. Faults travel back as JSON
 * texts, and exceptions are turned into rejections at the dispatch boundary.
 */
#include "dispatcher.h"

#include <exception>

#include "argument_reader.h"

namespace qv::host {
namespace {

using nlohmann::json;

// Deeper argument objects are refused before they are built.
constexpr int kMaxArgumentDepth = 64;

// Puts the argument and the command in front of the reader's reason, as in "invalid args `text`
// for command `print_thermal_text`: invalid type: null, expected a string". The tests compare this
// wording character for character.
json rejection(std::string_view command, std::string_view key, const ArgumentFault& fault) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + fault.reason;
}

// The body's text passes through unchanged on both sides; only the fulfilled or rejected state
// tells the page which one it got.
CommandOutcome from_body(printer::PrintOutcome result) {
  if (result) return json(*result);
  return std::unexpected(json(result.error()));
}

// Reads one argument; on a fault, stores the rejection in `outcome` and returns false.
template <typename T>
bool read(ArgResult<T> result, T& into, std::string_view command, std::string_view key,
          std::optional<json>& fault) {
  if (!result) {
    fault = rejection(command, key, result.error());
    return false;
  }
  // On a fault `into` keeps its earlier value, so callers must not use it after a false return.
  into = std::move(*result);
  return true;
}

CommandOutcome run(CommandBodies& bodies, std::string_view command, const json& args) {
  std::optional<json> fault;
  // Dereferences `fault`, so it may be called only after a read has returned false and filled it.
  auto failed = [&] { return std::unexpected(*fault); };

  if (command == "get_printers") {
    // Starts as an explicit array so that a machine without printers answers [] and not null.
    json list = json::array();
    for (const printer::PrinterInfo& info : bodies.printing().get_printers()) {
      list.push_back({{"name", info.name}, {"is_default", info.is_default}});
    }
    return list;
  }
  if (command == "ensure_backend_running") return json(bodies.ensure_backend_running());
  if (command == "print_thermal_raw") {
    std::optional<std::string> printer_name, doc_name;
    std::vector<std::uint8_t> bytes;
    // The || chain stops at the first fault, so the order of these reads decides which argument is
    // reported. With a bad printerName and a bad bytes, only printerName is named.
    if (!read(read_optional_text(args, command, "printerName"), printer_name, command, "printerName", fault) ||
        !read(read_required_bytes(args, command, "bytes"), bytes, command, "bytes", fault) ||
        !read(read_optional_text(args, command, "docName"), doc_name, command, "docName", fault)) {
      return failed();
    }
    return from_body(bodies.printing().print_thermal_raw(printer_name, bytes, doc_name));
  }
  if (command == "print_thermal_text") {
    std::optional<std::string> printer_name, doc_name;
    std::string text;
    std::optional<bool> cut_paper, open_drawer;
    if (!read(read_optional_text(args, command, "printerName"), printer_name, command, "printerName", fault) ||
        !read(read_required_text(args, command, "text"), text, command, "text", fault) ||
        !read(read_optional_bool(args, command, "cutPaper"), cut_paper, command, "cutPaper", fault) ||
        !read(read_optional_bool(args, command, "openDrawer"), open_drawer, command, "openDrawer", fault) ||
        !read(read_optional_text(args, command, "docName"), doc_name, command, "docName", fault)) {
      return failed();
    }
    // Absent flags are passed on as empty optionals, so the choice of a default stays with the
    // body.
    return from_body(bodies.printing().print_thermal_text(printer_name, text, cut_paper, open_drawer, doc_name));
  }
  if (command == "test_thermal_printer") {
    std::optional<std::string> printer_name, ticket_width;
    if (!read(read_optional_text(args, command, "printerName"), printer_name, command, "printerName", fault) ||
        !read(read_optional_text(args, command, "ticketWidth"), ticket_width, command, "ticketWidth", fault)) {
      return failed();
    }
    return from_body(bodies.printing().test_thermal_printer(printer_name, ticket_width));
  }
  // Names match exactly, with no trimming or case folding; "Get_Printers" ends here.
  return std::unexpected(json("command " + std::string(command) + " not found"));
}

}  // namespace

CommandOutcome dispatch(CommandBodies& bodies, std::string_view command, const json& args) noexcept {
  try {
    return run(bodies, command, args);
  } catch (const std::exception& e) {
    return std::unexpected(json(std::string("Error interno del host: ") + e.what()));
  } catch (...) {
    return std::unexpected(json("Error interno del host"));
  }
}

void invoke_handler(CommandBodies& bodies, std::string_view command, const json& args,
                    const Respond& respond) noexcept {
  CommandOutcome outcome = dispatch(bodies, command, args);
  try {
    // Called after dispatch has finished, and not repeated if it throws, so one call gives one
    // answer.
    respond(outcome);
  } catch (...) {
    // The answer could not be delivered (the page went away); nothing more to do.
  }
}

void invoke_handler_shim(CommandBodies& bodies, std::string_view command, const json& args,
                         const Respond& respond) noexcept {
  invoke_handler(bodies, command, args, respond);
}

std::expected<json, json> parse_arguments(std::string_view args_json) noexcept {
  try {
    bool too_deep = false;
    // The parser reports the outermost value at depth 0, so a value inside 65 containers has depth
    // 65 and trips the limit. Once the flag is set, the callback refuses whatever follows, and
    // nothing more is added to the tree.
    json::parser_callback_t limit = [&too_deep](int depth, json::parse_event_t, json&) {
      if (depth > kMaxArgumentDepth) too_deep = true;
      return !too_deep;
    };
    json args = json::parse(args_json.begin(), args_json.end(), limit, /*allow_exceptions=*/false);
    // Must come before the result is used: refused parts are dropped from the tree, so what
    // remains could pass for valid but shortened arguments. Text that is both too deep and
    // malformed further on also gets this answer.
    if (too_deep) return std::unexpected(json("Argumentos rechazados: anidamiento demasiado profundo"));
    // With exceptions turned off, a syntax error shows up as a discarded value. Empty text ends
    // here too.
    if (args.is_discarded()) return std::unexpected(json("Argumentos rechazados: no son JSON válido"));
    return args;
  } catch (const std::exception& e) {
    return std::unexpected(json(std::string("Error interno del host: ") + e.what()));
  }
}

}  // namespace qv::host
