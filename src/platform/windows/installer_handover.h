// The update hand-over on Windows: the verified installer is started in passive mode (it shows
// its progress and asks nothing) and not waited for; the host then ends so that the installer
// can replace it. An NSIS installer (.exe) takes "/P"; a Windows Installer package (.msi) runs
// through msiexec with "/passive". No extra arguments. Stateless, safe from any thread.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace qv::platform {

struct InstallerStart {
  std::string program;
  std::vector<std::string> args;
};

// What is run for a downloaded installer.
InstallerStart passive_installer_start(const std::filesystem::path& installer);

// Starts it; the error is a Spanish text.
std::expected<void, std::string> start_installer(const std::filesystem::path& installer);

}  // namespace qv::platform
