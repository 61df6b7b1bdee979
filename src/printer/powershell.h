// What the host asks PowerShell, and how its captured output is read. Pure functions;
// running the program is the platform layer's job.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "printer_list.h"

namespace qv::printer {

struct ProcessOutput {
  int exit_code = 0;
  std::string stdout_bytes;
};

inline constexpr const char* kPowerShell = "powershell";
inline constexpr std::array<const char*, 5> kPrinterListArgs = {
    "-NoProfile", "-ExecutionPolicy", "Bypass", "-Command",
    "@(Get-CimInstance Win32_Printer | Select-Object Name, Default) | ConvertTo-Json -Compress"};
inline constexpr std::array<const char*, 3> kDateArgs = {"-NoProfile", "-Command",
                                                         "Get-Date -Format 'dd/MM/yyyy HH:mm:ss'"};

// `run` is none when the program could not be started. None means "use the fall-back".
std::optional<std::vector<PsPrinter>> printers_from_powershell(const std::optional<ProcessOutput>& run);
std::string date_from_powershell(const std::optional<ProcessOutput>& run);

}  // namespace qv::printer
