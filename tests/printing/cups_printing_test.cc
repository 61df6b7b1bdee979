// The printing commands against a real spooler: a private cupsd whose raw socket queues
// deliver to a listener (tests/printing/with_cupsd.mjs). Built natively over CUPS and, for
// Windows, over winspool.drv run under wine, which hands its jobs to the same cupsd.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include "printing_service.h"
#ifdef _WIN32
#include <windows.h>

#include "powershell_runner.h"
#endif

namespace qv::printer {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The printing commands as this build's host runs them.
PrintingService printing(printing_platform());

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

fs::path received_dir() {
#ifdef _WIN32
  return fs::path("Z:" + env("QV_RECEIVED_DIR"));  // wine maps the Unix root to Z:
#else
  return fs::path(env("QV_RECEIVED_DIR"));
#endif
}

std::size_t jobs_received() {
  std::size_t n = 0;
  for (const auto& entry : fs::directory_iterator(received_dir())) n += entry.path().extension() == ".bin";
  return n;
}

// Waits for job number `n` (1-based) to land at the listener.
std::optional<Bytes> wait_for_job(std::size_t n) {
  char name[16];
  std::snprintf(name, sizeof name, "%04zu.bin", n);
  const fs::path file = received_dir() / name;
  for (int i = 0; i < 300; ++i) {
    if (fs::exists(file)) {
      std::ifstream in(file, std::ios::binary);
      return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::nullopt;
}

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }
Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
const Bytes kInit = {0x1B, 0x40}, kKick = {0x1B, 0x70, 0x00, 0x19, 0xFA}, kFeed = {0x0A, 0x0A, 0x0A, 0x0A},
            kCut = {0x1D, 0x56, 0x41, 0x03};

class CupsPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(env("QV_RECEIVED_DIR").empty()) << "run through tests/printing/with_cupsd.mjs";
    before_ = jobs_received();
  }
  // The next job that reaches the listener.
  Bytes next_job() {
    auto job = wait_for_job(++before_);
    EXPECT_TRUE(job.has_value()) << "no job reached the printer";
    return job.value_or(Bytes{});
  }
  std::size_t before_ = 0;
};

TEST_F(CupsPrinting, TextTicketOnANamedPrinter) {
  const std::string text = "\x1B\x61\x01Taller ñ\n\xC2\xA1Gracias!\n";
  EXPECT_EQ(printing.print_thermal_text("escpos", text, std::nullopt, true, std::nullopt),
            "Ticket impreso con éxito en 'escpos'");
  EXPECT_EQ(next_job(), concat({kInit, kKick, bytes_of(text), kFeed, kCut}));

  EXPECT_EQ(printing.print_thermal_text("escpos", "", false, std::nullopt, "Vacío"), "Ticket impreso con éxito en 'escpos'");
  EXPECT_EQ(next_job(), concat({kInit, kFeed}));
}

TEST_F(CupsPrinting, RawBytesArriveUnchanged) {
  Bytes bytes(256 * 1024);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  EXPECT_EQ(printing.print_thermal_raw("escpos", bytes, std::nullopt), "Ticket impreso con éxito en 'escpos'");
  EXPECT_EQ(next_job(), bytes);

  // Nothing to send: the document is started and ended, and the spooler took no byte (CUPS
  // says why it refuses the empty document).
#ifdef _WIN32
  const std::string reason;
#else
  const std::string reason = " (CUPS: No hay ningún archivo en la solicitud de impresión.)";
#endif
  EXPECT_EQ(printing.print_thermal_raw("escpos", {}, std::nullopt),
            std::unexpected("Error al enviar datos al spooler de 'escpos'. Bytes enviados: 0" + reason));
}

TEST_F(CupsPrinting, TestTicket) {
  ASSERT_EQ(printing.test_thermal_printer("escpos", "58mm"), "Ticket impreso con éxito en 'escpos'");
  const Bytes job = next_job();
  const std::string text(job.begin(), job.end());
  std::smatch found;
#ifdef _WIN32
  // Wine's PowerShell is a stub that prints nothing (an empty date); without it the date is
  // the fixed fall-back.
  ASSERT_TRUE(std::regex_search(text, found, std::regex("Fecha: (|2026-10-20)\n")));
  const std::string engine = "WebView2 + WinSpool Windows API";
#else
  ASSERT_TRUE(std::regex_search(text, found, std::regex("Fecha: (\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d)\n")));
  const std::string engine = "WebKitGTK + CUPS";
#endif
  const std::string date = found[1];
  const Bytes centre = {0x1B, 0x61, 0x01}, left = {0x1B, 0x61, 0x00}, bold_on = {0x1B, 0x45, 0x01},
              bold_off = {0x1B, 0x45, 0x00}, lf = {0x0A}, rule = concat({Bytes(32, '-'), lf});
  EXPECT_EQ(job, concat({kInit, centre, bold_on, bytes_of("QUINTAVELLORO FIX\n"), bold_off,
                         bytes_of("Software Especializado para Tecnicos\nPrueba de Impresion Silenciosa (58mm)\n"),
                         bytes_of("Fecha: " + date + "\n"), rule, left,
                         bytes_of("Estado: CONEXION NATIVA EXITOSA\nMotor:  " + engine + "\n"),
                         bytes_of("Modo:   Impresion Silenciosa Directa\nCorte:  Automatico Activado\n"), rule, centre,
                         bold_on, bytes_of("\xC2\xA1LISTO PARA OPERAR EN TALLER!\n"), bold_off,
                         bytes_of("www.quintavelloro.com\n"), kFeed, kCut}));
}

