// Fuzz target: the minisign signature and public key readers never crash, and a signature
// they accept is checked (and refused: the fuzzer cannot forge the test key's signature).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "minisign.h"

namespace {
// The public key of the test key pair in tests/updater/keys.
constexpr std::string_view kTestKey = "RWTi3fcyCkjUff+7cK7Iapzc0DjhWkE6hX/zyNSiDiKHGKvQ4P4tGP1k";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto key = *qv::updater::parse_public_key(kTestKey);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto signature = qv::updater::parse_signature(text)) {
    const std::string_view package = "QUINTAVELLORO";
    const auto* bytes = reinterpret_cast<const unsigned char*>(package.data());
    if (qv::updater::verify({bytes, package.size()}, *signature, key)) std::abort();
  }
  (void)qv::updater::parse_public_key(text);
  return 0;
}
