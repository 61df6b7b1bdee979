// The real bodies of the host commands: the printing functions and the launcher.
#pragma once

#include "dispatcher.h"
#include "launcher.h"

namespace qv::host {

class HostCommands final : public CommandBodies {
 public:
  explicit HostCommands(launcher::LauncherSystem& launcher_system) : launcher_system_(launcher_system) {}

  nlohmann::json get_printers() override;
  std::string ensure_backend_running() override;
  std::expected<std::string, std::string> print_thermal_raw(const std::optional<std::string>& printer_name,
                                                            const std::vector<std::uint8_t>& bytes,
                                                            const std::optional<std::string>& doc_name) override;
  std::expected<std::string, std::string> print_thermal_text(const std::optional<std::string>& printer_name,
                                                             const std::string& text, std::optional<bool> cut_paper,
                                                             std::optional<bool> open_drawer,
                                                             const std::optional<std::string>& doc_name) override;
  std::expected<std::string, std::string> test_thermal_printer(const std::optional<std::string>& printer_name,
                                                               const std::optional<std::string>& ticket_width) override;

 private:
  launcher::LauncherSystem& launcher_system_;
};

}  // namespace qv::host
