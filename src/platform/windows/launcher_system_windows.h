// The launcher's system layer on Windows: loopback probe (Winsock), CreateProcessW with
// CREATE_NO_WINDOW (never waited for), standard streams. Stateless: safe from several
// launcher threads at once.
#pragma once

#include "launcher.h"

namespace qv::platform {

class WindowsLauncherSystem : public launcher::LauncherSystem {
 public:
  bool service_answers() override;
  std::filesystem::path current_dir() override;
  std::filesystem::path executable_dir() override;
  bool exists(const std::filesystem::path& path) override;
  std::expected<long, std::string> spawn(const launcher::SpawnRequest& request) override;
  void write_out(std::string_view line) override;
  void write_err(std::string_view line) override;
};

bool tcp_port_answers(const char* ipv4_host, unsigned short port, int timeout_ms);

}  // namespace qv::platform
