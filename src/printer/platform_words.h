// The words of the host's texts that name the platform it runs on, for each platform: the only
// place where they are written. The printing commands are handed theirs; the rest of the host
// takes those of the platform it is built for (kBuildPlatformWords).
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
  // The command interpreter the local-service launcher falls back on.
  std::string_view shell;
};

inline constexpr PlatformWords kWindowsWords{
    .print_subsystem = "de Windows (winspool.drv)",
    .default_printer_home = "Windows",
    .engine = "WebView2 + WinSpool Windows API",
    .spooler = "winspool",
    .shell = "cmd.exe",
};

inline constexpr PlatformWords kLinuxWords{
    .print_subsystem = "de Linux (CUPS)",
    .default_printer_home = "CUPS",
    .engine = "WebKitGTK + CUPS",
    .spooler = "CUPS",
    .shell = "/bin/sh",
};

#ifdef _WIN32
inline constexpr const PlatformWords& kBuildPlatformWords = kWindowsWords;
#else
inline constexpr const PlatformWords& kBuildPlatformWords = kLinuxWords;
#endif

}  // namespace qv::printer
