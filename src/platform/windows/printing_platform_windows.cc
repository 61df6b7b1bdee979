// The printing platform on Windows: the spooler bound from winspool.drv, PowerShell for the
// printer list and the test ticket's date.
#include "powershell_output.h"
#include "powershell_runner.h"
#include "printing_platform.h"
#include "winspool_binding.h"

namespace qv::printer {
namespace {

template <std::size_t N>
std::vector<std::string> to_args(const std::array<const char*, N>& args) {
  return std::vector<std::string>(args.begin(), args.end());
}

}  // namespace

const PrintingPlatform& printing_platform() {
  using namespace platform;
  static const PrintingPlatform windows{
      .load_spooler = [] { return load_winspool(); },
      .list_printers = [] { return printers_from_powershell(run_captured(kPowerShell, to_args(kPrinterListArgs))); },
      .test_ticket_date = [] { return date_from_powershell(run_captured(kPowerShell, to_args(kDateArgs))); },
      .words = kWindowsWords,
  };
  return windows;
}

}  // namespace qv::printer
