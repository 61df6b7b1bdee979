/*
 * Runs the two page events: a check that reports a newer release, and an installation that
 * downloads, verifies and hands over its package. Both start by fetching the manifest and
 * comparing its version with the running one. The installation goes on only while each step
 * succeeds; verification must come before the hand-over, and a package that fails either of them
 * is discarded. No state is kept between runs, and results reach the page only through the emit
 * callback.
 */
#include "updater.h"

#include <fstream>
#include <optional>

#include "minisign.h"

namespace qv::updater {
namespace {

using nlohmann::json;

void emit_status(const EmitEvent& emit, std::string_view status) { emit(kStatusEvent, json{{"status", status}}); }

void emit_error(const EmitEvent& emit, const std::string& error) {
  emit(kStatusEvent, json{{"status", "ERROR"}, {"error", error}});
}

// The offered release when it is newer than the running version.
std::expected<std::optional<Release>, std::string> newer_release(UpdateSystem& system,
                                                                 const UpdaterSettings& settings) {
  // The installed version is parsed before the fetch, so a bad setting fails without any network
  // traffic.
  auto current = parse_semantic_version(settings.current_version);
  if (!current) return std::unexpected("La versión instalada " + current.error());
  auto text = system.fetch(settings.endpoint, kManifestLimit);
  if (!text) return std::unexpected("No se pudo obtener el manifiesto de actualización: " + text.error());
  auto release = read_manifest(*text, settings.platform);
  if (!release) return std::unexpected(release.error());
  // An empty optional means success with nothing to offer. It covers older versions as well as
  // equal ones, so "1.0.3+build.9" is not offered to a host at 1.0.3.
  if (compare(release->version, *current) <= 0) return std::optional<Release>();
  return std::optional<Release>(std::move(*release));
}

std::expected<void, std::string> verify_package(const std::filesystem::path& package, const PlatformEntry& entry,
                                                const UpdaterSettings& settings) {
  // Key and signature are parsed first because they are cheap, while the package may be 512 MB and
  // is held in memory whole.
  auto key = parse_public_key(settings.public_key);
  if (!key) return std::unexpected(key.error());
  auto signature = parse_signature(entry.signature);
  if (!signature) return std::unexpected(signature.error());
  auto bytes = read_package(package, kPackageLimit);
  if (!bytes) return std::unexpected(bytes.error());
  const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
  return verify(std::span<const unsigned char>(data, bytes->size()), *signature, *key);
}

}  // namespace

std::expected<std::string, std::string> read_package(const std::filesystem::path& path, std::size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected("No se pudo abrir el paquete descargado");
  std::string bytes;
  char buffer[64 * 1024];
  // The last block is usually short, which makes the read fail although bytes arrived; the count
  // keeps them. A file of 100,000 bytes comes as 65,536 and then 34,464.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    // Checking after each block stops an oversized file at most one buffer past the limit.
    if (bytes.size() > limit) return std::unexpected("El paquete descargado supera el tamaño máximo");
  }
  // Reaching the end also sets the fail state, so only the bad state marks a real read error.
  if (in.bad()) return std::unexpected("No se pudo leer el paquete descargado");
  return bytes;
}

void check_for_update(UpdateSystem& system, const UpdaterSettings& settings, const EmitEvent& emit) {
  auto release = newer_release(system, settings);
  if (!release) return emit_error(emit, release.error());
  if (!*release) return emit_status(emit, "UPTODATE");
  const Release& offered = **release;
  emit(kAvailableEvent, json{{"version", offered.version_text}, {"date", offered.pub_date}, {"body", offered.notes}});
}

void install_update(UpdateSystem& system, const UpdaterSettings& settings, const EmitEvent& emit) {
  emit_status(emit, "PENDING");
  // The manifest is fetched again, so an installation does not depend on an earlier check.
  auto release = newer_release(system, settings);
  if (!release) return emit_error(emit, release.error());
  // Having nothing newer is a normal answer to a check but an error here, because the page asked
  // for an installation.
  if (!*release) return emit_error(emit, "No hay ninguna versión más reciente que instalar");
  const PlatformEntry& entry = (**release).entry;

  auto package = system.download(entry.url, kPackageLimit);
  if (!package) return emit_error(emit, "No se pudo descargar el paquete de actualización: " + package.error());
  if (auto verified = verify_package(*package, entry, settings); !verified) {
    system.discard(*package);
    return emit_error(emit, "Actualización rechazada, no se instaló nada. " + verified.error());
  }
  // This status is sent only once the signature has been verified, not when the download ends.
  emit_status(emit, "DOWNLOADED");
  if (auto handed = system.hand_over(*package, entry); !handed) {
    system.discard(*package);
    return emit_error(emit, "No se pudo instalar la actualización: " + handed.error());
  }
}

bool run_updater_event(std::string_view event, UpdateSystem& system, const UpdaterSettings& settings,
                       const EmitEvent& emit) {
  if (event == kCheckEvent) {
    check_for_update(system, settings, emit);
  } else if (event == kInstallEvent) {
    install_update(system, settings, emit);
  } else {
    // An unknown name emits nothing, so the caller can offer the event to another handler.
    return false;
  }
  return true;
}

}  // namespace qv::updater
