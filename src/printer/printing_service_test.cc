// The printing commands over a fake spooler: the failure texts, the spooler's own reason
// after them, the platform's words, and the printer list's fall-back.
#include "printing_service.h"

#include <gtest/gtest.h>

#include "testing/fake_spooler.h"

namespace qv::printer {
namespace {

using testing::fake_platform;
using testing::SpoolerState;

// Sent through the raw path, so the spooler must receive exactly these six bytes, with no framing
// added.
const std::vector<std::uint8_t> kBytes = {0x1B, 0x40, 'h', 'o', 'l', 'a'};
// Both error texts are written out in full with the name 'Caja', so the rows that use them must
// print to that printer.
const std::string kOpenError =
    "No se pudo abrir la impresora 'Caja'. Verifica que esté encendida, conectada y con los drivers instalados.";
const std::string kStartError =
    "No se pudo iniciar el trabajo de impresión en 'Caja'. La impresora puede estar sin papel o en pausa.";

// Each row scripts the fake spooler's answer and checks the returned text. The kLinuxWords passed
// below supply the "CUPS" before a reason; a row without a reason expects no brackets at all.
TEST(PrintingService, FailureTextsCarryTheSpoolersReasonAfterThem) {
  struct Row {
    const char* what;
    JobResult answer;
    bool takes_all;
    PrintOutcome expected;
  };
  const char* missing = "The printer or class does not exist.";
  for (const Row& row : {
           Row{"open, no reason", JobResult::failed(JobStep::kOpen), false, std::unexpected(kOpenError)},
           Row{"open, with reason", JobResult::failed(JobStep::kOpen, 0, missing), false,
               std::unexpected(kOpenError + " (CUPS: The printer or class does not exist.)")},
           Row{"start, with reason", JobResult::failed(JobStep::kStart, 0, "la cola está detenida"), false,
               std::unexpected(kStartError + " (CUPS: la cola está detenida)")},
           Row{"send, part taken", JobResult::failed(JobStep::kSend, 3, "Broken pipe"), false,
               std::unexpected("Error al enviar datos al spooler de 'Caja'. Bytes enviados: 3 (CUPS: Broken pipe)")},
           Row{"every step through, nothing taken", JobResult::done(0), false,
               std::unexpected("Error al enviar datos al spooler de 'Caja'. Bytes enviados: 0")},
           Row{"every step through", JobResult::done(0), true, "Ticket impreso con éxito en 'Caja'"},
       }) {
    SpoolerState s;
    // The last two rows give the same answer, done(0), and differ only in takes_all: success needs
    // a count above 0, so the fake has to report bytes as taken when it is set.
    s.answer = row.answer;
    s.takes_all = row.takes_all;
    const PrintingPlatform platform = fake_platform(s, kLinuxWords);
    EXPECT_EQ(PrintingService(platform).print_thermal_raw("Caja", kBytes, std::nullopt), row.expected) << row.what;
    // Holds for every row, since the service hands over the whole buffer whichever step is then
    // said to fail.
    EXPECT_EQ(s.bytes, kBytes) << row.what;
  }
}

TEST(PrintingService, TextsNameThePlatformTheyRunOn) {
  struct Row {
    const PlatformWords& words;
    std::string load_error, no_printer_error, engine;
  };
  for (const Row& row : {
           Row{kWindowsWords, "No se pudo cargar el subsistema de impresión de Windows (winspool.drv)",
               "No se ha configurado ninguna impresora térmica ni existe una impresora predeterminada en Windows.",
               "Motor:  WebView2 + WinSpool Windows API\n"},
           Row{kLinuxWords, "No se pudo cargar el subsistema de impresión de Linux (CUPS)",
               "No se ha configurado ninguna impresora térmica ni existe una impresora predeterminada en CUPS.",
               "Motor:  WebKitGTK + CUPS\n"},
       }) {
    SpoolerState s;
    // The platform is built once and the state changed afterwards, which works because the service
    // asks for a spooler on each of these calls.
    const PrintingPlatform platform = fake_platform(s, row.words);
    PrintingService printing(platform);
    s.available = false;
    EXPECT_EQ(printing.print_thermal_text("Caja", "x", std::nullopt, std::nullopt, std::nullopt),
              std::unexpected(row.load_error));
    s.available = true;
    s.default_printer.reset();
    // A blank name counts as none given, and with the default removed no printer is left.
    EXPECT_EQ(printing.print_thermal_raw(" ", kBytes, std::nullopt), std::unexpected(row.no_printer_error));
    // Neither failure may reach submit_raw_job; the count is read before the test ticket adds a
    // job.
    EXPECT_EQ(s.jobs, 0);

    ASSERT_TRUE(printing.test_thermal_printer("Caja", std::nullopt).has_value());
    // The engine row is searched for inside the job, since the ticket's framing surrounds it.
    EXPECT_NE(std::string(s.bytes.begin(), s.bytes.end()).find(row.engine), std::string::npos) << row.engine;
  }
}

TEST(PrintingService, PrinterListFallsBackToTheDefaultPrinterAlone) {
  using List = std::vector<PrinterInfo>;
  struct Row {
    const char* what;
    std::optional<List> listed;
    bool available;
    std::optional<std::string> default_printer;
    List expected;
  };
  // Order and flags must come back untouched, and "Predeterminada" is not among the names, so a
  // fallback mixed into the list would show.
  const List two = {{"Caja", false}, {"A4", true}};
  for (const Row& row : {
           Row{"listed", two, true, "Predeterminada", two},
           Row{"listed without a spooler", two, false, std::nullopt, two},
           Row{"list not to be had", std::nullopt, true, "Predeterminada", {{"Predeterminada", true}}},
           Row{"empty list", List{}, true, "Predeterminada", {{"Predeterminada", true}}},
           Row{"no default", List{}, true, std::nullopt, {}},
           Row{"no spooler", std::nullopt, false, "Predeterminada", {}},
       }) {
    SpoolerState s;
    // The last row still sets a default: the name can only be had through a spooler, so with none
    // loaded the list is empty.
    s.available = row.available;
    s.default_printer = row.default_printer;
    const PrintingPlatform platform = fake_platform(s, kWindowsWords, [&] { return row.listed; });
    EXPECT_EQ(PrintingService(platform).get_printers(), row.expected) << row.what;
  }
}

}  // namespace
}  // namespace qv::printer
