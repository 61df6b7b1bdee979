// The bytes of a framed text ticket and of the test ticket, written out by hand.
#include <gtest/gtest.h>

#include "escpos.h"
#include "printing_service.h"
#include "test_ticket.h"
#include "testing/fake_spooler.h"

namespace qv::printer {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes the view's full length, so a zero byte inside the text would be kept.
Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }
Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The pieces of the frame are spelt out here rather than taken from escpos.h, so a changed code
// there makes these tests fail.
const Bytes kInit = {0x1B, 0x40};
const Bytes kKick = {0x1B, 0x70, 0x00, 0x19, 0xFA};
const Bytes kFeed = {0x0A, 0x0A, 0x0A, 0x0A};
const Bytes kCut = {0x1D, 0x56, 0x41, 0x03};

// Pins how frame_text_ticket treats its two switches: an unset cut means cut, an unset drawer
// means no pulse. The pulse comes straight after the reset and before the text, and the four line
// feeds are expected with or without a cut.
TEST(EscPosFraming, SwitchesAndText) {
  struct Row {
    std::string text;
    std::optional<bool> cut, drawer;
    Bytes expected;
  };
  // Text must pass through as its UTF-8 bytes: ñ stays C3 B1 and is not converted to a printer
  // code page.
  const std::string accented = "Se\xC3\xB1or \xC3\xA9 \xC2\xA1";  // ñ é ¡ as UTF-8
  const std::string inline_codes = std::string("\x1B\x61\x01\x1B\x45\x01Hola\n\n", 10);
  for (const Row& row : {
           Row{"", std::nullopt, std::nullopt, concat({kInit, kFeed, kCut})},
           Row{"abc", false, true, concat({kInit, kKick, bytes_of("abc"), kFeed})},
           Row{"abc", true, false, concat({kInit, bytes_of("abc"), kFeed, kCut})},
           Row{accented, std::nullopt, std::nullopt, concat({kInit, bytes_of(accented), kFeed, kCut})},
           Row{inline_codes, std::nullopt, std::nullopt, concat({kInit, bytes_of(inline_codes), kFeed, kCut})},
       }) {
    EXPECT_EQ(frame_text_ticket(row.text, row.cut, row.drawer), row.expected) << row.text;
  }
  // 2 bytes of reset, 4 of feed and 4 of cut make 10 for an empty text.
  EXPECT_EQ(frame_text_ticket("", std::nullopt, std::nullopt).size(), 10u);
}

// The test ticket as it should print, byte by byte.
Bytes expected_test_ticket(const std::string& width, int columns, const std::string& date, const std::string& engine) {
  // Byte lists hold the final 0x00 of left and bold_off directly, with no string literal that
  // could end early at it.
  const Bytes centre = {0x1B, 0x61, 0x01}, left = {0x1B, 0x61, 0x00}, bold_on = {0x1B, 0x45, 0x01},
              bold_off = {0x1B, 0x45, 0x00}, lf = {0x0A};
  // The parentheses matter: they ask for `columns` dashes, where braces would mean a list of two
  // elements. With the line feed, a 32-column rule is 33 bytes.
  const Bytes rule = concat({Bytes(columns, '-'), lf});
  return concat({kInit,
                 centre, bold_on, bytes_of("QUINTAVELLORO FIX"), lf,
                 bold_off, bytes_of("Software Especializado para Tecnicos"), lf,
                 bytes_of("Prueba de Impresion Silenciosa (" + width + ")"), lf,
                 bytes_of("Fecha: " + date), lf,
                 rule,
                 left, bytes_of("Estado: CONEXION NATIVA EXITOSA"), lf,
                 bytes_of("Motor:  " + engine), lf,
                 bytes_of("Modo:   Impresion Silenciosa Directa"), lf,
                 bytes_of("Corte:  Automatico Activado"), lf,
                 rule,
                 centre, bold_on, Bytes{0xC2, 0xA1}, bytes_of("LISTO PARA OPERAR EN TALLER!"), lf,
                 bold_off, bytes_of("www.quintavelloro.com"), lf,
                 kFeed, kCut});
}

// Goes through PrintingService instead of calling build_test_ticket alone, so the width choice,
// the framing and the document name are checked together.
TEST(TestTicket, WidthsDatesAndFraming) {
  struct Row {
    std::optional<std::string> width;
    std::string shown;
    int columns;
  };
  // Only an absent width becomes 80mm. " 58mm" is echoed with its leading space, yet gets 48
  // columns because it is not an exact match.
  for (const Row& row : {Row{"58mm", "58mm", 32}, Row{std::nullopt, "80mm", 48}, Row{"80mm", "80mm", 48},
                         Row{"58MM", "58MM", 48}, Row{"", "", 48}, Row{" 58mm", " 58mm", 48}}) {
    testing::SpoolerState s;
    const PrintingPlatform platform =
        testing::fake_platform(s, kWindowsWords, nullptr, [] { return std::string("20/10/2026 09:05:00"); });
    // No printer is named, so the fake's default has to turn up in the reply.
    auto result = PrintingService(platform).test_thermal_printer(std::nullopt, row.width);
    EXPECT_EQ(result, "Ticket impreso con éxito en 'Predeterminada'");
    EXPECT_EQ(s.bytes,
              expected_test_ticket(row.shown, row.columns, "20/10/2026 09:05:00", "WebView2 + WinSpool Windows API"));
    EXPECT_EQ(s.doc_name, "QUINTAVELLORO Test Ticket");
  }
}

// The first call finds no printer but must still have asked for the date once; the second shows
// that an empty date does not stop the job.
TEST(TestTicket, EmptyDateStillPrintsAndNoPrinterComesAfterTheDate) {
  testing::SpoolerState s;
  s.default_printer.reset();
  int dates_asked = 0;
  PlatformWords words = kWindowsWords;
  words.engine = "X";
  const PrintingPlatform platform =
      testing::fake_platform(s, words, nullptr, [&] { return ++dates_asked, std::string(); });
  PrintingService printing(platform);
  EXPECT_EQ(printing.test_thermal_printer(std::nullopt, std::nullopt),
            std::unexpected(std::string(
                "No se ha configurado ninguna impresora térmica ni existe una impresora predeterminada en Windows.")));
  EXPECT_EQ(dates_asked, 1);

  EXPECT_EQ(s.jobs, 0);

  // The platform's loader refers to `s`, so this change reaches the next call of the same service.
  s.default_printer = "Caja";
  ASSERT_TRUE(printing.test_thermal_printer("Caja", "58mm").has_value());
  // The date row stays in the ticket as "Fecha: " with nothing after it, and the engine row shows
  // the "X" set in the words.
  EXPECT_EQ(s.bytes, expected_test_ticket("58mm", 32, "", "X"));
}

}  // namespace
}  // namespace qv::printer
