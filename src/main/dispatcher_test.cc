/*
 * Pins down the dispatcher's observable contract: exact rejection texts, the values that reach the
 * bodies, and one answer per call. A recording double stands in for the real bodies and notes
 * which one ran and with what, so a test can tell a rejection made before the body from an error
 * the body returned. The table-driven cases call dispatch directly with parsed JSON, while the
 * last tests go through the shim and parse_arguments.
 */
#include "dispatcher.h"

#include <gtest/gtest.h>

#include <string>

namespace qv::host {
namespace {

using nlohmann::json;

// Records which body ran and with what.
class RecordingBodies : public CommandBodies, public printer::PrintingCommands {
 public:
  // Stays empty until a body runs, which is how the rejection tests prove that none did.
  std::string ran;
  // Arguments of the latest body that takes any; get_printers and ensure_backend_running leave it
  // as it was.
  json seen;

  // One object plays both roles, so printing calls and the service start are recorded in the same
  // two fields.
  printer::PrintingCommands& printing() override { return *this; }
  std::vector<printer::PrinterInfo> get_printers() override {
    ran = "get_printers";
    return {{"POS-80", true}};
  }
  std::string ensure_backend_running() override {
    ran = "ensure_backend_running";
    return "Backend activo en http://localhost:3000";
  }
  printer::PrintOutcome print_thermal_raw(const std::optional<std::string>& printer_name,
                                          const std::vector<std::uint8_t>& bytes,
                                          const std::optional<std::string>& doc_name) override {
    ran = "print_thermal_raw";
    // An empty optional is stored as null, so the whole call can be compared with one JSON
    // literal. The byte vector becomes an array of numbers, for example [27,64,0,255].
    seen = {{"printerName", printer_name ? json(*printer_name) : json()}, {"bytes", bytes},
            {"docName", doc_name ? json(*doc_name) : json()}};
    return "ok raw";
  }
  printer::PrintOutcome print_thermal_text(const std::optional<std::string>& printer_name,
                                           const std::string& text, std::optional<bool> cut_paper,
                                           std::optional<bool> open_drawer,
                                           const std::optional<std::string>& doc_name) override {
    ran = "print_thermal_text";
    seen = {{"printerName", printer_name ? json(*printer_name) : json()}, {"text", text},
            {"cutPaper", cut_paper ? json(*cut_paper) : json()}, {"openDrawer", open_drawer ? json(*open_drawer) : json()},
            {"docName", doc_name ? json(*doc_name) : json()}};
    // The one body here that fails, so that a test can follow a body's own error through the
    // dispatcher.
    return std::unexpected("Impresora no encontrada");
  }
  printer::PrintOutcome test_thermal_printer(const std::optional<std::string>& printer_name,
                                             const std::optional<std::string>& ticket_width) override {
    ran = "test_thermal_printer";
    seen = {{"printerName", printer_name ? json(*printer_name) : json()},
            {"ticketWidth", ticket_width ? json(*ticket_width) : json()}};
    return "ok test";
  }
};

// One row of the table: the call as the page would make it, and the full text it must be rejected
// with.
struct RejectionCase {
  const char* command;
  const char* args;
  const char* rejection;
};

class Rejections : public testing::TestWithParam<RejectionCase> {};

// Runs once per table row with a fresh recorder, so an earlier row cannot leave a value in `ran`.
TEST_P(Rejections, RejectWithTheExactTextAndRunNoBody) {
  RecordingBodies bodies;
  const RejectionCase& c = GetParam();
  // The row's arguments must be valid JSON, since json::parse throws here on a syntax error.
  // Malformed text is covered by the parse_arguments test further down.
  CommandOutcome outcome = dispatch(bodies, c.command, json::parse(c.args));
  ASSERT_FALSE(outcome.has_value());
  // Compares the whole JSON value, so a rejection that is no string, or that differs by one
  // character, fails.
  EXPECT_EQ(outcome.error(), json(c.rejection));
  EXPECT_EQ(bodies.ran, "");
}

// The rows go from names to argument types to byte values. Names are matched as they come: a
// trailing space or an empty name shows up as two spaces before "not found". "Missing required
// key" is kept apart from "invalid type: null", so absent and null differ for required arguments.
// For bytes, 256 and -1 are integers outside 0 to 255 and give "invalid value", while 1.0 is a
// float and gives "invalid type" although it is whole. The last row shows quotes, backslashes and
// line feeds being escaped when a string is quoted back.
INSTANTIATE_TEST_SUITE_P(
    ArgumentTable, Rejections,
    testing::Values(
        RejectionCase{"nope", "{}", "command nope not found"},
        RejectionCase{"get_printer", "{}", "command get_printer not found"},
        RejectionCase{"Get_Printers", "{}", "command Get_Printers not found"},
        RejectionCase{"print_thermal_text ", "{}", "command print_thermal_text  not found"},
        RejectionCase{"", "{}", "command  not found"},
        RejectionCase{"print_thermal_text", "{}",
                      "invalid args `text` for command `print_thermal_text`: command print_thermal_text missing "
                      "required key text"},
        RejectionCase{"print_thermal_text", R"({"text": null})",
                      "invalid args `text` for command `print_thermal_text`: invalid type: null, expected a string"},
        RejectionCase{"print_thermal_text", R"({"text": 5})",
                      "invalid args `text` for command `print_thermal_text`: invalid type: integer `5`, expected a "
                      "string"},
        RejectionCase{"print_thermal_text", R"({"text": -7})",
                      "invalid args `text` for command `print_thermal_text`: invalid type: integer `-7`, expected a "
                      "string"},
        RejectionCase{"print_thermal_text", R"({"text": true})",
                      "invalid args `text` for command `print_thermal_text`: invalid type: boolean `true`, expected a "
                      "string"},
        RejectionCase{"print_thermal_text", R"({"text": ["a"]})",
                      "invalid args `text` for command `print_thermal_text`: invalid type: sequence, expected a string"},
        RejectionCase{"print_thermal_text", R"({"text": {"a": 1}})",
                      "invalid args `text` for command `print_thermal_text`: invalid type: map, expected a string"},
        RejectionCase{"print_thermal_text", R"({"text": "x", "cutPaper": "false"})",
                      "invalid args `cutPaper` for command `print_thermal_text`: invalid type: string \"false\", "
                      "expected a boolean"},
        RejectionCase{"print_thermal_text", R"({"text": "x", "openDrawer": 0})",
                      "invalid args `openDrawer` for command `print_thermal_text`: invalid type: integer `0`, expected "
                      "a boolean"},
        RejectionCase{"print_thermal_text", R"({"text": "x", "docName": 1.5})",
                      "invalid args `docName` for command `print_thermal_text`: invalid type: floating point `1.5`, "
                      "expected a string"},
        // The first bad argument decides: printerName comes before text.
        RejectionCase{"print_thermal_text", R"({"printerName": false})",
                      "invalid args `printerName` for command `print_thermal_text`: invalid type: boolean `false`, "
                      "expected a string"},
        RejectionCase{"print_thermal_raw", R"({"printerName": 5, "bytes": "not looked at"})",
                      "invalid args `printerName` for command `print_thermal_raw`: invalid type: integer `5`, expected "
                      "a string"},
        RejectionCase{"print_thermal_raw", "{}",
                      "invalid args `bytes` for command `print_thermal_raw`: command print_thermal_raw missing required "
                      "key bytes"},
        RejectionCase{"print_thermal_raw", R"({"bytes": null})",
                      "invalid args `bytes` for command `print_thermal_raw`: invalid type: null, expected a sequence"},
        RejectionCase{"print_thermal_raw", R"({"bytes": {"0": 27}})",
                      "invalid args `bytes` for command `print_thermal_raw`: invalid type: map, expected a sequence"},
        RejectionCase{"print_thermal_raw", R"({"bytes": "AAE="})",
                      "invalid args `bytes` for command `print_thermal_raw`: invalid type: string \"AAE=\", expected a "
                      "sequence"},
        RejectionCase{"print_thermal_raw", R"({"bytes": [27, 64, 256]})",
                      "invalid args `bytes` for command `print_thermal_raw`: invalid value: integer `256`, expected u8"},
        RejectionCase{"print_thermal_raw", R"({"bytes": [-1]})",
                      "invalid args `bytes` for command `print_thermal_raw`: invalid value: integer `-1`, expected u8"},
        RejectionCase{"print_thermal_raw", R"({"bytes": [1.5]})",
                      "invalid args `bytes` for command `print_thermal_raw`: invalid type: floating point `1.5`, "
                      "expected u8"},
        RejectionCase{"print_thermal_raw", R"({"bytes": [1.0]})",
                      "invalid args `bytes` for command `print_thermal_raw`: invalid type: floating point `1.0`, "
                      "expected u8"},
        // Floats read as the reader writes them: positional, never with an exponent.
        RejectionCase{"print_thermal_raw", R"({"bytes": [1e20]})",
                      "invalid args `bytes` for command `print_thermal_raw`: invalid type: floating point "
                      "`100000000000000000000.0`, expected u8"},
        RejectionCase{"print_thermal_raw", R"({"bytes": [-2.5e-7]})",
                      "invalid args `bytes` for command `print_thermal_raw`: invalid type: floating point "
                      "`-0.00000025`, expected u8"},
        RejectionCase{"print_thermal_raw", R"({"bytes": [100.0]})",
                      "invalid args `bytes` for command `print_thermal_raw`: invalid type: floating point `100.0`, "
                      "expected u8"},
        RejectionCase{"print_thermal_raw", R"({"bytes": [-0.0]})",
                      "invalid args `bytes` for command `print_thermal_raw`: invalid type: floating point `-0.0`, "
                      "expected u8"},
        RejectionCase{"print_thermal_raw", R"({"bytes": [0.1]})",
                      "invalid args `bytes` for command `print_thermal_raw`: invalid type: floating point `0.1`, "
                      "expected u8"},
        RejectionCase{"print_thermal_raw", R"({"bytes": [123.456e3]})",
                      "invalid args `bytes` for command `print_thermal_raw`: invalid type: floating point `123456.0`, "
                      "expected u8"},
        RejectionCase{"print_thermal_raw", R"({"bytes": [1.25e-3]})",
                      "invalid args `bytes` for command `print_thermal_raw`: invalid type: floating point `0.00125`, "
                      "expected u8"},
        RejectionCase{"print_thermal_raw", R"({"bytes": [null]})",
                      "invalid args `bytes` for command `print_thermal_raw`: invalid type: null, expected u8"},
        RejectionCase{"print_thermal_raw", R"({"bytes": [[1]]})",
                      "invalid args `bytes` for command `print_thermal_raw`: invalid type: sequence, expected u8"},
        RejectionCase{"print_thermal_raw", R"({"bytes": [1], "docName": ["a"]})",
                      "invalid args `docName` for command `print_thermal_raw`: invalid type: sequence, expected a "
                      "string"},
        RejectionCase{"test_thermal_printer", R"({"ticketWidth": 80})",
                      "invalid args `ticketWidth` for command `test_thermal_printer`: invalid type: integer `80`, "
                      "expected a string"},
        RejectionCase{"print_thermal_text", R"({"text": "x", "cutPaper": "a\"b\\c\nd"})",
                      "invalid args `cutPaper` for command `print_thermal_text`: invalid type: string "
                      "\"a\\\"b\\\\c\\nd\", expected a boolean"}));