TEST_F(CupsPrinting, DefaultPrinter) {
  const std::string default_queue = env("QV_CUPS_DEFAULT");
  const auto result = printing.print_thermal_text("  ", "hola\n", std::nullopt, std::nullopt, std::nullopt);
  if (default_queue.empty()) {
#ifdef _WIN32
    EXPECT_EQ(result, std::unexpected(std::string("No se ha configurado ninguna impresora térmica ni existe una "
                                                  "impresora predeterminada en Windows.")));
#else
    EXPECT_EQ(result, std::unexpected(std::string("No se ha configurado ninguna impresora térmica ni existe una "
                                                  "impresora predeterminada en CUPS.")));
#endif
    EXPECT_EQ(printing.test_thermal_printer(std::nullopt, std::nullopt), result);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(jobs_received(), before_);
  } else {
    const std::string ok = "Ticket impreso con éxito en '" + default_queue + "'";
    EXPECT_EQ(result, ok);
    EXPECT_EQ(next_job(), concat({kInit, bytes_of("hola\n"), kFeed, kCut}));

    EXPECT_EQ(printing.print_thermal_raw(std::nullopt, {0x00, 0xFF, 0x0A}, ""), ok);
    EXPECT_EQ(next_job(), (Bytes{0x00, 0xFF, 0x0A}));

    EXPECT_EQ(printing.test_thermal_printer(std::nullopt, std::nullopt), ok);
    const Bytes ticket = next_job();
    const std::string text(ticket.begin(), ticket.end());
    EXPECT_NE(text.find("Prueba de Impresion Silenciosa (80mm)\n" ), std::string::npos);
    const std::string rule = std::string(48, '-').append("\n");
    EXPECT_NE(text.find(rule), std::string::npos);
    const Bytes tail = concat({bytes_of("Automatico Activado\n"), Bytes(48, '-'),
                               {0x0A, 0x1B, 0x61, 0x01, 0x1B, 0x45, 0x01, 0xC2, 0xA1},
                               bytes_of("LISTO PARA OPERAR EN TALLER!\n"), {0x1B, 0x45, 0x00},
                               bytes_of("www.quintavelloro.com\n"), kFeed, kCut});
    ASSERT_GE(ticket.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.rbegin(), tail.rend(), ticket.rbegin()));
  }
}

// On Linux the open error carries CUPS's own reason after it (this check runs with LANG set to
// Spanish, so CUPS answers in Spanish); Windows' spooler gives none.
TEST_F(CupsPrinting, UnknownOrStoppedPrinterDoesNotOpen) {
  struct Row {
    std::string name, reason;
  };
#ifdef _WIN32
  // Wine's spooler, like Windows, takes jobs for a paused queue.
  const std::vector<Row> rows = {{"no-existe", ""}, {"escpos ", ""}};
#else
  const std::vector<Row> rows = {{"no-existe", " (CUPS: La impresora o clase no existe.)"},
                                 {"escpos ", " (CUPS: La impresora o clase no existe.)"},
                                 {"stopped", " (CUPS: la cola está detenida)"}};
#endif
  for (const Row& row : rows) {
    EXPECT_EQ(printing.print_thermal_raw(row.name, {0x41}, std::nullopt),
              std::unexpected("No se pudo abrir la impresora '" + row.name +
                              "'. Verifica que esté encendida, conectada y con los drivers instalados." + row.reason));
  }
}

