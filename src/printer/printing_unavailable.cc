// Stand-in bodies until the spooler layer is built: every print reports plainly that
// printing is not available, and the printer list is empty.
#include "printing_commands.h"

namespace qv::printer {
namespace {
const char* const kUnavailable = "La impresión térmica todavía no está disponible en esta versión.";
}

std::vector<PrinterInfo> get_printers() { return {}; }

std::expected<std::string, std::string> print_thermal_raw(const std::optional<std::string>&,
                                                          const std::vector<std::uint8_t>&,
                                                          const std::optional<std::string>&) {
  return std::unexpected(kUnavailable);
}

std::expected<std::string, std::string> print_thermal_text(const std::optional<std::string>&, const std::string&,
                                                           std::optional<bool>, std::optional<bool>,
                                                           const std::optional<std::string>&) {
  return std::unexpected(kUnavailable);
}

std::expected<std::string, std::string> test_thermal_printer(const std::optional<std::string>&,
                                                             const std::optional<std::string>&) {
  return std::unexpected(kUnavailable);
}

}  // namespace qv::printer
