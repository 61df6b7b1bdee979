// What the host asks PowerShell, and how its captured output is read: the printer list and
// the test ticket's date. Pure functions over the output's bytes; running the program is
// powershell_runner's job.
#pragma once

#include <array>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spooler.h"

namespace qv::platform {

struct ProcessOutput {
  int exit_code = 0;
  std::string stdout_bytes;
};

inline constexpr const char* kPowerShell = "powershell";
// The list is written as UTF-8 whatever the console's code page: otherwise Windows PowerShell
// writes it in that code page (CP850 on a Spanish system) and a name such as "Térmica" arrives
// spoilt, which the spooler then cannot open.
inline constexpr std::array<const char*, 5> kPrinterListArgs = {
    "-NoProfile", "-ExecutionPolicy", "Bypass", "-Command",
    "[Console]::OutputEncoding=[System.Text.Encoding]::UTF8; "
    "@(Get-CimInstance Win32_Printer | Select-Object Name, Default) | ConvertTo-Json -Compress"};
inline constexpr std::array<const char*, 3> kDateArgs = {"-NoProfile", "-Command",
                                                         "Get-Date -Format 'dd/MM/yyyy HH:mm:ss'"};

// One element of PowerShell's printer list.
struct PsPrinter {
  std::string name;
  std::optional<bool> is_default;
};

// One JSON array of printers (objects with "Name"/"name" and "Default"/"default", or
// [name, default] pairs); any departure is an error and no partial list is given.
std::expected<std::vector<PsPrinter>, std::string> read_printer_list_json(std::string_view json);

// Element by element: the name unchanged, a missing default as false.
std::vector<printer::PrinterInfo> map_printer_list(const std::vector<PsPrinter>& printers);

// The printers of a run of the list command; none (use the fall-back) when it could not be
// started (`run` none), failed, printed nothing or printed what the reader refuses.
std::optional<std::vector<printer::PrinterInfo>> printers_from_powershell(const std::optional<ProcessOutput>& run);

// The date text of a run of the date command; the fixed fall-back when it could not be started.
std::string date_from_powershell(const std::optional<ProcessOutput>& run);

}  // namespace qv::platform
