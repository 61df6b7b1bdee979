// The Windows launcher layer: command-line quoting, and real processes under Windows
// (or wine) started in a temporary folder tree.
#include "launcher_system_windows.h"

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
// clang-format on

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "command_line.h"

namespace qv::platform {
namespace {

namespace fs = std::filesystem;

// Backslashes are doubled only before a quote: two backslashes and a quote become five backslashes
// and the quote. A trailing backslash is doubled once the argument is quoted, or it would escape
// the closing quote. An empty argument needs its pair of quotes to be passed at all.
TEST(CommandLine, QuotesOnlyWhatNeedsIt) {
  struct Case {
    const char* argument;
    const wchar_t* quoted;
  } cases[] = {
      {"plain", L"plain"},
      {"", L"\"\""},
      {"C:\\Program Files\\app\\main.js", L"\"C:\\Program Files\\app\\main.js\""},
      {"say \"hi\"", L"\"say \\\"hi\\\"\""},
      {"C:\\dir with space\\", L"\"C:\\dir with space\\\\\""},
      {"a\\\\\"b", L"\"a\\\\\\\\\\\"b\""},
      {"no\\quote\\needed", L"no\\quote\\needed"},
      {"Configuración", L"Configuración"},
  };
  for (const Case& c : cases) EXPECT_EQ(build_command_line(c.argument, {}, false), c.quoted) << c.argument;
}

TEST(CommandLine, ShellFallBackKeepsThePathOutOfTheCommandText) {
  const fs::path folder = L"C:\\work & co\\apps\\api";
  launcher::SpawnRequest request = launcher::shell_fallback_request(folder);
  // The "&" in the folder would split a cmd command, so the text holds only the variable's name.
  // /S strips the outer quotes and leaves the inner pair around the path.
  EXPECT_EQ(build_command_line(request.program, request.args, request.verbatim_command_line),
            L"cmd /D /V:OFF /S /C \"node \"%QV_SERVICE_ENTRY%\"\"");
  EXPECT_EQ(request.working_dir, folder);
  EXPECT_EQ(request.env, (std::vector<std::pair<std::string, std::string>>{
                             {"NODE_PATH", "C:\\work & co\\apps\\api\\node_modules;C:\\work & co\\apps\\api\\..\\..\\node_modules"},
                             {"QV_SERVICE_ENTRY", "C:\\work & co\\apps\\api\\dist\\main.js"}}));
}

class WindowsTree : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    root_ = fs::temp_directory_path() / ("qv-launcher-" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    // A child still using the folder can block its removal, which should not fail the test.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  static std::string wait_for(const fs::path& file) {
    // Waits up to 500 x 20 ms = 10 s. END is the last line written, so a half-written file is not
    // returned; a timeout gives an empty string.
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(file);
      std::stringstream text;
      text << in.rdbuf();
      if (!text.str().empty() && text.str().find("END") != std::string::npos) return text.str();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
  }
  fs::path root_;
};

TEST_F(WindowsTree, ShellFallBackRunsNodeOnTheEntryScriptWithNodePath) {
  // A stand-in `node` in the service folder records what the command interpreter passed it.
  const fs::path folder = root_ / "work & co" / "apps" / "api";
  fs::create_directories(folder / "dist");
  // %~1 drops the argument's quotes, and echo puts new ones around it so that cmd does not act on
  // the "&".
  std::ofstream(folder / "node.bat") << "@echo off\r\n"
                                     << "echo \"ARG=%~1\"> seen.txt\r\n"
                                     << "echo \"NODE_PATH=%NODE_PATH%\">> seen.txt\r\n"
                                     << "echo END>> seen.txt\r\n";
  WindowsLauncherSystem system;
  // The interpreter finds node.bat because it searches its working folder, set here to `folder`,
  // ahead of PATH.
  auto pid = system.spawn(launcher::shell_fallback_request(folder));
  ASSERT_TRUE(pid.has_value()) << pid.error();
  EXPECT_GT(*pid, 0);
  const std::string seen = wait_for(folder / "seen.txt");
  EXPECT_NE(seen.find("\"ARG=" + launcher::path_text(folder / "dist" / "main.js") + "\""), std::string::npos) << seen;
  EXPECT_NE(seen.find("\"NODE_PATH=" + launcher::node_path_for(folder) + "\""), std::string::npos) << seen;
}

TEST_F(WindowsTree, MissingProgramIsReportedAsNotFound) {
  WindowsLauncherSystem system;
  launcher::SpawnRequest request{"qv-no-such-program", {}, root_, {}, false};
  EXPECT_EQ(system.spawn(request).error(), "program not found");
}

TEST(PortProbe, AnswersOnlyWhenSomethingListens) {
  // The test opens its own socket before the probe runs, so it needs its own start; Winsock counts
  // repeated starts.
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is left at zero, so the system picks a free one, which getsockname then reads back.
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  int length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const unsigned short port = ntohs(address.sin_port);
  // The backlog completes the connection, so no accept is needed.
  EXPECT_TRUE(tcp_port_answers("127.0.0.1", port, 200));
  closesocket(listener);
  // With the listener closed, a refusal and a timeout both give false.
  EXPECT_FALSE(tcp_port_answers("127.0.0.1", port, 200));
}

}  // namespace
}  // namespace qv::platform
