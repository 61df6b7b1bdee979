// Answers the web view's requests for the page's own origin from the asset table:
// key look-up with the page fall-backs, content types, and the content security
// policy on HTML answers. Decompresses on every request; caches nothing.
// Pure functions over an immutable table: safe from any thread.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "asset_table.h"

namespace qv::assets {

struct AssetResponse {
  std::string key;                                 // the key that was served
  std::string content_type;
  std::string body;                                // decompressed bytes
  std::optional<std::string> content_security_policy;  // HTML answers only
};

// The decompressed bytes of an exact key, or nothing (unknown key or damaged data).
std::optional<std::string> lookup(const AssetTable& table, std::string_view key);

// "%2F" and friends decoded; a malformed escape is kept as written.
std::string percent_decode(std::string_view path);

// The content type for a key's extension.
std::string_view content_type_for(std::string_view key);

// The full policy of an HTML page: the configured policy plus its script-src directive.
std::string page_policy(const AssetTable& table, std::string_view key);

// Serves a request path (as the web view gives it, still percent-encoded).
// The error is "not found" when no key and no fall-back exists.
std::expected<AssetResponse, std::string> serve(const AssetTable& table, std::string_view request_path);

}  // namespace qv::assets
