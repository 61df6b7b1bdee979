/*
 * Binds the four printing calls to the platform object of the current build and adds nothing else:
 * each fetches printing_platform() and hands the caller's arguments on unchanged. The result or
 * error text comes straight back from the function called, so behaviour is to be changed there,
 * not here.
 */
#include "printing_commands.h"

#include "printing_platform.h"
#include "spooler_job.h"

namespace qv::printer {

std::vector<PrinterInfo> get_printers() { return get_printers_on(printing_platform()); }

std::expected<std::string, std::string> print_thermal_raw(const std::optional<std::string>& printer_name,
                                                          const std::vector<std::uint8_t>& bytes,
                                                          const std::optional<std::string>& doc_name) {
  // Only the loader is handed on here, while the other three calls pass the whole platform, so
  // send_raw_job receives no platform words.
  return send_raw_job(printing_platform().load_winspool, printer_name, bytes, doc_name);
}

std::expected<std::string, std::string> print_thermal_text(const std::optional<std::string>& printer_name,
                                                           const std::string& text,
                                                           std::optional<bool> cut_paper,
                                                           std::optional<bool> open_drawer,
                                                           const std::optional<std::string>& doc_name) {
  return print_thermal_text_on(printing_platform(), printer_name, text, cut_paper, open_drawer, doc_name);
}

std::expected<std::string, std::string> test_thermal_printer(const std::optional<std::string>& printer_name,
                                                             const std::optional<std::string>& ticket_width) {
  return test_thermal_printer_on(printing_platform(), printer_name, ticket_width);
}

}  // namespace qv::printer
