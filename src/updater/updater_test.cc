/*
 * Tests the updater from page event to emitted status, with the network and the installation
 * replaced by a fake. The fixture writes a small package, signs it with the real minisign program
 * and builds manifests around that signature, so verification runs for real. Each test fills the
 * fake's answer table, runs an event by name and compares the collected events. Where the order of
 * steps matters, the fake's call log is checked too.
 */
#include "updater.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "testing/minisign_cli.h"

namespace qv::updater {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kEndpoint = "https://updates.test/update.json";
constexpr const char* kPackageUrl = "https://updates.test/quintavelloro-1.0.4";

// Answers from a table of addresses; downloads become files in a folder of its own.
class FakeUpdateSystem final : public UpdateSystem {
 public:
  explicit FakeUpdateSystem(fs::path folder) : folder_(std::move(folder)) { fs::create_directories(folder_); }

  std::expected<std::string, std::string> fetch(const std::string& url, std::size_t limit) override {
    // The call is logged before the lookup, so failed requests show up in the log as well.
    calls.push_back("fetch " + url);
    auto it = answers.find(url);
    if (it == answers.end()) return std::unexpected("no hay respuesta del servidor");
    // The fake applies the limit itself, as the interface asks, so an oversized manifest fails
    // here before the manifest reader sees it.
    if (it->second.size() > limit) return std::unexpected("respuesta demasiado grande");
    return it->second;
  }
  std::expected<fs::path, std::string> download(const std::string& url, std::size_t limit) override {
    // Going through fetch gives downloads the same answer table, limit and log entry, so a
    // download appears in the log as "fetch" and its address.
    auto body = fetch(url, limit);
    if (!body) return std::unexpected(body.error());
    // The counter gives each download its own file, so a package left behind by one case is not
    // overwritten by the next.
    const fs::path file = folder_ / ("download-" + std::to_string(++downloads_));
    testing::write_text(file, *body);
    return file;
  }
  void discard(const fs::path& package) override {
    calls.push_back("discard");
    fs::remove(package);
  }
  std::expected<void, std::string> hand_over(const fs::path& package, const PlatformEntry&) override {
    // The file's content is logged rather than its path, which lets a test prove that the verified
    // bytes are the ones handed over. It is read before the configured error is returned, so a
    // failed hand-over is logged too.
    calls.push_back("hand_over " + testing::read_text(package));
    if (!hand_over_error.empty()) return std::unexpected(hand_over_error);
    return {};
  }

  std::map<std::string, std::string> answers;
  std::vector<std::string> calls;
  std::string hand_over_error;

