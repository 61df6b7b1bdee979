// The generated asset table: what the packer wrote, independent of any decoder.
#include "asset_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace qv::assets {
namespace {

// Checks the generated data without decompressing anything, so a failure here points to the table
// and not to the decoder.
TEST(AssetTable, HoldsThePageItsScriptsAndTheirPolicyHashes) {
  const AssetTable& table = embedded_assets();
  auto has = [&](std::string_view key) { return std::ranges::find(table.assets, key, &Asset::key) != table.assets.end(); };
  EXPECT_TRUE(has("/index.html"));
  std::size_t scripts = 0;
  for (const Asset& asset : table.assets) {
    EXPECT_TRUE(asset.key.starts_with("/")) << asset.key;
    EXPECT_EQ(asset.key.find('\\'), std::string_view::npos) << asset.key;
    EXPECT_GT(asset.size, 0u) << asset.key;
    // Adds 1 for each .js key; the total must equal the number of script hashes, one per script
    // file.
    scripts += asset.key.ends_with(".js");
  }
  EXPECT_EQ(table.script_hashes.size(), scripts);
  for (std::string_view hash : table.script_hashes) {
    EXPECT_EQ(hash.size(), 53u) << hash;
    // A 32-byte digest in base64 ends with exactly one "=", here followed by the closing quote.
    EXPECT_TRUE(hash.starts_with("'sha256-") && hash.ends_with("='")) << hash;
  }
  ASSERT_EQ(table.page_hashes.size(), 1u);
  EXPECT_EQ(table.page_hashes[0].key, "/index.html");
  EXPECT_FALSE(table.page_hashes[0].hashes.empty());
}

}  // namespace
}  // namespace qv::assets
