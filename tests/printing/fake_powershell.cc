// A stand-in for powershell.exe in the Windows printing check (cups_printing_test.cc): it
// answers the two commands that the host runs, each argument exactly as the host must pass
// it, and fails on any other command line.
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::vector<std::string> printer_list = {
      "-NoProfile", "-ExecutionPolicy", "Bypass", "-Command",
      "[Console]::OutputEncoding=[System.Text.Encoding]::UTF8; "
      "@(Get-CimInstance Win32_Printer | Select-Object Name, Default) | ConvertTo-Json -Compress"};
  const std::vector<std::string> date = {"-NoProfile", "-Command", "Get-Date -Format 'dd/MM/yyyy HH:mm:ss'"};
  if (args == printer_list) {
    // An invalid UTF-8 byte in a name and white space around the array, as a real console may give.
    std::fputs("\n[{\"Name\":\"Caja \xFF\",\"Default\":true,\"PortName\":\"USB001\"},[\"A4\",null]]\n", stdout);
    return 0;
  }
  if (args == date) {
    std::fputs("20/10/2026 09:05:00\n", stdout);
    return 0;
  }
  std::fputs("orden inesperada\n", stderr);
  return 1;
}
