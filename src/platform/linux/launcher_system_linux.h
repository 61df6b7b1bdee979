// The launcher's system layer on Linux: loopback probe, posix_spawn in a new session,
// standard streams. Stateless: safe from several launcher threads at once.
#pragma once

#include "launcher.h"

namespace qv::platform {

class LinuxLauncherSystem : public launcher::LauncherSystem {
 public:
  bool service_answers() override;
  std::filesystem::path current_dir() override;
  std::filesystem::path executable_dir() override;
  bool exists(const std::filesystem::path& path) override;
  std::expected<long, std::string> spawn(const launcher::SpawnRequest& request) override;
  void write_out(std::string_view line) override;
  void write_err(std::string_view line) override;
};

// True when a TCP connection to host:port is accepted within the time-out.
bool tcp_port_answers(const char* ipv4_host, unsigned short port, int timeout_ms);

}  // namespace qv::platform
