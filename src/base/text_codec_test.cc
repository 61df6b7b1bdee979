#include "text_codec.h"

#include <gtest/gtest.h>

namespace qv::base {
namespace {

const std::string kReplacement = "\xEF\xBF\xBD";

TEST(TextCodec, LenientUtf8ReplacesEachInvalidSequence) {
  const std::string r = kReplacement;
  struct Row {
    std::string bytes, decoded;
  };
  for (const Row& row : {
           Row{"Caja \xC3\xB1 \xF0\x9F\x98\x80", "Caja \xC3\xB1 \xF0\x9F\x98\x80"},  // valid text stays
           Row{"a\x80" "b", "a" + r + "b"},                                          // a lone continuation byte
           Row{"\xC0\x80", r + r},                                                   // an over-long form
           Row{"\xE2\x82" "A", r + "A"},                                             // cut short before a letter
           Row{"x\xE2\x82", "x" + r},                                                // cut short at the end
           Row{"\xED\xA0\x80", r + r + r},                                           // an encoded surrogate
           Row{"\xF4\x90\x80\x80", r + r + r + r},                                   // beyond U+10FFFF
           Row{"\xFF", r},
       }) {
    EXPECT_EQ(decode_utf8_lenient(row.bytes), row.decoded) << row.bytes;
  }
}

TEST(TextCodec, Utf16BothWays) {
  EXPECT_EQ(utf8_to_utf16("T\xC3\xA9rmica \xF0\x9F\x98\x80"), u"Térmica \U0001F600");
  EXPECT_EQ(utf16_to_utf8(u"Térmica \U0001F600"), "T\xC3\xA9rmica \xF0\x9F\x98\x80");
  // Unpaired surrogates, high or low, become U+FFFD one unit each.
  EXPECT_EQ(utf16_to_utf8(std::u16string(u"a\xD800")), "a" + kReplacement);
  EXPECT_EQ(utf16_to_utf8(std::u16string(u"\xDC00\xD800" "b")), kReplacement + kReplacement + "b");
  // Invalid UTF-8 reaches the wide side as U+FFFD.
  EXPECT_EQ(utf8_to_utf16("a\xFF"), u"a\xFFFD");
}

TEST(TextCodec, TrimsUnicodeWhiteSpaceAroundOnly) {
  struct Row {
    std::string text, trimmed;
  };
  for (const Row& row : {
           Row{" \t\xC2\xA0" "Caja  1\xE3\x80\x80\n", "Caja  1"},  // no-break and ideographic spaces
           Row{"\xE2\x80\xA8", ""},                                 // line separator alone
           Row{"", ""},
           Row{"\xC2\xADx", "\xC2\xADx"},                           // a soft hyphen is not white space
       }) {
    EXPECT_EQ(trim_white_space(row.text), row.trimmed) << row.text;
    EXPECT_EQ(is_blank(row.text), row.trimmed.empty()) << row.text;
  }
}

}  // namespace
}  // namespace qv::base
