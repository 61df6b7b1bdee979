// minisign signatures with libsodium: Ed25519 over the file (legacy "Ed") or over its
// BLAKE2b-512 hash (prehashed "ED"), the key id of the signature matching the public key's,
// and the global signature that binds the trusted comment. Safe from any thread.
#pragma once

#include <array>
#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace qv::updater {

struct MinisignPublicKey {
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 32> key{};
};

struct MinisignSignature {
  bool prehashed = false;
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 64> signature{};
  std::string trusted_comment;
  std::array<unsigned char, 64> global_signature{};
};

// The longest signature text the parser reads (a real one is about 300 bytes).
inline constexpr std::size_t kSignatureLimit = 8 * 1024;

// A public key as the updater's setting holds it: Base64 of the two-line text form
// ("untrusted comment: ..." then the key), or that text itself, or the key line alone.
std::expected<MinisignPublicKey, std::string> parse_public_key(std::string_view text);

// A signature file's four lines, or the same text Base64-encoded.
std::expected<MinisignSignature, std::string> parse_signature(std::string_view text);

// Checks `data` against the signature and the key. The error is a Spanish text.
std::expected<void, std::string> verify(std::span<const unsigned char> data, const MinisignSignature& signature,
                                        const MinisignPublicKey& key);

// The key id as minisign prints it (16 upper-case hex digits).
std::string key_id_text(const std::array<unsigned char, 8>& key_id);

}  // namespace qv::updater
