/*
 * Runs the launcher against an in-memory system that records probes, start requests and printed
 * lines, so no real process or port is involved. A test first sets the fake's plain fields, then
 * calls the launcher and compares the recorded lists, order included. Direct calls to
 * launch_local_service finish on the test's own thread; the last test expects a background
 * launcher, so it waits and takes the lock before reading.
 */
#include "launcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

namespace qv::launcher {
namespace {

namespace fs = std::filesystem;

// The mutex guards the recorded lists, which a launcher thread may append to; the fields above it
// are set before the launcher is called and stay unchanged afterwards.
class FakeSystem : public LauncherSystem {
 public:
  bool port_open = false;
  fs::path cwd = fs::path("W");
  fs::path exe = fs::path("E");
  std::set<fs::path> files;
  bool node_fails = false;

  std::mutex mutex;
  std::vector<fs::path> probed;
  std::vector<SpawnRequest> spawned;
  std::vector<std::string> out, err;
  // Raised by write_err alone, so a run that prints no error leaves it at 0.
  std::atomic<int> finished_runs{0};

  bool service_answers() override { return port_open; }
  fs::path current_dir() override { return cwd; }
  fs::path executable_dir() override { return exe; }
  bool exists(const fs::path& path) override {
    std::lock_guard lock(mutex);
    probed.push_back(path);
    // Paths match by their spelling, element by element, so an entry must be built with the same
    // ".." parts as the candidate.
    return files.contains(path);
  }
  std::expected<long, std::string> spawn(const SpawnRequest& request) override {
    std::lock_guard lock(mutex);
    spawned.push_back(request);
    // The request is recorded before the failure is returned, so a failed node start still counts
    // in spawned.
    if (node_fails && request.program == "node") return std::unexpected(std::string("program not found"));
    return 4242;
  }
  void write_out(std::string_view line) override {
    std::lock_guard lock(mutex);
    out.emplace_back(line);
  }
  void write_err(std::string_view line) override {
    std::lock_guard lock(mutex);
    err.emplace_back(line);
    ++finished_runs;
  }
};

fs::path entry(const fs::path& folder) { return folder / "dist" / "main.js"; }

const fs::path kW = fs::path("W");
const fs::path kE = fs::path("E");
const fs::path kDev = fs::path("/srv/api");

// The ".." parts must survive: W/../../apps/api is expected as it stands, and its shortened form
// ../apps/api would not compare equal.
TEST(Launcher, CandidatesInOrderWithoutNormalising) {
  EXPECT_EQ(candidate_folders(kW, kE, kDev),
            (std::vector<fs::path>{kW / "apps" / "api", kW / ".." / ".." / "apps" / "api",
                                   kE / ".." / ".." / ".." / ".." / "apps" / "api", kDev}));
  // Unknown folders give relative candidates; no development folder, no fourth candidate.
  EXPECT_EQ(candidate_folders({}, {}, {}),
            (std::vector<fs::path>{fs::path("apps") / "api", fs::path("..") / ".." / "apps" / "api",
                                   fs::path("..") / ".." / ".." / ".." / "apps" / "api"}));
}

TEST(Launcher, PortOpenStartsNothing) {
  FakeSystem system;
  system.port_open = true;
  // The first candidate would be found, so an empty probe list shows that the open port ended the
  // run before the search.
  system.files = {entry(kW / "apps" / "api")};
  launch_local_service(system, kDev);
  EXPECT_EQ(system.out, std::vector<std::string>{std::string(kServiceActiveLine)});
  EXPECT_TRUE(system.probed.empty());
  EXPECT_TRUE(system.spawned.empty());
  EXPECT_EQ(ensure_backend_running(system, kDev), kBackendActive);
}

TEST(Launcher, NoEntryScriptWarnsOnStandardErrorAndStartsNothing) {
  FakeSystem system;
  launch_local_service(system, kDev);
  EXPECT_EQ(system.out, std::vector<std::string>{std::string(kStartingLine)});
  EXPECT_EQ(system.err, std::vector<std::string>{std::string(kNotFoundWarning)});
  std::vector<fs::path> expected;
  for (const fs::path& folder : candidate_folders(kW, kE, kDev)) expected.push_back(entry(folder));
  EXPECT_EQ(system.probed, expected);
  EXPECT_TRUE(system.spawned.empty());
}

TEST(Launcher, FirstCandidateWinsAndLaterOnesAreNotTested) {
  FakeSystem system;
  const fs::path first = kW / "apps" / "api";
  // The third candidate exists too; a search that went on after the first hit would record more
  // than one probe.
  system.files = {entry(first), entry(kE / ".." / ".." / ".." / ".." / "apps" / "api")};
  launch_local_service(system, kDev);
  EXPECT_EQ(system.probed, std::vector<fs::path>{entry(first)});
  ASSERT_EQ(system.spawned.size(), 1u);
  const SpawnRequest& request = system.spawned[0];
  EXPECT_EQ(request.program, "node");
  EXPECT_EQ(request.args, std::vector<std::string>{path_text(entry(first))});
  EXPECT_EQ(request.working_dir, first);
  EXPECT_EQ(request.env, (std::vector<std::pair<std::string, std::string>>{
                             {"NODE_PATH", node_path_for(first)}, {"PORT", "3000"}}));
  EXPECT_EQ(system.out.back(), "Servicio API iniciado con éxito. PID: 4242");
}

TEST(Launcher, NodeThatCannotStartFallsBackToTheShellWithoutSplicingPaths) {
  FakeSystem system;
  system.node_fails = true;
  // Only the fourth candidate exists, so the folder is reached after three misses.
  system.files = {entry(kDev)};
  launch_local_service(system, kDev);
#ifdef _WIN32
  const std::string fallback_line = "Fallo al ejecutar node directamente: program not found. Intentando con cmd.exe...";
#else
  const std::string fallback_line = "Fallo al ejecutar node directamente: program not found. Intentando con /bin/sh...";
#endif
  EXPECT_EQ(system.err, std::vector<std::string>{fallback_line});
  ASSERT_EQ(system.spawned.size(), 2u);
  const SpawnRequest& fallback = system.spawned[1];
  EXPECT_EQ(fallback.working_dir, kDev);
  // The folder's text may not appear in the shell's arguments, where special characters in a path
  // could be parsed as commands; it travels in NODE_PATH instead.
  for (const std::string& arg : fallback.args) EXPECT_EQ(arg.find(kDev.string()), std::string::npos) << arg;
  bool has_node_path = false, has_port = false;
  for (const auto& [name, value] : fallback.env) {
    has_node_path |= name == "NODE_PATH" && value == node_path_for(kDev);
    has_port |= name == "PORT";
  }
  EXPECT_TRUE(has_node_path);
  EXPECT_FALSE(has_port);
}

TEST(Launcher, NodePathListsTheServiceModulesFirst) {
#ifdef _WIN32
  EXPECT_EQ(node_path_for(fs::path("C:\\w\\apps\\api")),
            "C:\\w\\apps\\api\\node_modules;C:\\w\\apps\\api\\..\\..\\node_modules");
#else
  // The ../.. part leads from /w/apps/api up to /w, so the shared /w/node_modules is searched
  // second.
  EXPECT_EQ(node_path_for(fs::path("/w/apps/api")), "/w/apps/api/node_modules:/w/apps/api/../../node_modules");
#endif
}

TEST(Launcher, EnsureBackendRunningAnswersAtOnceAndLaunchesInTheBackground) {
  FakeSystem system;  // port closed, nothing to find: the launcher ends with its warning
  EXPECT_EQ(ensure_backend_running(system, kDev), kBackendStarting);
  // Polls for at most 500 × 10 ms, about 5 seconds; the fake must outlive the launcher thread that
  // uses it.
  for (int i = 0; i < 500 && system.finished_runs.load() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // write_err raises the counter while holding the mutex, so taking it here waits until that call
  // has let go.
  std::lock_guard lock(system.mutex);
  EXPECT_EQ(system.err, std::vector<std::string>{std::string(kNotFoundWarning)});
}

}  // namespace
}  // namespace qv::launcher
