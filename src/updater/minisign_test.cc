/*
 * Checks the minisign reader and verifier with keys and signatures obtained through the helpers in
 * testing/minisign_cli.h. The fixture writes one package to a temporary folder and reads the test
 * key; the signing tests then pass package and signature text through check, which chains
 * parse_signature and verify into one result string. Refusals are told apart by their Spanish
 * wording, so changing a message in minisign.cc can break these tests.
 */
#include "minisign.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config.h"
#include "testing/minisign_cli.h"

namespace qv::updater {
namespace {

namespace fs = std::filesystem;
using testing::public_key_setting;
using testing::read_text;
using testing::sign;
using testing::write_text;

// The span points into `text`, so the string must outlive it.
std::span<const unsigned char> bytes(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

class Minisign : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder_ = fs::temp_directory_path() / ("qv-minisign-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    package_ = folder_ / "package";
    // The zero byte before "fin" would cut the content short wherever it was handled as a C
    // string. It is added as a char because a literal would end at it. The whole is 20 + 100000 +
    // 1 + 3 = 100024 bytes.
    content_ = std::string("QUINTAVELLORO 1.0.4\n") + std::string(100000, '\x5a') + '\0' + "fin";
    write_text(package_, content_);
    key_ = *parse_public_key(public_key_setting("test"));
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The "parse: " prefix separates a refusal by the reader from one by verify, whose text is
  // returned bare.
  std::string check(const std::string& data, const std::string& signature_text) {
    auto signature = parse_signature(signature_text);
    if (!signature) return "parse: " + signature.error();
    auto result = verify(bytes(data), *signature, key_);
    return result ? "ok" : result.error();
  }

  fs::path folder_;
  fs::path package_;
  std::string content_;
  MinisignPublicKey key_;
};

TEST_F(Minisign, ReadsTheKeyInEveryForm) {
  const std::string text = read_text(testing::key_folder() / "test.pub");
  // The key is the second line of the file, and 56 characters leave out its line break, as the
  // bare form requires.
  const std::string key_line = text.substr(text.find('\n') + 1, 56);
  for (const std::string& form : {public_key_setting("test"), text, key_line}) {
    auto key = parse_public_key(form);
    ASSERT_TRUE(key.has_value()) << form;
    EXPECT_EQ(key->key, key_.key);
    EXPECT_EQ(key_id_text(key->key_id), text.substr(text.find("key ") + 4, 16));
  }
  // The 55-character key misses the bare length of 56, is tried as wrapped Base64 and fails there
  // as incomplete. The last one holds a good key but has text after it.
  for (const std::string& bad : {std::string(), std::string("not a key"), key_line.substr(0, 55),
                                 "untrusted comment: x\n" + key_line + "\nextra"}) {
    EXPECT_FALSE(parse_public_key(bad).has_value()) << bad;
  }
}

TEST(MinisignKey, TheCompiledInKeyIsReadable) {
  auto key = parse_public_key(config::kUpdaterPublicKey);
  ASSERT_TRUE(key.has_value()) << key.error();
  // Pins which key is built in, so replacing config::kUpdaterPublicKey means updating this id as
  // well.
  EXPECT_EQ(key_id_text(key->key_id), "EBDA23958A787B0F");
}

TEST_F(Minisign, AcceptsWhatMinisignSignedInBothForms) {
  for (bool legacy : {true, false}) {
    const std::string signature = sign(package_, "test", legacy);
    EXPECT_EQ(parse_signature(signature)->prehashed, !legacy);
    EXPECT_EQ(check(content_, signature), "ok") << (legacy ? "legacy" : "prehashed");
    // The Base64 form of the same text, as release manifests often carry it.
    std::string encoded(sodium_base64_ENCODED_LEN(signature.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), bytes(signature).data(), signature.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    // sodium_bin2base64 ends its output with a zero byte that the encoded length includes. Left
    // in, it would stop the decoder before the end of the text and the signature would be refused.
    encoded.pop_back();
    EXPECT_EQ(check(content_, encoded), "ok");
  }
}

TEST_F(Minisign, RefusesWhatDoesNotVerify) {
  const std::string prehashed = sign(package_, "test", false);
  const std::string legacy = sign(package_, "test", true);
  const std::string other_key = sign(package_, "other", false);
  std::string changed = content_;
  // Flips one bit inside the long run and leaves the size alone, so only the content differs.
  changed[5000] ^= 0x01;
  const fs::path other_file = folder_ / "other-package";
  write_text(other_file, "otro paquete");
  // Made with the right key over other content, so the key ids match and the refusal has to come
  // from the signature check.
  const std::string other_package = sign(other_file, "test", false);

  // A signature's four lines, one of them replaced.
  auto with_line = [](const std::string& text, std::size_t index, const std::string& line) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
      lines.push_back(text.substr(start, nl - start));
    // at() throws on an index beyond the lines found, so a signature of unexpected shape fails the
    // test instead of writing out of range.
    lines.at(index) = line;
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  };
  auto line_of = [](const std::string& text, std::size_t index) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
  };
  // The signature line is untouched, so the package check passes and only the global signature can
  // notice the change.
  const std::string tampered_comment = with_line(prehashed, 2, "trusted comment: timestamp:1 file:otro");
  const std::string swapped_global = with_line(prehashed, 3, line_of(other_package, 3));
  // The search starts before the final newline, so it finds the end of the third line and the cut
  // drops the fourth.
  const std::string three_lines = prehashed.substr(0, prehashed.rfind('\n', prehashed.size() - 2) + 1);
  // The first Base64 characters "RU" stand for a leading 'E'; "Rk" turns that byte into 'F' and
  // keeps the length at 74 bytes.
  const std::string unknown_algorithm = with_line(prehashed, 1, "Rk" + line_of(prehashed, 1).substr(2));

  struct Case {
    const char* name;
    std::string data;
    std::string signature;
    const char* expected;
  };
  // The cases reach different stages: size and form in the reader, then key id, package signature
  // and global signature in verify. "RUQ=" is valid Base64 but decodes to 2 bytes, so it fails on
  // length and not on encoding.
  const std::vector<Case> cases = {
      {"one byte changed, prehashed", changed, prehashed, "no corresponde al paquete"},
      {"one byte changed, legacy", changed, legacy, "no corresponde al paquete"},
      {"truncated", content_.substr(0, content_.size() / 2), prehashed, "no corresponde al paquete"},
      {"empty package", "", legacy, "no corresponde al paquete"},
      {"signed with another key", content_, other_key, "firmado con otra clave"},
      {"signature of another package", content_, other_package, "no corresponde al paquete"},
      {"tampered trusted comment", content_, tampered_comment, "comentario de confianza de la firma fue alterado"},
      {"global signature of another file", content_, swapped_global, "fue alterado"},
      {"empty signature", content_, "", "parse: La firma del paquete no es una firma minisign válida: está vacía"},
      {"10 MB signature", content_, std::string(10 * 1024 * 1024, 'A'), "es demasiado larga"},
      {"garbage", content_, "%%%%", "no es texto de firma ni Base64"},
      {"three lines", content_, three_lines, "cuatro líneas"},
      {"short signature line", content_, with_line(prehashed, 1, "RUQ="), "74 bytes"},
      {"no trusted comment prefix", content_, with_line(prehashed, 2, "comment: x"), "falta el comentario de confianza"},
      {"unknown algorithm", content_, unknown_algorithm, "algoritmo desconocido"},
  };
  for (const auto& c : cases) {
    const std::string result = check(c.data, c.signature);
    // Looks for a fragment, not the whole text, because some messages carry key ids or a prefix
    // around it.
    EXPECT_NE(result.find(c.expected), std::string::npos) << c.name << " -> " << result;
  }
}

}  // namespace
}  // namespace qv::updater
