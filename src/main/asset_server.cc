/*
 * Resolves a request path to an embedded asset, decompresses it and builds the answer with its
 * content type and, for HTML, its policy. serve decodes the path, tries the key and its fall-backs
 * with find, and hands the hit to decompress. The type and the policy follow from the key that was
 * found, not the one requested. lookup takes the short way: exact key, no decoding, no fall-back.
 */
#include "asset_server.h"

#include <algorithm>
#include <array>

#include <brotli/decode.h>

#include "config.h"

namespace qv::assets {
namespace {

const Asset* find(const AssetTable& table, std::string_view key) {
  auto it = std::ranges::find(table.assets, key, &Asset::key);
  return it == table.assets.end() ? nullptr : &*it;
}

std::optional<std::string> decompress(const Asset& asset) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (state == nullptr) return std::nullopt;
  std::string out;
  std::array<unsigned char, 64 * 1024> buffer{};
  const std::uint8_t* next_in = asset.data;
  std::size_t available_in = asset.size;
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  // The decoder advances next_in and available_in itself, so each turn resumes where the last
  // stopped with an empty output buffer. Truncated data asks for more input, which ends the loop
  // and fails the check below.
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    std::uint8_t* next_out = buffer.data();
    std::size_t available_out = buffer.size();
    result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, nullptr);
    out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - available_out);
  }
  BrotliDecoderDestroyInstance(state);
  // Bytes left over after a complete stream also count as damage.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0) return std::nullopt;
  return out;
}

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> lookup(const AssetTable& table, std::string_view key) {
  const Asset* asset = find(table, key);
  if (asset == nullptr) return std::nullopt;
  return decompress(*asset);
}

std::string percent_decode(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    // Both hex digits must lie inside the path, so a "%4" at the end is copied as it stands.
    if (path[i] == '%' && i + 2 < path.size()) {
      int high = hex_value(path[i + 1]);
      int low = hex_value(path[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        // With the loop's own step this passes the whole escape. Decoded output is not read again:
        // "%2520" becomes "%20", not a space.
        i += 2;
        continue;
      }
    }
    out += path[i];
  }
  return out;
}

std::string_view content_type_for(std::string_view key) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTypes{{
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".css", "text/css"},
      {".svg", "image/svg+xml"},
      {".json", "application/json"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
      {".txt", "text/plain"},
      {".wasm", "application/wasm"},
  }};
  // The order doesn't matter, as no listed extension is the ending of another. The comparison is
  // case-sensitive.
  for (const auto& [extension, type] : kTypes) {
    if (ends_with(key, extension)) return type;
  }
  return "application/octet-stream";
}

std::string page_policy(const AssetTable& table, std::string_view key) {
  // Nothing is put between the two parts, so the configured policy must itself end with ";" for
  // script-src to start a new directive.
  std::string policy(config::kContentSecurityPolicy);
  policy += " script-src 'self'";
  for (std::string_view hash : table.script_hashes) {
    policy += ' ';
    policy += hash;
  }
  // A page without an entry here gets only the hashes shared by all pages.
  for (const PageHashes& page : table.page_hashes) {
    if (page.key != key) continue;
    for (std::string_view hash : page.hashes) {
      policy += ' ';
      policy += hash;
    }
  }
  return policy;
}

std::expected<AssetResponse, std::string> serve(const AssetTable& table, std::string_view request_path) {
  std::string key = percent_decode(request_path);
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  if (key.empty() || key == "/") key = "/index.html";

  const Asset* asset = nullptr;
  std::string served_key;
  // For "/guide" this tries "/guide", "/guide.html", "/guide/index.html" and last "/index.html".
  // Any unknown path, even one ending in ".js", is thus answered with the main page if the table
  // has it.
  for (std::string candidate : {key, key + ".html", key + "/index.html", std::string("/index.html")}) {
    if ((asset = find(table, candidate)) != nullptr) {
      served_key = std::move(candidate);
      break;
    }
  }
  if (asset == nullptr) return std::unexpected("not found");

  std::optional<std::string> body = decompress(*asset);
  // A damaged asset gives the same error as an unknown one; the later fall-backs are not tried.
  if (!body) return std::unexpected("not found");

  AssetResponse response{served_key, std::string(content_type_for(served_key)), std::move(*body), std::nullopt};
  if (ends_with(served_key, ".html")) response.content_security_policy = page_policy(table, served_key);
  return response;
}

}  // namespace qv::assets
