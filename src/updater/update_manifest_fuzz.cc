// Fuzz target: the release manifest reader and the semantic version reader never crash,
// and what they accept holds together.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "semantic_version.h"
#include "update_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto release = qv::updater::read_manifest(text, "linux-x86_64")) {
    if (!qv::updater::is_https_url(release->entry.url) || release->entry.signature.empty()) std::abort();
    if (qv::updater::compare(release->version, release->version) != 0) std::abort();
  }
  if (auto version = qv::updater::parse_semantic_version(text)) {
    auto again = qv::updater::parse_semantic_version(text);
    if (!again || qv::updater::compare(*version, *again) != 0) std::abort();
  }
  return 0;
}
