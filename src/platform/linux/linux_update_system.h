// The updater's system layer on Linux. The platform entry "linux-x86_64" names the new
// executable itself: the hand-over writes it beside the installed one, flushes it, renames it
// over the installed one (atomic), starts it in its own session and asks the host to end.
// Safe to use from one updater thread at a time.
#pragma once

#include <filesystem>
#include <functional>

#include "https_get.h"
#include "launcher_system_linux.h"
#include "updater.h"

namespace qv::platform {

class LinuxUpdateSystem final : public updater::UpdateSystem {
 public:
  // `installed` is the executable that an update replaces; `end_host` is called (from the
  // updater's thread) once the new version runs.
  LinuxUpdateSystem(HttpsOptions options, std::filesystem::path installed, std::function<void()> end_host)
      : options_(std::move(options)), installed_(std::move(installed)), end_host_(std::move(end_host)) {}

  std::expected<std::string, std::string> fetch(const std::string& url, std::size_t limit) override;
  std::expected<std::filesystem::path, std::string> download(const std::string& url, std::size_t limit) override;
  void discard(const std::filesystem::path& package) override;
  std::expected<void, std::string> hand_over(const std::filesystem::path& package,
                                             const updater::PlatformEntry& entry) override;

 private:
  HttpsOptions options_;
  std::filesystem::path installed_;
  std::function<void()> end_host_;
  LinuxLauncherSystem processes_;
};

// The running executable (from /proc/self/exe); empty when unknown.
std::filesystem::path running_executable();

}  // namespace qv::platform
