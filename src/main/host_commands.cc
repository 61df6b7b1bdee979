#include "host_commands.h"

#include "printing_commands.h"

namespace qv::host {

nlohmann::json HostCommands::get_printers() {
  nlohmann::json list = nlohmann::json::array();
  for (const printer::PrinterInfo& info : printer::get_printers()) {
    list.push_back({{"name", info.name}, {"is_default", info.is_default}});
  }
  return list;
}

std::string HostCommands::ensure_backend_running() {
  return launcher::ensure_backend_running(launcher_system_, launcher::development_service_dir());
}

std::expected<std::string, std::string> HostCommands::print_thermal_raw(const std::optional<std::string>& printer_name,
                                                                        const std::vector<std::uint8_t>& bytes,
                                                                        const std::optional<std::string>& doc_name) {
  return printer::print_thermal_raw(printer_name, bytes, doc_name);
}

std::expected<std::string, std::string> HostCommands::print_thermal_text(const std::optional<std::string>& printer_name,
                                                                         const std::string& text,
                                                                         std::optional<bool> cut_paper,
                                                                         std::optional<bool> open_drawer,
                                                                         const std::optional<std::string>& doc_name) {
  return printer::print_thermal_text(printer_name, text, cut_paper, open_drawer, doc_name);
}

std::expected<std::string, std::string> HostCommands::test_thermal_printer(
    const std::optional<std::string>& printer_name, const std::optional<std::string>& ticket_width) {
  return printer::test_thermal_printer(printer_name, ticket_width);
}

}  // namespace qv::host
