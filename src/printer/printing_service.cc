#include "printing_platform.h"

#include "escpos.h"
#include "spooler_job.h"
#include "test_ticket.h"

namespace qv::printer {

std::vector<PrinterInfo> get_printers_on(const PrintingPlatform& platform) {
  std::optional<std::vector<PsPrinter>> listed;
  if (platform.list_printers) listed = platform.list_printers();
  return printers_or_default(listed, platform.load_winspool);
}

std::expected<std::string, std::string> print_thermal_text_on(const PrintingPlatform& platform,
                                                              const std::optional<std::string>& printer_name,
                                                              const std::string& text,
                                                              std::optional<bool> cut_paper,
                                                              std::optional<bool> open_drawer,
                                                              const std::optional<std::string>& doc_name) {
  return send_raw_job(platform.load_winspool, printer_name, frame_text_ticket(text, cut_paper, open_drawer),
                      doc_name);
}

std::expected<std::string, std::string> test_thermal_printer_on(const PrintingPlatform& platform,
                                                                const std::optional<std::string>& printer_name,
                                                                const std::optional<std::string>& ticket_width) {
  const std::string date = platform.test_ticket_date ? platform.test_ticket_date() : kTestTicketFallbackDate;
  return print_thermal_text_on(platform, printer_name, build_test_ticket(ticket_width, date, platform.engine), true,
                               false, std::string(kTestTicketDocName));
}

}  // namespace qv::printer
