/*
 * Tests the version reader and the ordering through their public functions. Accepted and refused
 * texts include values on both sides of the limits, and the ordering is checked between neighbours
 * of one ascending list. The ordering test parses its texts with the same reader, so it depends on
 * the reader accepting them.
 */
#include "semantic_version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv::updater {
namespace {

TEST(SemanticVersion, ReadsEveryPart) {
  auto v = parse_semantic_version("12.0.3-rc.1.x-y+build.007");
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(v->major, 12u);
  EXPECT_EQ(v->minor, 0u);
  EXPECT_EQ(v->patch, 3u);
  EXPECT_EQ(v->pre_release, (std::vector<std::string>{"rc", "1", "x-y"}));
  EXPECT_EQ(v->build, "build.007");
}

TEST(SemanticVersion, RefusesWhatIsNotSemantic) {
  for (const char* text : {"", "1", "1.0", "1.0.3.4", "v1.0.4", "01.0.0", "1.00.0", "1.0.-1", "1.0.3-",
                           "1.0.3+", "1.0.3-rc..1", "1.0.3-01", "1.0.3-rc_1", "1.0.3+b..1", " 1.0.3", "1.0.3 ",
                           "1.0.3\n", "a.b.c", "18446744073709551616.0.0", "1.0.3-é"}) {
    EXPECT_FALSE(parse_semantic_version(text).has_value()) << "«" << text << "»";
  }
  // This is the largest 64-bit value; the list above refuses the number one higher.
  EXPECT_TRUE(parse_semantic_version("18446744073709551615.0.0").has_value());
  // A lone zero, a zero followed by letters and leading zeros in the build part are all allowed.
  EXPECT_TRUE(parse_semantic_version("1.0.3-0.0a+001").has_value());
}

// Both results are dereferenced unchecked, so the arguments must be valid versions.
int order(const char* a, const char* b) { return compare(*parse_semantic_version(a), *parse_semantic_version(b)); }

TEST(SemanticVersion, OrdersAsSemanticVersioningSays) {
  // Each version precedes the next one.
  const std::vector<const char*> ascending = {
      "0.9.99",      "1.0.0-alpha",      "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta",
      "1.0.0-beta.2", "1.0.0-beta.11",   "1.0.0-rc.1",    "1.0.0",            "1.0.3-rc.1",
      "1.0.3",       "1.0.4-0",          "1.0.4",         "1.0.10",           "1.2.0",
      "1.10.0",      "2.0.0-99999999999999999999", "2.0.0-a", "2.0.0",       "10.0.0"};
  for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
    EXPECT_LT(order(ascending[i], ascending[i + 1]), 0) << ascending[i] << " < " << ascending[i + 1];
    // The swapped call shows that the sign flips with the arguments.
    EXPECT_GT(order(ascending[i + 1], ascending[i]), 0) << ascending[i + 1] << " > " << ascending[i];
  }
  struct Equal { const char* a; const char* b; };
  for (const auto& [a, b] : std::vector<Equal>{{"1.0.3", "1.0.3"}, {"1.0.3+build.5", "1.0.3"},
                                               {"1.0.4-rc.1+a", "1.0.4-rc.1+b"}}) {
    EXPECT_EQ(order(a, b), 0) << a << " == " << b;
  }
}

}  // namespace
}  // namespace qv::updater