// Covers the path where every argument reads cleanly. A key the command does not know is ignored,
// even when it holds nested data.
TEST(Dispatcher, ReadsArgumentsAndPassesThemOnUnchanged) {
  RecordingBodies bodies;
  // 0 and 255 are the two ends of the byte range, and a zero in the middle would expose code that
  // treats the bytes as a terminated string.
  CommandOutcome outcome = dispatch(bodies, "print_thermal_raw",
                                    json::parse(R"({"bytes": [27, 64, 0, 255], "extra": {"deep": [1,2]}})"));
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(*outcome, json("ok raw"));
  // Comparing the whole record also proves that "extra" did not reach the body and that both
  // absent names arrived as none.
  EXPECT_EQ(bodies.seen, json::parse(R"({"printerName": null, "bytes": [27, 64, 0, 255], "docName": null})"));

  // An empty list counts as given: it satisfies the required key and reaches the body with no
  // elements. This run overwrites what the first one left in `seen`.
  outcome = dispatch(bodies, "print_thermal_raw", json::parse(R"({"bytes": []})"));
  EXPECT_TRUE(outcome.has_value());
  EXPECT_EQ(bodies.seen["bytes"], json::array());
}

// Sets none apart from values that merely look empty. cutPaper is null and docName is absent, and
// both must arrive as none, whereas the empty text and the false openDrawer are real values and
// must arrive as themselves.
TEST(Dispatcher, OptionalValuesAbsentOrNullReachTheBodyAsNone) {
  RecordingBodies bodies;
  CommandOutcome outcome = dispatch(
      bodies, "print_thermal_text",
      json::parse(R"({"printerName": "POS-80", "text": "", "cutPaper": null, "openDrawer": false})"));
  // The failure comes from the recorder's body and not from reading the arguments; the filled
  // `seen` below confirms that the body was reached.
  ASSERT_FALSE(outcome.has_value());
  EXPECT_EQ(outcome.error(), json("Impresora no encontrada"));  // the body's error text, unchanged
  EXPECT_EQ(bodies.seen, json::parse(R"({"printerName": "POS-80", "text": "", "cutPaper": null,
                                         "openDrawer": false, "docName": null})"));
}

