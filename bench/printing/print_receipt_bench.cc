// Time from the print_thermal_text call to the last byte at the printer's end, for a
// 48-column service receipt of 60 lines. Run through tests/printing/with_cupsd.mjs, which
// supplies the spooler and the listener (QV_RECEIVED_DIR). Prints figures only.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "printing_service.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string receipt() {
  // The NUL bytes that end the two ESC sequences are appended one by one, because a NUL inside the
  // literal would end the string there.
  std::string text = "\x1B\x61\x01\x1B\x45\x01TALLER QUINTAVELLORO\n\x1B\x45";
  text += '\0';
  text += "\x1B\x61";
  text += '\0';
  for (int line = 2; line < 60; ++line) {
    // Each row is padded to 40 columns and takes an 8-character price, which makes the 48 columns.
    std::string row = "Linea " + std::to_string(line) + " reparacion pantalla";
    row.resize(40, ' ');
    row += "  $12.50";
    text += row + "\n";
  }
  return text;
}

// Run 1 waits for 0001.bin, run 2 for 0002.bin. A file of that name left in the directory
// beforehand would end the wait at once and falsify the figure.
fs::path job_file(const fs::path& dir, int n) {
  char name[16];
  std::snprintf(name, sizeof name, "%04d.bin", n);
  return dir / name;
}

}  // namespace

int main(int argc, char** argv) {
  const char* dir_env = std::getenv("QV_RECEIVED_DIR");
  if (!dir_env) {
    std::fprintf(stderr, "QV_RECEIVED_DIR no definido\n");
    return 2;
  }
#ifdef _WIN32
  // Wine by default maps drive Z: to the root of the host's file system, so the listener's
  // absolute path stays reachable.
  const fs::path dir = fs::path(std::string("Z:") + dir_env);
  const char* layer = "winspool (wine)";
#else
  const fs::path dir = fs::path(dir_env);
  const char* layer = "CUPS";
#endif
  const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
  const std::string text = receipt();
  qv::printer::PrintingService printing(qv::printer::printing_platform());
  std::vector<double> ms;
  for (int i = 1; i <= runs; ++i) {
    const auto start = Clock::now();
    auto result = printing.print_thermal_text("escpos", text, std::nullopt, std::nullopt, std::nullopt);
    if (!result) {
      std::fprintf(stderr, "%s\n", result.error().c_str());
      return 1;
    }
    const fs::path file = job_file(dir, i);
    while (!fs::exists(file)) {
      // The 30 seconds count from before the print call, so time spent inside it uses up part of
      // the limit.
      if (Clock::now() - start > std::chrono::seconds(30)) {
        std::fprintf(stderr, "el trabajo %d no llegó\n", i);
        return 1;
      }
      // The polling step limits the precision: a job can be noticed half a millisecond or more
      // after its file appears.
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  // For an even number of runs this is the upper of the two middle values: with 20 runs, index 10,
  // the 11th smallest.
  std::printf("print_thermal_text 48x60 receipt (%zu bytes) via %s: min %.1f ms, median %.1f ms, max %.1f ms (%d runs)\n",
              text.size() + 10, layer, ms.front(), ms[ms.size() / 2], ms.back(), runs);
  return 0;
}
