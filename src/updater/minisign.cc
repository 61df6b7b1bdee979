/*
 * Reads minisign keys and signatures from text and checks a package against them with libsodium.
 * parse_public_key and parse_signature accept plain text or a Base64 wrapping of it, cut it into
 * lines and unpack fixed-size binary records. verify takes their results and requires, in turn,
 * equal key ids, a valid signature over the package or its hash, and a valid global signature over
 * the first signature and the trusted comment. Parsing checks only the form of the trusted
 * comment, so its content may be relied on only after verify succeeds.
 */
#include "minisign.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace qv::updater {
namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
const std::string kBadSignature = "La firma del paquete no es una firma minisign válida: ";
const std::string kBadKey = "La clave pública de actualización no es una clave minisign válida";

// The static runs sodium_init once, even when several threads arrive together. A negative result
// means failure, and that answer is kept for the rest of the process.
bool sodium_ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Exactly `size` bytes from one Base64 text (standard alphabet, padded), or nothing.
template <std::size_t N>
std::optional<std::array<unsigned char, N>> decode_exact(std::string_view text) {
  // Three spare bytes let a slightly long text decode so that the length test refuses it; a longer
  // one does not fit and the decoder itself fails.
  std::array<unsigned char, N + 3> buffer{};
  std::size_t length = 0;
  const char* end = nullptr;
  // Because an end pointer is passed, decoding can succeed after stopping at a foreign character,
  // so the end must be compared with the end of the text.
  if (sodium_base642bin(buffer.data(), buffer.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size() || length != N) {
    return std::nullopt;
  }
  std::array<unsigned char, N> out{};
  std::copy_n(buffer.begin(), N, out.begin());
  return out;
}

std::optional<std::string> decode_text(std::string_view text, std::size_t limit) {
  std::string trimmed(text);
  // Line breaks and blanks go first, so Base64 wrapped over several lines decodes in one piece.
  std::erase_if(trimmed, [](char c) { return c == '\n' || c == '\r' || c == ' ' || c == '\t'; });
  if (trimmed.empty() || trimmed.size() > limit * 4 / 3 + 4) return std::nullopt;
  // Four Base64 characters give at most 3 bytes, so a buffer of the text's own size is enough.
  std::vector<unsigned char> buffer(trimmed.size());
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(buffer.data(), buffer.size(), trimmed.data(), trimmed.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != trimmed.data() + trimmed.size()) {
    return std::nullopt;
  }
  return std::string(reinterpret_cast<const char*>(buffer.data()), length);
}

// The views point into `text`, which must outlive them. A final newline adds no empty line:
// "a\nb\n" gives two lines, while "a\n\n" gives "a" and an empty one.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (newline == std::string_view::npos) break;
    text.remove_prefix(newline + 1);
  }
  return lines;
}

}  // namespace

std::string key_id_text(const std::array<unsigned char, 8>& key_id) {
  std::string text;
  // The id is stored low byte first, so the bytes 0F 7B 78 8A 95 23 DA EB print as
  // EBDA23958A787B0F.
  for (auto it = key_id.rbegin(); it != key_id.rend(); ++it) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", *it);
    text += hex;
  }
  return text;
}

std::expected<MinisignPublicKey, std::string> parse_public_key(std::string_view text) {
  if (text.size() > 1024) return std::unexpected(kBadKey);
  std::string plain(text);
  // A bare key line is 42 bytes in Base64, 42 / 3 * 4 = 56 characters. Text of another length
  // without the comment is taken as the Base64 wrapping.
  if (!plain.starts_with(kUntrustedPrefix) && plain.size() != 56) {
    auto decoded = decode_text(text, 1024);
    if (!decoded) return std::unexpected(kBadKey);
    plain = std::move(*decoded);
  }
  auto lines = lines_of(plain);
  if (!lines.empty() && lines.front().starts_with(kUntrustedPrefix)) lines.erase(lines.begin());
  if (lines.empty()) return std::unexpected(kBadKey);
  // 2 algorithm bytes, 8 of key id and 32 of key make 42, hence the offsets 2 and 10 below.
  const auto raw = decode_exact<42>(lines.front());
  if (!raw || (*raw)[0] != 'E' || (*raw)[1] != 'd') return std::unexpected(kBadKey);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (!lines[i].empty()) return std::unexpected(kBadKey);
  }
  MinisignPublicKey key;
  std::copy_n(raw->begin() + 2, 8, key.key_id.begin());
  std::copy_n(raw->begin() + 10, 32, key.key.begin());
  return key;
}

