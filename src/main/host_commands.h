// The real bodies of the host commands: the printing commands on this build's platform
// and the launcher.
#pragma once

#include "dispatcher.h"
#include "launcher.h"
#include "printing_service.h"

namespace qv::host {

class HostCommands final : public CommandBodies {
 public:
  explicit HostCommands(launcher::LauncherSystem& launcher_system);

  printer::PrintingCommands& printing() override { return printing_; }
  std::string ensure_backend_running() override;

 private:
  launcher::LauncherSystem& launcher_system_;
  printer::PrintingService printing_;
};

}  // namespace qv::host
