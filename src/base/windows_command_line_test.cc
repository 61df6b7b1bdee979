/*
 * Checks argument quoting through whole command lines, with raw strings showing the exact text
 * expected.
 */
#include "windows_command_line.h"

#include <gtest/gtest.h>

namespace qv::base {
namespace {

TEST(WindowsCommandLine, QuotesOnlyWhatNeedsIt) {
  // In the last argument one backslash before a quote becomes three: 1 * 2 + 1.
  EXPECT_EQ(windows_command_line("p", {"", "a\"b", "c d\\", "e\\\"f"}), R"(p "" "a\"b" "c d\\" "e\\\"f")");
  EXPECT_EQ(windows_command_line("C:\\Program Files\\x.exe", {"plain", "no\\quote"}),
            R"("C:\Program Files\x.exe" plain no\quote)");
}

}  // namespace
}  // namespace qv::base
