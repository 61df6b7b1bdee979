// The printing commands as the command dispatcher calls them. All texts are UTF-8.
// Each call runs to completion on the caller's thread.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "spooler.h"

namespace qv::printer {

// The success text, or the error text that rejects the call.
using PrintOutcome = std::expected<std::string, std::string>;

class PrintingCommands {
 public:
  virtual ~PrintingCommands() = default;
  // Installed printers; never fails (an empty list at worst).
  virtual std::vector<PrinterInfo> get_printers() = 0;
  virtual PrintOutcome print_thermal_raw(const std::optional<std::string>& printer_name,
                                        const std::vector<std::uint8_t>& bytes,
                                        const std::optional<std::string>& doc_name) = 0;
  virtual PrintOutcome print_thermal_text(const std::optional<std::string>& printer_name, const std::string& text,
                                         std::optional<bool> cut_paper, std::optional<bool> open_drawer,
                                         const std::optional<std::string>& doc_name) = 0;
  virtual PrintOutcome test_thermal_printer(const std::optional<std::string>& printer_name,
                                           const std::optional<std::string>& ticket_width) = 0;
};

}  // namespace qv::printer
