/*
 * Tests asset serving in two ways: against the embedded table, compared with the files in
 * QV_DIST_DIR, and against small tables built on the spot. The embedded tests walk every asset, so
 * they follow the interface's build without a fixed list, though a few paths such as "/logo.svg"
 * must exist in it. The hand-made tables cover what the real one can't show, such as damaged data,
 * the order of fall-backs and an empty table.
 */
#include "asset_server.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "config.h"

namespace qv::assets {
namespace {

namespace fs = std::filesystem;

std::string read_dist(const std::string& key) {
  // The leading "/" has to go: joining an absolute path with operator/ would discard QV_DIST_DIR
  // on POSIX systems.
  std::ifstream in(fs::path(QV_DIST_DIR) / key.substr(1), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string brotli(const std::string& bytes) {
  // Passed to the encoder as the room available and set by it to the length written, to which the
  // string is then cut.
  std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size()) + 16;
  std::string out(size, '\0');
  BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                        reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                        reinterpret_cast<std::uint8_t*>(out.data()));
  out.resize(size);
  return out;
}

TEST(EmbeddedAssets, EveryAssetIsByteIdenticalToItsDistFile) {
  const AssetTable& table = embedded_assets();
  std::size_t dist_files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(QV_DIST_DIR)) dist_files += entry.is_regular_file();
  // Equal counts catch a file left out of the table, which the loop over the table's own assets
  // could not notice.
  EXPECT_EQ(table.assets.size(), dist_files);
  for (const Asset& asset : table.assets) {
    std::optional<std::string> bytes = lookup(table, asset.key);
    ASSERT_TRUE(bytes.has_value()) << asset.key;
    EXPECT_EQ(*bytes, read_dist(std::string(asset.key))) << asset.key;
    // Goes through serve as well, to show that path decoding and fall-backs leave an exact key
    // alone.
    auto served = serve(table, asset.key);
    ASSERT_TRUE(served.has_value()) << asset.key;
    EXPECT_EQ(served->body, *bytes) << asset.key;
  }
  EXPECT_FALSE(lookup(table, "/INDEX.HTML").has_value());  // keys compare exactly
}

TEST(EmbeddedAssets, PagesGetThePolicyWithTheirScriptHashesAndNothingElseDoes) {
  const AssetTable& table = embedded_assets();
  ASSERT_FALSE(table.script_hashes.empty());
  for (std::string_view hash : table.script_hashes) {
    // An opening quote, "sha256-" (7), the 44 base64 characters of a 32-byte digest and a closing
    // quote: 1 + 7 + 44 + 1 = 53.
    EXPECT_EQ(hash.size(), 53u);
    EXPECT_TRUE(hash.starts_with("'sha256-") && hash.ends_with("'"));
  }
  // Covers the root, the exact key, a trailing slash, and two unknown paths, one of them
  // percent-encoded; all five must end at the main page.
  for (const char* path : {"/", "/index.html", "/index.html/", "/inventario/piezas", "/no%20existe"}) {
    auto served = serve(table, path);
    ASSERT_TRUE(served.has_value()) << path;
    EXPECT_EQ(served->key, "/index.html") << path;
    EXPECT_EQ(served->content_type, "text/html");
    ASSERT_TRUE(served->content_security_policy.has_value());
    const std::string& policy = *served->content_security_policy;
    EXPECT_TRUE(policy.starts_with(std::string(config::kContentSecurityPolicy) + " script-src 'self' ")) << policy;
    // The page has one script element (empty, it loads the main script by address).
    EXPECT_TRUE(policy.ends_with("'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='")) << policy;
    for (std::string_view hash : table.script_hashes) EXPECT_NE(policy.find(hash), std::string::npos);
  }
  for (const Asset& asset : table.assets) {
    if (asset.key.ends_with(".html")) continue;
    auto served = serve(table, asset.key);
    EXPECT_FALSE(served->content_security_policy.has_value()) << asset.key;
  }
}

TEST(EmbeddedAssets, ContentTypesFollowTheServedKey) {
  const AssetTable& table = embedded_assets();
  for (const Asset& asset : table.assets) {
    // The four main types are spelled out, to check them independently of the table in
    // content_type_for. For other extensions this only shows that serve passes that function's
    // answer on.
    std::string_view expected = asset.key.ends_with(".css")   ? "text/css"
                                : asset.key.ends_with(".js")  ? "text/javascript"
                                : asset.key.ends_with(".svg") ? "image/svg+xml"
                                : asset.key.ends_with(".html") ? "text/html"
                                                               : content_type_for(asset.key);
    EXPECT_EQ(serve(table, asset.key)->content_type, expected) << asset.key;
  }
  EXPECT_EQ(serve(table, "/logo%2Esvg")->content_type, "image/svg+xml");  // percent-decoded
  EXPECT_EQ(serve(table, "/logo.svg/")->key, "/logo.svg");                 // trailing "/" dropped
}

TEST(AssetServer, FallBacksInOrderAndDamagedDataIsNotFound) {
  const std::string page = brotli("<p>page</p>"), help = brotli("help"), guide = brotli("guide");
  const std::string broken = "\x1b\xff\x00 not brotli";
  // An Asset holds a bare pointer, so the compressed strings must outlive the table; they are
  // named locals for that reason.
  auto bytes = [](const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); };
  const Asset assets[] = {
      {"/index.html", bytes(page), page.size()},
      {"/help.html", bytes(help), help.size()},
      {"/guide/index.html", bytes(guide), guide.size()},
      {"/broken.js", bytes(broken), broken.size()},
  };
  const AssetTable table{assets, {}, {}};
  EXPECT_EQ(serve(table, "/help")->body, "help");
  // "/guide" is no key and neither is "/guide.html", so the third candidate answers.
  EXPECT_EQ(serve(table, "/guide")->body, "guide");
  EXPECT_EQ(serve(table, "/guide/")->body, "guide");
  EXPECT_EQ(serve(table, "/elsewhere")->body, "<p>page</p>");
  // Without any hashes the directive ends at 'self'.
  EXPECT_EQ(*serve(table, "/help")->content_security_policy,
            std::string(config::kContentSecurityPolicy) + " script-src 'self'");
  // The key exists, so the search stops there, and the failed decompression is reported instead of
  // serving the main page.
  EXPECT_FALSE(serve(table, "/broken.js").has_value());
  EXPECT_FALSE(lookup(table, "/broken.js").has_value());

  // Even the last fall-back needs an "/index.html" in the table.
  const AssetTable empty{{}, {}, {}};
  EXPECT_EQ(serve(empty, "/").error(), "not found");
}

TEST(AssetServer, PercentDecoding) {
  EXPECT_EQ(percent_decode("/a%20b%2fc"), "/a b/c");
  // "%zz" stays because its digits are not hexadecimal, and "%4" because it is cut short.
  EXPECT_EQ(percent_decode("/bad%zz%4"), "/bad%zz%4");
  EXPECT_EQ(percent_decode("%"), "%");
}

}  // namespace
}  // namespace qv::assets
