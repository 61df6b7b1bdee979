// The release manifest that the update endpoint publishes (JSON object):
//   version (or name)  the offered release's semantic version
//   notes, pub_date    optional texts
//   platforms          object keyed by platform name, each entry {url, signature, with_elevated_task};
//                      or the one entry's fields at the top level.
// Pure functions, safe from any thread.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "semantic_version.h"

namespace qv::updater {

struct PlatformEntry {
  std::string url;        // always https://
  std::string signature;  // minisign signature: its text, or that text Base64-encoded
  bool with_elevated_task = false;
};

struct Release {
  std::string version_text;
  SemanticVersion version;
  std::string notes;
  std::string pub_date;
  PlatformEntry entry;
};

// The largest manifest the updater reads.
inline constexpr std::size_t kManifestLimit = 1024 * 1024;

// Reads the manifest and this platform's entry; the error is a Spanish text.
std::expected<Release, std::string> read_manifest(std::string_view json_text, std::string_view platform);

// Whether an address is absolute https:// with a host.
bool is_https_url(std::string_view url);

}  // namespace qv::updater
