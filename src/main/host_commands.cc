/*
 * Connects the commands to the launcher and this build's printing platform; the launcher system is
 * borrowed and must outlive them.
 */
#include "host_commands.h"

namespace qv::host {

HostCommands::HostCommands(launcher::LauncherSystem& launcher_system)
    : launcher_system_(launcher_system), printing_(printer::printing_platform()) {}

std::string HostCommands::ensure_backend_running() {
  return launcher::ensure_backend_running(launcher_system_, launcher::development_service_dir());
}

}  // namespace qv::host