 private:
  fs::path folder_;
  int downloads_ = 0;
};

class Updater : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number in the name keeps test processes running at the same time out of each
    // other's folders.
    folder_ = fs::temp_directory_path() / ("qv-updater-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    system_ = std::make_unique<FakeUpdateSystem>(folder_ / "downloads");
    settings_ = {kEndpoint, testing::public_key_setting("test"), "1.0.3", "linux-x86_64"};
    // The package must be on disk before the next line, because minisign signs a file, not a text
    // in memory.
    testing::write_text(folder_ / "package", package_);
    signature_ = testing::sign(folder_ / "package", "test", false);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Only the version and the signature vary; notes, date and address are fixed, and the check test
  // expects exactly these notes and this date.
  std::string manifest(const std::string& version, const std::string& signature) const {
    return json{{"version", version}, {"notes", "Arreglos de impresión"}, {"pub_date", "2026-12-01T10:00:00Z"},
                {"platforms", {{"linux-x86_64", {{"url", kPackageUrl}, {"signature", signature}}}}}}
        .dump();
  }

  std::vector<json> run(std::string_view event) {
    std::vector<json> events;
    // The events are collected in the order of emission. A run blocks until it is done, so the
    // list is complete when the call returns and capturing it by reference is enough.
    EXPECT_TRUE(run_updater_event(event, *system_, settings_, [&](std::string_view name, const json& payload) {
      events.push_back(json{{"event", name}, {"payload", payload}});
    }));
    return events;
  }

  static json status(const char* value) { return json{{"event", "update-status"}, {"payload", {{"status", value}}}}; }
  // A payload without an error yields an empty text, so a wrong event fails the comparison instead
  // of throwing.
  static std::string error_of(const json& event) { return event["payload"].value("error", ""); }

  fs::path folder_;
  std::unique_ptr<FakeUpdateSystem> system_;
  UpdaterSettings settings_;
  std::string package_ = "#!/bin/sh\necho nueva version\n";
  std::string signature_;
};

TEST_F(Updater, CheckOffersOnlyANewerVersion) {
  struct Case { const char* version; bool offered; };
  // The running version is 1.0.3. A build part alone makes nothing newer, "1.0.4-rc.1" is offered
  // although it is a pre-release, and "1.0.3-rc.1" is not, because it precedes the release already
  // installed.
  for (const auto& c : std::vector<Case>{{"1.0.4", true}, {"1.0.3", false}, {"1.0.3+build.9", false},
                                          {"1.0.4-rc.1", true}, {"1.0.3-rc.1", false}, {"1.0.2", false},
                                          {"2.0.0", true}}) {
    system_->answers[kEndpoint] = manifest(c.version, signature_);
    const auto events = run(kCheckEvent);
    ASSERT_EQ(events.size(), 1u) << c.version;
    if (c.offered) {
      EXPECT_EQ(events[0], (json{{"event", "update-available"},
                                 {"payload", {{"version", c.version}, {"date", "2026-12-01T10:00:00Z"},
                                              {"body", "Arreglos de impresión"}}}}))
          << c.version;
    } else {
      EXPECT_EQ(events[0], status("UPTODATE")) << c.version;
    }
  }
}

TEST_F(Updater, CheckFailuresAreErrorStatusWithTheirText) {
  struct Case { const char* name; std::optional<std::string> answer; const char* expected; };
  // The cases fail at different depths: the first and third in the fetch, the others in the
  // manifest reader. A missing answer stands for a server that does not respond.
  const std::vector<Case> cases = {
      {"no answer", std::nullopt, "No se pudo obtener el manifiesto de actualización: no hay respuesta del servidor"},
      {"not JSON", "<html>", "no es JSON válido"},
      {"too big", std::string(kManifestLimit + 1, ' '), "respuesta demasiado grande"},
      {"no platform entry", R"({"version":"1.0.4","platforms":{"windows-x86_64":{"url":"https://x/p","signature":"s"}}})",
       "no tiene paquete para la plataforma linux-x86_64"},
      {"not semantic", R"({"version":"1.0.4.1","url":"https://x/p","signature":"s"})", "no es una versión semántica"},
  };
  for (const auto& c : cases) {
    // Without clearing, the case that has no answer could receive the manifest of an earlier one.
    system_->answers.clear();
    if (c.answer) system_->answers[kEndpoint] = *c.answer;
    const auto events = run(kCheckEvent);
    ASSERT_EQ(events.size(), 1u) << c.name;
    EXPECT_EQ(events[0]["payload"]["status"], "ERROR") << c.name;
    EXPECT_NE(error_of(events[0]).find(c.expected), std::string::npos) << c.name << " -> " << error_of(events[0]);
  }
}

TEST_F(Updater, InstallVerifiesThenHandsOver) {
  system_->answers[kEndpoint] = manifest("1.0.4", signature_);
  system_->answers[kPackageUrl] = package_;
  EXPECT_EQ(run(kInstallEvent), (std::vector<json>{status("PENDING"), status("DOWNLOADED")}));
  // The exact list shows that the manifest is fetched before the package, that the hand-over comes
  // last and that a successful run does not discard the file.
  EXPECT_EQ(system_->calls, (std::vector<std::string>{std::string("fetch ") + kEndpoint,
                                                      std::string("fetch ") + kPackageUrl, "hand_over " + package_}));
}

TEST_F(Updater, InstallRefusesAndDeletesWhatDoesNotVerify) {
  testing::write_text(folder_ / "other", "otro paquete");
  // This signs the right package with the wrong key; the next line does the reverse, so key and
  // content are tested separately.
  const std::string other_key = testing::sign(folder_ / "package", "other", false);
  const std::string other_package = testing::sign(folder_ / "other", "test", false);
  struct Case { const char* name; std::string signature; std::string package; const char* expected; };
  // Each case spoils one thing and leaves the rest valid, so the expected text points at a single
  // cause. The changed byte keeps the package's length, which shows that the content is checked
  // and not just the size.
  const std::vector<Case> cases = {
      {"truncated", signature_, package_.substr(0, 10), "no corresponde al paquete"},
      {"one byte changed", signature_, "#!/bin/sh\necho nueva versioN\n", "no corresponde al paquete"},
      {"signed with another key", other_key, package_, "firmado con otra clave"},
      {"signature of another package", other_package, package_, "no corresponde al paquete"},
      {"signature that is no signature", "abc", package_, "no es una firma minisign válida"},
  };
  for (const auto& c : cases) {
    // The log starts empty for each case, so its last entry belongs to this run.
    system_->calls.clear();
    system_->answers[kEndpoint] = manifest("1.0.4", c.signature);
    system_->answers[kPackageUrl] = c.package;
    const auto events = run(kInstallEvent);
    // Exactly two events also means that "DOWNLOADED" was not sent for a refused package.
    ASSERT_EQ(events.size(), 2u) << c.name;
    EXPECT_EQ(events[0], status("PENDING")) << c.name;
    EXPECT_EQ(events[1]["payload"]["status"], "ERROR") << c.name;
    EXPECT_NE(error_of(events[1]).find("Actualización rechazada, no se instaló nada. "), std::string::npos) << c.name;
    EXPECT_NE(error_of(events[1]).find(c.expected), std::string::npos) << c.name << " -> " << error_of(events[1]);
    // The discard being last shows that no hand-over followed it. Even the unreadable signature
    // gets this far, since signatures are parsed only after the download.
    EXPECT_EQ(system_->calls.back(), "discard") << c.name;
  }
  // The log proves only that discard was called; the empty folder proves that it received the
  // right path each time.
  EXPECT_TRUE(fs::is_empty(folder_ / "downloads"));
}

TEST_F(Updater, InstallStopsAtEachFailingStep) {
  struct Case { const char* name; std::map<std::string, std::string> answers; std::string hand_over_error; const char* expected; };
  // The cases follow the order of the installation, each supplying just enough answers to reach
  // the next step. Only the last one gets past verification.
  const std::vector<Case> cases = {
      {"no manifest", {}, "", "No se pudo obtener el manifiesto"},
      {"nothing newer", {{kEndpoint, manifest("1.0.3", signature_)}}, "", "No hay ninguna versión más reciente"},
      {"no package", {{kEndpoint, manifest("1.0.4", signature_)}}, "", "No se pudo descargar el paquete"},
      {"hand-over fails", {{kEndpoint, manifest("1.0.4", signature_)}, {kPackageUrl, package_}},
       "carpeta sin permiso de escritura", "No se pudo instalar la actualización: carpeta sin permiso de escritura"},
  };
  for (const auto& c : cases) {
    system_->answers = c.answers;
    // This is set for each case, so an error from one case cannot leak into another.
    system_->hand_over_error = c.hand_over_error;
    const auto events = run(kInstallEvent);
    // The count varies: the failing hand-over gives three events, with "DOWNLOADED" in the middle,
    // and the earlier failures give two. Hence only the first and last events are compared.
    ASSERT_GE(events.size(), 2u) << c.name;
    EXPECT_EQ(events.front(), status("PENDING")) << c.name;
    EXPECT_EQ(events.back()["payload"]["status"], "ERROR") << c.name;
    EXPECT_NE(error_of(events.back()).find(c.expected), std::string::npos) << c.name << " -> " << error_of(events.back());
  }
}

TEST_F(Updater, OnlyItsOwnEventsRun) {
  // Names must match exactly, including case, and the updater's own outgoing event names must not
  // start a run.
  for (const char* name : {"update-Check", "check", "", "update-available", "update-status"}) {
    EXPECT_FALSE(run_updater_event(name, *system_, settings_, [](std::string_view, const json&) { FAIL(); })) << name;
  }
  // An ignored event must not touch the network or the installation either.
  EXPECT_TRUE(system_->calls.empty());
}

}  // namespace
}  // namespace qv::updater