// Arguments that are no object hold no keys, so null and [1,2] must behave like {}.
// test_thermal_printer belongs here because both of its arguments are optional, and so it runs
// without any.
TEST(Dispatcher, CommandsWithoutArgumentsIgnoreWhatTheyGet) {
  for (const char* args : {"{}", "null", "[1,2]", R"({"unknown": true})"}) {
    RecordingBodies bodies;
    // Comparing complete outcomes checks the fulfilled state and the value together. It also fixes
    // the key names "name" and "is_default" that the page receives for a printer.
    EXPECT_EQ(dispatch(bodies, "get_printers", json::parse(args)),
              CommandOutcome(json::parse(R"([{"name": "POS-80", "is_default": true}])")));
    EXPECT_EQ(dispatch(bodies, "ensure_backend_running", json::parse(args)),
              CommandOutcome(json("Backend activo en http://localhost:3000")));
    EXPECT_EQ(dispatch(bodies, "test_thermal_printer", json::parse(args)), CommandOutcome(json("ok test")));
    // Of the three calls only test_thermal_printer writes `seen`, so this looks at the last one:
    // the unknown key was ignored and both options were none.
    EXPECT_EQ(bodies.seen, json::parse(R"({"printerName": null, "ticketWidth": null})"));
  }
}

// Goes in through the shim, so it covers the whole chain from shim to handler to dispatch. A
// rejected call must be answered just like a fulfilled one.
TEST(Dispatcher, InvokeHandlerAnswersExactlyOnce) {
  RecordingBodies bodies;
  int answers = 0;
  // The callback runs before the call returns, on the same thread, so a plain local counter is
  // enough.
  invoke_handler_shim(bodies, "nope", json::object(), [&](const CommandOutcome& outcome) {
    ++answers;
    EXPECT_EQ(outcome.error(), json("command nope not found"));
  });
  // Catches both a missing answer, which would leave 0, and a repeated one.
  EXPECT_EQ(answers, 1);
}