std::expected<MinisignSignature, std::string> parse_signature(std::string_view text) {
  if (text.empty()) return std::unexpected(kBadSignature + "está vacía");
  if (text.size() > kSignatureLimit) return std::unexpected(kBadSignature + "es demasiado larga");
  std::string plain(text);
  if (!plain.starts_with(kUntrustedPrefix)) {
    auto decoded = decode_text(text, kSignatureLimit);
    if (!decoded) return std::unexpected(kBadSignature + "no es texto de firma ni Base64");
    plain = std::move(*decoded);
  }
  auto lines = lines_of(plain);
  while (lines.size() > 4 && lines.back().empty()) lines.pop_back();
  // Surplus empty lines at the end were dropped only down to four, so a blank fourth line passes
  // here and fails later as a global signature.
  if (lines.size() != 4) return std::unexpected(kBadSignature + "debe tener cuatro líneas");
  if (!lines[0].starts_with(kUntrustedPrefix)) return std::unexpected(kBadSignature + "falta el comentario");
  if (!lines[2].starts_with(kTrustedPrefix)) return std::unexpected(kBadSignature + "falta el comentario de confianza");

  const auto raw = decode_exact<74>(lines[1]);
  if (!raw) return std::unexpected(kBadSignature + "la firma no tiene 74 bytes en Base64");
  MinisignSignature signature;
  // Only the case of the second letter tells the two forms apart, and it decides what verify hands
  // to the signature check.
  if ((*raw)[0] == 'E' && (*raw)[1] == 'd') {
    signature.prehashed = false;
  } else if ((*raw)[0] == 'E' && (*raw)[1] == 'D') {
    signature.prehashed = true;
  } else {
    return std::unexpected(kBadSignature + "algoritmo desconocido");
  }
  std::copy_n(raw->begin() + 2, 8, signature.key_id.begin());
  std::copy_n(raw->begin() + 10, 64, signature.signature.begin());

  // Stored without its prefix because the global signature covers only the text after it.
  signature.trusted_comment = std::string(lines[2].substr(kTrustedPrefix.size()));
  const auto global = decode_exact<64>(lines[3]);
  if (!global) return std::unexpected(kBadSignature + "la firma global no tiene 64 bytes en Base64");
  signature.global_signature = *global;
  return signature;
}

std::expected<void, std::string> verify(std::span<const unsigned char> data, const MinisignSignature& signature,
                                        const MinisignPublicKey& key) {
  if (!sodium_ready()) return std::unexpected("No se pudo iniciar la biblioteca criptográfica");
  // Comparing the ids first gives a wrong key its own message. A matching id proves nothing by
  // itself; both signature checks must still pass.
  if (signature.key_id != key.key_id) {
    return std::unexpected("El paquete está firmado con otra clave (" + key_id_text(signature.key_id) +
                           "), no con la clave de actualización de QUINTAVELLORO (" + key_id_text(key.key_id) + ")");
  }
  // Declared outside the branch because `message` may point into it until the signature check is
  // done.
  std::array<unsigned char, crypto_generichash_BYTES_MAX> digest{};
  std::span<const unsigned char> message = data;
  if (signature.prehashed) {
    crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
    message = digest;
  }
  if (crypto_sign_verify_detached(signature.signature.data(), message.data(), message.size(), key.key.data()) != 0) {
    return std::unexpected("La firma no corresponde al paquete descargado: el paquete está dañado o fue alterado");
  }
  // The global signature covers the 64 signature bytes followed by the comment, so a comment
  // cannot be moved to another signature. A 20-byte comment makes 84 bytes to check.
  std::vector<unsigned char> global(signature.signature.begin(), signature.signature.end());
  global.insert(global.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
  if (crypto_sign_verify_detached(signature.global_signature.data(), global.data(), global.size(),
                                  key.key.data()) != 0) {
    return std::unexpected("El comentario de confianza de la firma fue alterado");
  }
  return {};
}

}  // namespace qv::updater
