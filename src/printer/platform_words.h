// The words of the host's printing texts that name the platform it runs on, for each
// platform: the only place where they are written.
#pragma once

#include <string_view>

namespace qv::printer {

struct PlatformWords {
  // The print subsystem in the error of a spooler that cannot be bound.
  std::string_view print_subsystem;
  // Where the default printer is kept, at the end of the no-printer error.
  std::string_view default_printer_home;
  // What the test ticket's "Motor:" row names.
  std::string_view engine;
  // Names the spooler in front of its own reason for a failure.
  std::string_view spooler;
};

inline constexpr PlatformWords kWindowsWords{
    .print_subsystem = "de Windows (winspool.drv)",
    .default_printer_home = "Windows",
    .engine = "WebView2 + WinSpool Windows API",
    .spooler = "winspool",
};

inline constexpr PlatformWords kLinuxWords{
    .print_subsystem = "de Linux (CUPS)",
    .default_printer_home = "CUPS",
    .engine = "WebKitGTK + CUPS",
    .spooler = "CUPS",
};

}  // namespace qv::printer
