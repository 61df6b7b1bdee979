// What the printing commands need from the operating system. The platform layer
// (src/platform/<os>) supplies one; tests build their own from fakes.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "printer_list.h"
#include "winspool_api.h"

namespace qv::printer {

struct PrintingPlatform {
  WinspoolLoader load_winspool;
  // The installed printers as the system lists them, or none when they cannot be had.
  std::function<std::optional<std::vector<PsPrinter>>()> list_printers;
  // The current local date and time as the test ticket prints it.
  std::function<std::string()> test_ticket_date;
  // Row 7 of the test ticket after "Motor:  ".
  std::string engine;
};

// The platform of this build.
const PrintingPlatform& printing_platform();

// The command bodies over a given platform.
std::vector<PrinterInfo> get_printers_on(const PrintingPlatform& platform);
std::expected<std::string, std::string> print_thermal_text_on(const PrintingPlatform& platform,
                                                              const std::optional<std::string>& printer_name,
                                                              const std::string& text,
                                                              std::optional<bool> cut_paper,
                                                              std::optional<bool> open_drawer,
                                                              const std::optional<std::string>& doc_name);
std::expected<std::string, std::string> test_thermal_printer_on(const PrintingPlatform& platform,
                                                                const std::optional<std::string>& printer_name,
                                                                const std::optional<std::string>& ticket_width);

}  // namespace qv::printer
