// Test helper: signs files with Debian's minisign and the committed test key pairs
// (tests/updater/keys, unencrypted, made for the tests only).
#pragma once

#include <sodium.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

namespace qv::updater::testing {

inline std::filesystem::path key_folder() { return QV_UPDATER_TEST_KEYS; }

inline std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_text(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The Base64 setting form of a key pair's public key (as the host's configuration holds it).
inline std::string public_key_setting(const std::string& pair) {
  const std::string text = read_text(key_folder() / (pair + ".pub"));
  std::string out(sodium_base64_ENCODED_LEN(text.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

// Signs `file` with the key pair `pair` ("test" or "other"); returns the signature text.
inline std::string sign(const std::filesystem::path& file, const std::string& pair, bool legacy,
                        const std::string& trusted_comment = "timestamp:1 file:package") {
  const std::filesystem::path signature = file.string() + ".minisig";
  std::ostringstream command;
  command << "minisign -S -q " << (legacy ? "-l " : "") << "-s '" << (key_folder() / (pair + ".key")).string()
          << "' -t '" << trusted_comment << "' -x '" << signature.string() << "' -m '" << file.string()
          << "' </dev/null >/dev/null 2>&1";
  if (std::system(command.str().c_str()) != 0) throw std::runtime_error("minisign failed: " + command.str());
  return read_text(signature);
}

}  // namespace qv::updater::testing
