// The Linux launcher layer against a temporary folder tree with a fake service that
// records its working directory and environment.
#include "launcher_system_linux.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

namespace qv::platform {
namespace {

namespace fs = std::filesystem;

// The real layer with a chosen working directory and a closed port.
class TreeSystem : public LinuxLauncherSystem {
 public:
  // Set by each test in place of the real folders; out and err collect the lines that would go to
  // the console.
  fs::path cwd, exe;
  std::vector<std::string> out, err;
  // Reports no running service whatever the test machine has on that port. spawn and exists stay
  // those of the real class.
  bool service_answers() override { return false; }
  fs::path current_dir() override { return cwd; }
  fs::path executable_dir() override { return exe; }
  void write_out(std::string_view line) override { out.emplace_back(line); }
  void write_err(std::string_view line) override { err.emplace_back(line); }
};

// Gives each test its own temporary folder, removed with everything in it afterwards.
class LauncherTree : public testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/qv-launcher-XXXXXX";
    root_ = fs::path(::mkdtemp(pattern));
  }
  void TearDown() override { fs::remove_all(root_); }

  // A fake service entry script that writes what it sees to `record`.
  fs::path make_service(const fs::path& folder, const fs::path& record) {
    fs::create_directories(folder / "dist");
    std::ofstream(folder / "dist" / "main.js")
        << "require('fs').writeFileSync(" << nlohmann::json(record.string()).dump()
        << ", JSON.stringify({cwd: process.cwd(), argv1: process.argv[1], NODE_PATH: process.env.NODE_PATH,"
           " PORT: process.env.PORT === undefined ? null : process.env.PORT}));\n";
    return record;
  }

  // Polls for the record of a separate process, up to 1000 times with 20 ms between tries, about
  // 20 seconds. Gives a null value if it never appears.
  static nlohmann::json wait_for(const fs::path& record) {
    for (int i = 0; i < 1000; ++i) {
      std::ifstream in(record);
      std::stringstream text;
      text << in.rdbuf();
      // With exceptions off, a missing or half-written file yields a discarded value, and the loop
      // tries again.
      auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
      if (!parsed.is_discarded()) return parsed;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return nullptr;
  }

  fs::path root_;
};

TEST_F(LauncherTree, StartsTheFirstCandidateWithItsFolderAndEnvironment) {
  const fs::path work = root_ / "work";
  const fs::path first = work / "apps" / "api";
  const fs::path record = make_service(first, root_ / "first.json");
  // Also present under E/../../../../apps/api: must not be chosen.
  const fs::path exe = root_ / "a" / "b" / "c" / "d";
  fs::create_directories(exe);
  make_service(root_ / "apps" / "api", root_ / "third.json");

  TreeSystem system;
  system.cwd = work;
  system.exe = exe;
  ::setenv("PORT", "9999", 1);
  // The host's PORT is 9999 at this point, so the 3000 expected below proves that the request's
  // value replaces an inherited one.
  launcher::launch_local_service(system, {});
  ::unsetenv("PORT");
  ASSERT_EQ(system.err, std::vector<std::string>{});
  // Stops the test here if a line is missing, because out[1] is read next.
  ASSERT_EQ(system.out.size(), 2u);
  EXPECT_TRUE(system.out[1].starts_with("Servicio API iniciado con éxito. PID: ")) << system.out[1];

  nlohmann::json seen = wait_for(record);
  ASSERT_FALSE(seen.is_null()) << "the service never ran";
  // A process sees its working directory with symbolic links resolved, so the expected path is
  // made canonical too.
  EXPECT_EQ(fs::path(seen["cwd"].get<std::string>()), fs::canonical(first));
  EXPECT_EQ(seen["argv1"], (first / "dist" / "main.js").string());
  EXPECT_EQ(seen["PORT"], "3000");
  // The ".." parts are expected as written, because the value is compared as text and not as a
  // resolved path.
  EXPECT_EQ(seen["NODE_PATH"], (first / "node_modules").string() + ":" + (first / ".." / ".." / "node_modules").string());
  EXPECT_FALSE(fs::exists(root_ / "third.json"));
}

TEST_F(LauncherTree, ShellFallBackRunsTheServiceAndNeverParsesThePath) {
  // A folder name that would run a command if it were spliced into shell text.
  const fs::path folder = root_ / "it's \"$(touch INJECTED)\" & `id`";
  // The record lies outside the oddly named folder, so reading it does not depend on how that name
  // is handled.
  const fs::path record = make_service(folder, root_ / "fallback.json");
  TreeSystem system;
  ::setenv("PORT", "7777", 1);
  // Uses the real spawn, so the request passes through an actual process start and not a mock.
  auto pid = system.spawn(launcher::shell_fallback_request(folder));
  ::unsetenv("PORT");
  ASSERT_TRUE(pid.has_value()) << pid.error();
  nlohmann::json seen = wait_for(record);
  ASSERT_FALSE(seen.is_null()) << "the service never ran";
  EXPECT_EQ(seen["argv1"], (folder / "dist" / "main.js").string());
  EXPECT_EQ(seen["NODE_PATH"], launcher::node_path_for(folder));
  EXPECT_EQ(seen["PORT"], "7777");  // the host's own
  // A command run from the name would create this file in the service's folder or in the test's
  // own, so both are checked.
  EXPECT_FALSE(fs::exists(folder / "INJECTED"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "INJECTED"));
}

// State letter of a process in /proc, or 0 once it is gone for good (also when it goes while its
// entry is being read: the read then fails with "No such process").
char process_state(long pid) {
  try {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    auto close = text.rfind(')');
    // The name in parentheses may itself contain ')', so the last one is used and the state stands
    // two characters later. In "12 (a) b) S 1" the last ')' is at 8 and the state S at 10.
    return close == std::string::npos || close + 2 >= text.size() ? 0 : text[close + 2];
  } catch (const std::ios_base::failure&) {
    return 0;
  }
}

TEST_F(LauncherTree, AServiceThatEndsLeavesNoDefunctEntry) {
  TreeSystem system;
  // "true" ends at once, so nothing but the collecting thread in spawn decides how long its entry
  // stays.
  launcher::SpawnRequest request{"true", {}, root_, {}, false};
  auto pid = system.spawn(request);
  ASSERT_TRUE(pid.has_value()) << pid.error();
  char state = process_state(*pid);
  // An ended but uncollected process still has a state letter, so only 0 ends the loop early. 200
  // tries of 50 ms allow about 10 seconds.
  for (int attempt = 0; attempt < 200 && state != 0; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    state = process_state(*pid);
  }
  EXPECT_EQ(state, 0) << "the ended service is still listed (state " << state << ")";
}

TEST_F(LauncherTree, MissingProgramIsReportedAsNotFound) {
  TreeSystem system;
  launcher::SpawnRequest request{"qv-no-such-program", {}, root_, {}, false};
  // spawn maps ENOENT to this fixed text, so the comparison does not depend on the system's
  // language.
  EXPECT_EQ(system.spawn(request).error(), "program not found");
}

TEST(PortProbe, AnswersOnlyWhenSomethingListens) {
  int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, so the kernel picks a free one, which getsockname reads back.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const unsigned short port = ntohs(address.sin_port);
  // No accept call is needed: the kernel completes the connection for a listening socket.
  EXPECT_TRUE(tcp_port_answers("127.0.0.1", port, 200));
  ::close(listener);
  // With the listener closed the same port refuses, which covers the failure path of the probe.
  EXPECT_FALSE(tcp_port_answers("127.0.0.1", port, 200));
}

}  // namespace
}  // namespace qv::platform
