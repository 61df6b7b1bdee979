// The host's printing commands, as the command dispatcher calls them.
// All texts are UTF-8. Each call runs to completion on the caller's thread.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace qv::printer {

struct PrinterInfo {
  std::string name;
  bool is_default = false;
};

// Installed printers; never fails (an empty list at worst).
std::vector<PrinterInfo> get_printers();

// Each returns the success text, or the error text that rejects the call.
std::expected<std::string, std::string> print_thermal_raw(const std::optional<std::string>& printer_name,
                                                          const std::vector<std::uint8_t>& bytes,
                                                          const std::optional<std::string>& doc_name);

std::expected<std::string, std::string> print_thermal_text(const std::optional<std::string>& printer_name,
                                                           const std::string& text,
                                                           std::optional<bool> cut_paper,
                                                           std::optional<bool> open_drawer,
                                                           const std::optional<std::string>& doc_name);

std::expected<std::string, std::string> test_thermal_printer(const std::optional<std::string>& printer_name,
                                                             const std::optional<std::string>& ticket_width);

}  // namespace qv::printer
