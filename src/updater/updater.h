// The host's self-updater, driven only by the page's events:
//   "update-check"   -> "update-available" {version, date, body}
//                       or "update-status" {status: "UPTODATE"} / {status: "ERROR", error}
//   "update-install" -> "update-status" {status: "PENDING"}, then {status: "DOWNLOADED"} and the
//                       hand-over to the new version (the host then ends), or {status: "ERROR", error}
// Written once against the small UpdateSystem interface (network and installation); each
// platform supplies the real one, the tests a fake. Each run is independent and blocking:
// the platform runs it off the window's thread and delivers the events back to it.
#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "update_manifest.h"

namespace qv::updater {

inline constexpr std::string_view kCheckEvent = "update-check";
inline constexpr std::string_view kInstallEvent = "update-install";
inline constexpr std::string_view kAvailableEvent = "update-available";
inline constexpr std::string_view kStatusEvent = "update-status";

// The largest package the updater downloads.
inline constexpr std::size_t kPackageLimit = 512ull * 1024 * 1024;

class UpdateSystem {
 public:
  virtual ~UpdateSystem() = default;
  // The body of an HTTPS GET, at most `limit` bytes; the error is a Spanish text.
  virtual std::expected<std::string, std::string> fetch(const std::string& url, std::size_t limit) = 0;
  // Downloads into a new private temporary file and returns its path.
  virtual std::expected<std::filesystem::path, std::string> download(const std::string& url, std::size_t limit) = 0;
  // Deletes a downloaded file (and its private folder).
  virtual void discard(const std::filesystem::path& package) = 0;
  // Installs the verified package and starts it; on success the host is ending.
  virtual std::expected<void, std::string> hand_over(const std::filesystem::path& package,
                                                     const PlatformEntry& entry) = 0;
};

struct UpdaterSettings {
  std::string endpoint;         // https://.../update.json
  std::string public_key;       // minisign public key (see parse_public_key)
  std::string current_version;  // the host's package version
  std::string platform;         // the manifest's platform entry of this build
};

using EmitEvent = std::function<void(std::string_view event, const nlohmann::json& payload)>;

void check_for_update(UpdateSystem& system, const UpdaterSettings& settings, const EmitEvent& emit);
void install_update(UpdateSystem& system, const UpdaterSettings& settings, const EmitEvent& emit);

// Runs the page's event by name; false for a name that is no updater event.
bool run_updater_event(std::string_view event, UpdateSystem& system, const UpdaterSettings& settings,
                       const EmitEvent& emit);

// Reads a whole downloaded file (at most `limit` bytes).
std::expected<std::string, std::string> read_package(const std::filesystem::path& path, std::size_t limit);

}  // namespace qv::updater