// Feeds text of a size and shape no ordinary page call has. Two cases are stopped while parsing
// and the third by the argument reader.
TEST(Dispatcher, HostileJsonTextIsRejectedNotCrashed) {
  RecordingBodies bodies;
  // 200000 opening brackets go far past the limit of 64. The brackets are balanced, so the text is
  // valid JSON and only its depth can be the reason for the rejection.
  std::string deep(200000, '[');
  deep += std::string(200000, ']');
  std::string huge = R"({"bytes": [)";
  // Builds 2000000 valid bytes followed by a single 256. The JSON is well formed and shallow, so
  // it parses, and only a reader that checks the list to its end finds the bad element.
  for (int i = 0; i < 2000000; ++i) huge += "255,";
  huge += "256]}";
  struct Case {
    std::string args;
    std::string rejection;
  } cases[] = {
      {R"({"text": )" + deep + "}", "Argumentos rechazados: anidamiento demasiado profundo"},
      {"{not json", "Argumentos rechazados: no son JSON válido"},
      {huge, "invalid args `bytes` for command `print_thermal_raw`: invalid value: integer `256`, expected u8"},
  };
  for (const Case& c : cases) {
    auto args = parse_arguments(c.args);
    // A rejection from parsing becomes the outcome as it is, and the dispatcher is reached only
    // with parsed arguments. The command name therefore matters for the last case alone.
    CommandOutcome outcome = args ? dispatch(bodies, "print_thermal_raw", *args) : std::unexpected(args.error());
    ASSERT_FALSE(outcome.has_value());
    EXPECT_EQ(outcome.error(), json(c.rejection));
  }
  // The recorder is shared by all three cases, so this single check covers them together.
  EXPECT_EQ(bodies.ran, "");
}

}  // namespace
}  // namespace qv::host
