// The printing commands over one platform: the printer choice, the failure texts, the
// ESC/POS framing, the test ticket and the printer list's fall-back to the default printer.
#pragma once

#include "printing_commands.h"
#include "printing_platform.h"

namespace qv::printer {

inline constexpr const char* kDefaultDocName = "QUINTAVELLORO Ticket";

class PrintingService final : public PrintingCommands {
 public:
  // `platform` must outlive the service.
  explicit PrintingService(const PrintingPlatform& platform) : platform_(platform) {}

  // The listed printers when the system lists any, otherwise the default printer alone, or nothing.
  std::vector<PrinterInfo> get_printers() override;
  // Binds the spooler, chooses the printer (a blank name means the default one) and sends the
  // bytes as one RAW job; a failure's text carries the spooler's own reason after it.
  PrintOutcome print_thermal_raw(const std::optional<std::string>& printer_name, const std::vector<std::uint8_t>& bytes,
                                 const std::optional<std::string>& doc_name) override;
  // Frames the text as an ESC/POS ticket and prints it as above.
  PrintOutcome print_thermal_text(const std::optional<std::string>& printer_name, const std::string& text,
                                  std::optional<bool> cut_paper, std::optional<bool> open_drawer,
                                  const std::optional<std::string>& doc_name) override;
  // Lays out the test ticket with the platform's date and prints it, cut and without the drawer kick.
  PrintOutcome test_thermal_printer(const std::optional<std::string>& printer_name,
                                    const std::optional<std::string>& ticket_width) override;

 private:
  const PrintingPlatform& platform_;
};

}  // namespace qv::printer