TEST_F(CupsPrinting, PrinterList) {
  const std::string default_queue = env("QV_CUPS_DEFAULT");
  std::vector<std::pair<std::string, bool>> listed;
  for (const auto& p : printing.get_printers()) listed.emplace_back(p.name, p.is_default);
#ifdef _WIN32
  // Wine's PowerShell prints no list: the default printer alone, or nothing.
  std::vector<std::pair<std::string, bool>> expected;
  if (!default_queue.empty()) expected.emplace_back(default_queue, true);
#else
  std::vector<std::pair<std::string, bool>> expected = {{"escpos", default_queue == "escpos"}, {"stopped", false}};
#endif
  EXPECT_EQ(listed, expected);
}

#ifdef _WIN32
// PATH for as long as the object lives; PowerShell is looked up on it.
class ScopedPath {
 public:
  explicit ScopedPath(const std::wstring& path) : saved_(32767, L'\0') {
    saved_.resize(GetEnvironmentVariableW(L"PATH", saved_.data(), static_cast<DWORD>(saved_.size())));
    SetEnvironmentVariableW(L"PATH", path.c_str());
  }
  ~ScopedPath() { SetEnvironmentVariableW(L"PATH", saved_.c_str()); }

 private:
  std::wstring saved_;
};

using Listed = std::vector<std::pair<std::string, bool>>;
Listed listed_printers() {
  Listed listed;
  for (const auto& p : printing.get_printers()) listed.emplace_back(p.name, p.is_default);
  return listed;
}

// PowerShell out of reach (its folder taken off PATH): the test ticket carries the fixed date
// and the printer list is the default printer alone.
TEST_F(CupsPrinting, WithoutPowerShell) {
  const std::string default_queue = env("QV_CUPS_DEFAULT");
  ASSERT_FALSE(default_queue.empty()) << "needs a default printer";
  std::optional<std::expected<std::string, std::string>> printed;
  Listed listed;
  {
    ScopedPath path(L"C:\\windows\\system32;C:\\windows");
    ASSERT_EQ(platform::run_captured("powershell", {"-NoProfile", "-Command", "exit 0"}), std::nullopt);
    printed = printing.test_thermal_printer("escpos", std::nullopt);
    listed = listed_printers();
  }
  ASSERT_EQ(printed, "Ticket impreso con éxito en 'escpos'");
  const Bytes job = next_job();
  const std::string text(job.begin(), job.end());
  EXPECT_NE(text.find("\nPrueba de Impresion Silenciosa (80mm)\nFecha: 2026-10-20\n" + std::string(48, '-') + "\n"),
            std::string::npos);
  EXPECT_EQ(listed, (Listed{{default_queue, true}}));
}

// A stand-in powershell.exe (fake_powershell.cc, in the fake-powershell folder beside this
// program) answers only when each argument arrives exactly as given: its date goes on the
// ticket and its list, decoded leniently, is the reply.
TEST_F(CupsPrinting, WithPowerShell) {
  wchar_t self[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  const fs::path folder = fs::path(self).parent_path() / "fake-powershell";
  ASSERT_TRUE(fs::exists(folder / "powershell.exe")) << folder;
  std::optional<std::expected<std::string, std::string>> printed;
  Listed listed;
  {
    ScopedPath path(folder.wstring() + L";C:\\windows\\system32;C:\\windows");
    printed = printing.test_thermal_printer("escpos", "58mm");
    listed = listed_printers();
  }
  ASSERT_EQ(printed, "Ticket impreso con éxito en 'escpos'");
  const Bytes job = next_job();
  const std::string text(job.begin(), job.end());
  EXPECT_NE(text.find("\nPrueba de Impresion Silenciosa (58mm)\nFecha: 20/10/2026 09:05:00\n" +
                      std::string(32, '-') + "\n"),
            std::string::npos);
  EXPECT_EQ(listed, (Listed{{"Caja \xEF\xBF\xBD", true}, {"A4", false}}));
}

// The process layer that runs PowerShell, checked with cmd (PowerShell is a stub under wine).
TEST(ProcessCapture, OutputExitCodeAndMissingProgram) {
  const auto echoed = platform::run_captured("cmd", {"/c", "echo hola& echo aviso 1>&2& exit 3"});
  ASSERT_TRUE(echoed.has_value());
  EXPECT_EQ(echoed->stdout_bytes, "hola\r\n");
  EXPECT_EQ(echoed->exit_code, 3);

  const auto big = platform::run_captured("cmd", {"/c", "for /L %i in (1,1,3000) do @echo linea larga de salida %i"});
  ASSERT_TRUE(big.has_value());
  EXPECT_GT(big->stdout_bytes.size(), 64u * 1024u);  // more than a pipe buffer
  EXPECT_NE(big->stdout_bytes.find("linea larga de salida 3000\r\n"), std::string::npos);

  EXPECT_EQ(platform::run_captured("qv-no-such-program", {}), std::nullopt);
}
#endif

}  // namespace
}  // namespace qv::printer
