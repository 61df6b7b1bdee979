/*
 * Maps an installer's extension to a passive command, then starts that command as a separate
 * process and returns without waiting.
 */
#include "installer_handover.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "command_line.h"
#include "win_handle.h"

namespace qv::platform {

InstallerStart passive_installer_start(const std::filesystem::path& installer) {
  std::wstring extension = installer.extension().wstring();
  // Lower-cased so that "setup.MSI" also goes through msiexec; whatever is not .msi is run
  // directly.
  std::transform(extension.begin(), extension.end(), extension.begin(), [](wchar_t c) { return std::towlower(c); });
  const std::string path = narrow(installer.wstring());
  if (extension == L".msi") return {"msiexec.exe", {"/i", path, "/passive"}};
  return {path, {"/P"}};
}

std::expected<void, std::string> start_installer(const std::filesystem::path& installer) {
  const InstallerStart start = passive_installer_start(installer);
  // Kept in a non-const string because CreateProcessW may write into the command-line buffer.
  std::wstring command_line = build_command_line(start.program, start.args, false);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return std::unexpected("no se pudo iniciar el instalador (error de Windows " + std::to_string(GetLastError()) + ")");
  }
  // The installer runs on whether or not its handles are held here.
  UniqueHandle thread(process.hThread);
  UniqueHandle child(process.hProcess);
  return {};
}

}  // namespace qv::platform
