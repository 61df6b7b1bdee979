// The embedded interface assets: Brotli-compressed files of the interface's build,
// keyed by "/" + their path, and the script hashes of the content security policy.
// The table is generated at build time and lives in read-only data.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace qv::assets {

struct Asset {
  std::string_view key;            // "/index.html", "/assets/index-XXXXXXXX.js", ...
  const unsigned char* data;       // Brotli-compressed bytes
  std::size_t size;
};

// The script-element hashes of one HTML page.
struct PageHashes {
  std::string_view key;
  std::span<const std::string_view> hashes;
};

struct AssetTable {
  std::span<const Asset> assets;
  std::span<const std::string_view> script_hashes;  // every .js file, main script first
  std::span<const PageHashes> page_hashes;
};

// The table generated from the interface's build.
const AssetTable& embedded_assets();

}  // namespace qv::assets
