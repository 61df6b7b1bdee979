// print_thermal_raw over winspool's entry points, recorded: the call sequence, the printer
// choice and the texts of each outcome.
#include "winspool_spooler.h"

#include <gtest/gtest.h>

#include "printing_service.h"
#include "testing/recording_winspool.h"

namespace qv::platform {
namespace {

using printer::PrintOutcome;
using testing::SpoolerScript;

// The command as the Windows build runs it, over the script's entry points.
PrintOutcome send_raw_job(const printer::SpoolerLoader& load, const std::optional<std::string>& printer_name,
                          const std::vector<std::uint8_t>& bytes, const std::optional<std::string>& doc_name) {
  const printer::PrintingPlatform platform{load, nullptr, nullptr, printer::kWindowsWords};
  return printer::PrintingService(platform).print_thermal_raw(printer_name, bytes, doc_name);
}
// The loader keeps a reference to the script, so the script must outlive it.
printer::SpoolerLoader loader_for(SpoolerScript& s) { return testing::spooler_for(s); }

// A control byte comes before the letters, so comparing these bytes also shows that the data is
// not treated as text.
const std::vector<std::uint8_t> kBytes = {0x1B, 0x40, 'h', 'o', 'l', 'a'};
// The recorder adds "(handle N)" to a call whose handle is not 42, so these bare names also prove
// that the opened handle was passed to each later call. GetDefaultPrinterW is absent because the
// printer is named.
const std::vector<std::string> kWholeJob = {"OpenPrinterW(Caja)", "StartDocPrinterW", "StartPagePrinter", "WritePrinter",
                                            "EndPagePrinter",     "EndDocPrinter",    "ClosePrinter"};

TEST(SpoolerJob, SendsTheBytesAsOneRawDocumentInOrder) {
  SpoolerScript s;
  auto result = send_raw_job(loader_for(s), "Caja", kBytes, std::nullopt);
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_EQ(*result, "Ticket impreso con éxito en 'Caja'");
  EXPECT_EQ(s.calls, kWholeJob);
  EXPECT_EQ(s.written_bytes, kBytes);
  EXPECT_EQ(s.doc_name, "QUINTAVELLORO Ticket");
  EXPECT_EQ(s.datatype, "RAW");
}

// `script` is a plain function pointer, so the rows can only use lambdas that capture nothing.
struct FailureRow {
  const char* what;
  void (*script)(SpoolerScript&);
  PrintOutcome expected;
  std::vector<std::string> calls;
};
// GoogleTest finds this by its name and prints the row's label in place of its raw bytes.
void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.what; }

class SpoolerFailures : public ::testing::TestWithParam<FailureRow> {};

TEST_P(SpoolerFailures, GiveTheirTextAndCloseOnce) {
  const FailureRow& row = GetParam();
  SpoolerScript s;
  row.script(s);
  auto result = send_raw_job(loader_for(s), "Caja", kBytes, "Doc");
  EXPECT_EQ(result, row.expected) << row.what;
  EXPECT_EQ(s.calls, row.calls) << row.what;
  // More than one call means that the open succeeded. kOpenOnly has one call and expects no close;
  // the lists of three and seven calls expect exactly one.
  EXPECT_EQ(s.closes, row.calls.size() > 1 ? 1 : 0) << row.what;
}

const std::string kOpenError =
    "No se pudo abrir la impresora 'Caja'. Verifica que esté encendida, conectada y con los drivers instalados.";
const std::string kStartError =
    "No se pudo iniciar el trabajo de impresión en 'Caja'. La impresora puede estar sin papel o en pausa.";
const std::vector<std::string> kOpenOnly = {"OpenPrinterW(Caja)"};
// When the document does not start, neither a page end nor a document end is sent, only the close.
const std::vector<std::string> kOpenStartClose = {"OpenPrinterW(Caja)", "StartDocPrinterW", "ClosePrinter"};
const std::string kOk = "Ticket impreso con éxito en 'Caja'";

// The write decides the outcome, by its result and its count. Result 0 with count 3 fails and
// reports 3. A non-zero result with count 0 leaves submit_raw_job as done(0), and the printing
// service still makes it an error. A count of 2 out of 6 bytes passes as success.
INSTANTIATE_TEST_SUITE_P(
    Rows, SpoolerFailures,
    ::testing::Values(
        FailureRow{"open fails", [](SpoolerScript& s) { s.open_result = 0; }, std::unexpected(kOpenError), kOpenOnly},
        FailureRow{"open gives a null handle", [](SpoolerScript& s) { s.open_handle = 0; }, std::unexpected(kOpenError), kOpenOnly},
        FailureRow{"document start fails", [](SpoolerScript& s) { s.start_doc_result = 0; },
                   std::unexpected(kStartError), kOpenStartClose},
        FailureRow{"write fails", [](SpoolerScript& s) { s.write_result = 0, s.written = 3; },
                   std::unexpected("Error al enviar datos al spooler de 'Caja'. Bytes enviados: 3"), kWholeJob},
        FailureRow{"write takes nothing", [](SpoolerScript& s) { s.written = 0; },
                   std::unexpected("Error al enviar datos al spooler de 'Caja'. Bytes enviados: 0"), kWholeJob},
        FailureRow{"write takes part", [](SpoolerScript& s) { s.written = 2; }, kOk, kWholeJob},
        FailureRow{"page, document end and close fail", [](SpoolerScript& s) {
                     // Four failing results at once still give the success text, and the later
                     // calls are made all the same.
                     s.start_page_result = 0, s.end_page_result = 0, s.end_doc_result = 0, s.close_result = 0;
                   }, kOk, kWholeJob}));

// The write is still called with no bytes. The recorder answers success with a count of 0, which
// ends in the same error as "write takes nothing".
TEST(SpoolerJob, EmptyBytesRunTheWholeJobAndReportZeroSent) {
  SpoolerScript s;
  auto result = send_raw_job(loader_for(s), "Caja", {}, std::nullopt);
  EXPECT_EQ(result, std::unexpected(std::string("Error al enviar datos al spooler de 'Caja'. Bytes enviados: 0")));
  EXPECT_EQ(s.calls, kWholeJob);
}

// A missing or blank name selects the default printer, and blank includes Unicode spaces such as
// U+3000. Any other name is used exactly as given: " Caja 1 " keeps its outer spaces.
TEST(SpoolerJob, PrinterChoice) {
  struct Row {
    std::optional<std::string> given;
    std::string opened;
  };
  for (const Row& row : {Row{std::nullopt, "Predeterminada"}, Row{"", "Predeterminada"}, Row{" \t ", "Predeterminada"},
                         Row{"\xE3\x80\x80", "Predeterminada"},  // ideographic space
                         Row{" Caja 1 ", " Caja 1 "}, Row{"Térmica ñ", "Térmica ñ"}}) {
    SpoolerScript s;
    auto result = send_raw_job(loader_for(s), row.given, kBytes, std::nullopt);
    EXPECT_EQ(result, "Ticket impreso con éxito en '" + row.opened + "'");
    ASSERT_FALSE(s.calls.empty());
    // Choosing the default puts GetDefaultPrinterW at index 0, which moves the open to index 1.
    EXPECT_EQ(s.calls[row.opened == "Predeterminada" ? 1 : 0], "OpenPrinterW(" + row.opened + ")");
  }
}

// The default is asked for once and then the job stops, before any printer is opened.
TEST(SpoolerJob, NoNameAndNoDefaultOpensNothing) {
  SpoolerScript s;
  s.default_printer.reset();
  auto result = send_raw_job(loader_for(s), "  ", kBytes, std::nullopt);
  EXPECT_EQ(result, std::unexpected(std::string(
                        "No se ha configurado ninguna impresora térmica ni existe una impresora predeterminada en Windows.")));
  EXPECT_EQ(s.calls, std::vector<std::string>{"GetDefaultPrinterW"});
}

// Only an absent name is replaced by the standard one; an empty name is passed on as it is.
TEST(SpoolerJob, DocumentName) {
  for (const auto& [given, used] : std::vector<std::pair<std::optional<std::string>, std::string>>{
           {std::nullopt, "QUINTAVELLORO Ticket"}, {"", ""}, {"Orden OT-2026-0001", "Orden OT-2026-0001"}}) {
    SpoolerScript s;
    (void)send_raw_job(loader_for(s), "Caja", kBytes, given);
    EXPECT_EQ(s.doc_name, used);
  }
}

// The buffer has 512 units including the terminating zero, so 511 characters are the longest name
// that fits. The spooler object keeps a reference to the script, so changing the default between
// calls takes effect.
TEST(SpoolerJob, DefaultPrinterNameFillingTheBuffer) {
  SpoolerScript s;
  s.default_printer = std::u16string(511, u'x');
  WinspoolSpooler spooler(std::make_unique<testing::RecordingSpooler>(s));
  EXPECT_EQ(spooler.default_printer(), std::string(511, 'x'));

  // This name needs 513 units, so the call fails and no cut-off name is returned.
  s.default_printer = std::u16string(512, u'x');
  EXPECT_EQ(spooler.default_printer(), std::nullopt);

  s.default_printer = std::u16string(u"Caja\xD800");  // an unpaired surrogate
  EXPECT_EQ(spooler.default_printer(), "Caja\xEF\xBF\xBD");

  // The call succeeds with size 1, the zero alone, and default_printer takes a size below 2 as no
  // printer.
  s.default_printer = u"";
  EXPECT_EQ(spooler.default_printer(), std::nullopt);
}

// One unresolved name disables the whole spooler, even a name that the job would not use.
TEST(SpoolerJob, MissingEntryPointMeansNoSpoolerEvenForANamedPrinter) {
  std::vector<std::string> asked;
  std::string missing = "GetDefaultPrinterW";
  // Only its address matters, as a non-null result; it is never called as a function.
  int dummy = 0;
  auto resolve = [&](const char* name) -> void* {
    asked.push_back(name);
    return name == missing ? nullptr : &dummy;
  };
  EXPECT_EQ(resolve_entry_points(resolve), nullptr);
  // The missing name is the last in the order, so all eight were asked for. In the next case the
  // third is missing and the search stops after three.
  EXPECT_EQ(asked, std::vector<std::string>(kWinspoolEntryPoints.begin(), kWinspoolEntryPoints.end()));

  asked.clear();
  missing = "StartPagePrinter";
  EXPECT_EQ(resolve_entry_points(resolve), nullptr);
  EXPECT_EQ(asked, (std::vector<std::string>{"OpenPrinterW", "StartDocPrinterW", "StartPagePrinter"}));

  missing.clear();
  EXPECT_NE(resolve_entry_points(resolve), nullptr);

  SpoolerScript s;
  missing = "GetDefaultPrinterW";
  // Follows the steps of load_winspool, with the recorder in place of the real library.
  printer::SpoolerLoader load = [&]() -> std::unique_ptr<printer::Spooler> {
    if (!resolve_entry_points(resolve)) return nullptr;
    return std::make_unique<WinspoolSpooler>(std::make_unique<testing::RecordingSpooler>(s));
  };
  EXPECT_EQ(send_raw_job(load, "Caja", kBytes, std::nullopt),
            std::unexpected(std::string("No se pudo cargar el subsistema de impresión de Windows (winspool.drv)")));
  // The recorder is never built when a name is missing, so no call can reach it.
  EXPECT_TRUE(s.calls.empty());
}

// The recorder replaces its stored bytes at each write. Had the 8 MiB been sent in pieces, only
// the last piece would remain and the sizes would differ.
TEST(SpoolerJob, LargeJobGoesInOneWrite) {
  SpoolerScript s;
  const std::vector<std::uint8_t> big(8 * 1024 * 1024, 0x41);
  EXPECT_TRUE(send_raw_job(loader_for(s), "Caja", big, std::nullopt).has_value());
  EXPECT_EQ(s.written_bytes.size(), big.size());
}

}  // namespace
}  // namespace qv::platform
