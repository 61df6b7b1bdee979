/*
 * Turns the manifest's JSON text into a checked release for one platform, or into a Spanish error
 * text. The size is checked first, then the JSON is parsed under a depth limit, the version and
 * optional texts are read, and last the package entry is taken from the platform table or from the
 * top level. The first failure ends the reading, so a caller gets either a complete release or one
 * error, never a partly filled result.
 */
#include "update_manifest.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

namespace qv::updater {
namespace {

using nlohmann::json;

constexpr int kMaxDepth = 16;
const std::string kUnreadable = "El manifiesto de actualización no se pudo leer: ";

// A member that must be a text when present; null counts as absent.
std::expected<std::string, std::string> optional_text(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::string();
  if (!it->is_string()) return std::unexpected(kUnreadable + "«" + key + "» no es un texto");
  return it->get<std::string>();
}

std::expected<PlatformEntry, std::string> read_entry(const json& entry, std::string_view platform) {
  const std::string missing = "El manifiesto de actualización no tiene paquete para la plataforma " +
                              std::string(platform);
  // The caller passes a null value when the platform is not listed, so that case ends here with
  // the same message as an entry of the wrong type.
  if (!entry.is_object()) return std::unexpected(missing);
  const auto url = entry.find("url");
  const auto signature = entry.find("signature");
  if (url == entry.end() || signature == entry.end()) return std::unexpected(missing);
  if (!url->is_string()) return std::unexpected(kUnreadable + "«url» no es un texto");
  if (!signature->is_string()) return std::unexpected(kUnreadable + "«signature» no es un texto");
  PlatformEntry result{url->get<std::string>(), signature->get<std::string>(), false};
  if (const auto elevated = entry.find("with_elevated_task"); elevated != entry.end() && !elevated->is_null()) {
    if (!elevated->is_boolean()) return std::unexpected(kUnreadable + "«with_elevated_task» no es verdadero o falso");
    result.with_elevated_task = elevated->get<bool>();
  }
  if (!is_https_url(result.url)) {
    return std::unexpected("La dirección del paquete de actualización no es HTTPS: " + result.url.substr(0, 200));
  }
  if (result.signature.empty()) return std::unexpected("El manifiesto de actualización trae una firma vacía");
  return result;
}

}  // namespace

bool is_https_url(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  // This refuses the bare scheme and also guarantees enough characters for the prefix comparison
  // and for reading the first host character below.
  if (url.size() <= kScheme.size()) return false;
  const bool scheme = std::equal(kScheme.begin(), kScheme.end(), url.begin(), [](char a, char b) {
    // Only the address is lowercased, since the scheme constant already is. The cast matters
    // because tolower is undefined for negative char values.
    return a == std::tolower(static_cast<unsigned char>(b));
  });
  if (!scheme) return false;
  const char host_start = url[kScheme.size()];
  if (host_start == '/' || host_start == '?' || host_start == '#') return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    // Spaces and control characters are refused anywhere in the address; the cast keeps bytes from
    // 0x80 up from counting as negative and being refused too.
    return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f;
  });
}

std::expected<Release, std::string> read_manifest(std::string_view json_text, std::string_view platform) {
  if (json_text.size() > kManifestLimit) {
    return std::unexpected("El manifiesto de actualización supera el tamaño máximo de 1 MB");
  }
  bool too_deep = false;
  json::parser_callback_t limit = [&too_deep](int depth, json::parse_event_t, json&) {
    // The flag stays set once raised, so the callback rejects everything that follows and the
    // reason survives the parse.
    if (depth > kMaxDepth) too_deep = true;
    return !too_deep;
  };
  json manifest;
  try {
    manifest = json::parse(json_text.begin(), json_text.end(), limit, /*allow_exceptions=*/false);
  } catch (const std::exception&) {
    // An exception is folded into the same discarded state that a syntax error yields, so one
    // check below covers both.
    manifest = json(json::value_t::discarded);
  }
  // Depth is tested first because a rejected parse can also look discarded, which would give the
  // less exact message.
  if (too_deep) return std::unexpected(kUnreadable + "anidamiento demasiado profundo");
  if (manifest.is_discarded()) return std::unexpected(kUnreadable + "no es JSON válido");
  if (!manifest.is_object()) return std::unexpected(kUnreadable + "no es un objeto JSON");

  Release release;
  // The mere presence of "version" decides: if it is null, "name" is not tried and the version
  // counts as missing.
  const auto version = manifest.contains("version") ? manifest.find("version") : manifest.find("name");
  if (version == manifest.end() || version->is_null()) return std::unexpected(kUnreadable + "falta «version»");
  if (!version->is_string()) return std::unexpected(kUnreadable + "«version» no es un texto");
  release.version_text = version->get<std::string>();
  auto parsed = parse_semantic_version(release.version_text);
  if (!parsed) return std::unexpected("La versión ofrecida " + parsed.error());
  release.version = std::move(*parsed);

  auto notes = optional_text(manifest, "notes");
  if (!notes) return std::unexpected(notes.error());
  release.notes = std::move(*notes);
  auto pub_date = optional_text(manifest, "pub_date");
  if (!pub_date) return std::unexpected(pub_date.error());
  release.pub_date = std::move(*pub_date);

  std::expected<PlatformEntry, std::string> entry;
  // A null "platforms" counts as absent, and the entry is then read from the top level. An object
  // without this platform does not fall back.
  if (const auto platforms = manifest.find("platforms"); platforms != manifest.end() && !platforms->is_null()) {
    if (!platforms->is_object()) return std::unexpected(kUnreadable + "«platforms» no es un objeto");
    const auto own = platforms->find(std::string(platform));
    entry = read_entry(own == platforms->end() ? json() : *own, platform);
  } else {
    entry = read_entry(manifest, platform);
  }
  if (!entry) return std::unexpected(entry.error());
  release.entry = std::move(*entry);
  return release;
}

}  // namespace qv::updater
