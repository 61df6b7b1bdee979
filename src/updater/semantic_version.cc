/*
 * Parses version text strictly and compares two parsed versions. Parsing peels the text from the
 * right: first the build part after '+', then the pre-release part after '-', and what remains
 * must be exactly three dotted numbers. The pieces are split at dots and validated on the way, so
 * the comparison can work on well-formed identifiers and has no failure result of its own.
 */
#include "semantic_version.h"

#include <algorithm>

namespace qv::updater {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_identifier_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}
bool all_digits(std::string_view s) { return std::all_of(s.begin(), s.end(), is_digit); }

std::vector<std::string_view> split_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    // Empty pieces are kept, so "rc..1" gives "rc", "", "1" and an empty text gives one empty
    // piece; the callers rely on this to refuse doubled or trailing dots.
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

bool parse_number(std::string_view s, std::uint64_t& out) {
  if (s.empty() || !all_digits(s) || (s.size() > 1 && s[0] == '0')) return false;
  std::uint64_t value = 0;
  for (char c : s) {
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // The test comes before the multiplication because unsigned arithmetic would wrap silently. At
    // 1844674407370955161 a next digit of 5 still passes, while 6 lowers the bound to
    // 1844674407370955160 and is refused.
    if (value > (UINT64_MAX - digit) / 10) return false;
    value = value * 10 + digit;
  }
  out = value;
  return true;
}

bool valid_identifiers(const std::vector<std::string_view>& parts, bool numeric_without_leading_zero) {
  for (std::string_view part : parts) {
    if (part.empty() || !std::all_of(part.begin(), part.end(), is_identifier_char)) return false;
    // "01" is refused here, while "0" and "0a" pass.
    if (numeric_without_leading_zero && part.size() > 1 && part[0] == '0' && all_digits(part)) return false;
  }
  return true;
}

// Numeric identifiers (no leading zeros) order by length, then digit by digit.
int compare_identifiers(std::string_view a, std::string_view b) {
  const bool a_num = all_digits(a);
  const bool b_num = all_digits(b);
  if (a_num && b_num) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // With equal lengths, text order is numeric order, so numbers too big for 64 bits compare
    // correctly without conversion.
    return a.compare(b);
  }
  if (a_num != b_num) return a_num ? -1 : 1;
  return a.compare(b);
}

}  // namespace

std::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text) {
  auto refuse = [&]() {
    return std::unexpected("«" + std::string(text.substr(0, 64)) + (text.size() > 64 ? "…" : "") +
                           "» no es una versión semántica (MAYOR.MENOR.PARCHE)");
  };
  SemanticVersion version;
  std::string_view rest = text;
  // The build part goes first because it may contain hyphens: in "1.0.0+a-b" the hyphen must not
  // start a pre-release.
  if (const std::size_t plus = rest.find('+'); plus != std::string_view::npos) {
    const std::string_view build = rest.substr(plus + 1);
    if (!valid_identifiers(split_dots(build), false)) return refuse();
    version.build = std::string(build);
    rest = rest.substr(0, plus);
  }
  // Only the first hyphen separates; later ones belong to the identifiers, as in "1.0.0-x-y".
  if (const std::size_t dash = rest.find('-'); dash != std::string_view::npos) {
    const auto parts = split_dots(rest.substr(dash + 1));
    if (!valid_identifiers(parts, true)) return refuse();
    for (std::string_view part : parts) version.pre_release.emplace_back(part);
    rest = rest.substr(0, dash);
  }
  const auto core = split_dots(rest);
  if (core.size() != 3 || !parse_number(core[0], version.major) || !parse_number(core[1], version.minor) ||
      !parse_number(core[2], version.patch)) {
    return refuse();
  }
  return version;
}

int compare(const SemanticVersion& a, const SemanticVersion& b) {
  if (a.major != b.major) return a.major < b.major ? -1 : 1;
  if (a.minor != b.minor) return a.minor < b.minor ? -1 : 1;
  if (a.patch != b.patch) return a.patch < b.patch ? -1 : 1;
  // A release follows every pre-release of the same version.
  if (a.pre_release.empty() != b.pre_release.empty()) return a.pre_release.empty() ? 1 : -1;
  const std::size_t common = std::min(a.pre_release.size(), b.pre_release.size());
  for (std::size_t i = 0; i < common; ++i) {
    const int order = compare_identifiers(a.pre_release[i], b.pre_release[i]);
    if (order != 0) return order < 0 ? -1 : 1;
  }
  // When the shared identifiers are equal the shorter list comes first: "alpha" precedes
  // "alpha.1".
  if (a.pre_release.size() != b.pre_release.size()) return a.pre_release.size() < b.pre_release.size() ? -1 : 1;
  return 0;
}

}  // namespace qv::updater
