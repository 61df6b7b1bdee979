// Semantic versions (major.minor.patch, optional pre-release and build parts) and their
// order as semantic versioning defines it. Pure functions, safe from any thread.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace qv::updater {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers; empty for a release
  std::string build;                     // kept as written; never part of the order
};

// Reads a version written exactly as semantic versioning allows ("1.0.3", "2.0.0-rc.1+b7").
// Anything else (a leading "v", leading zeros, empty identifiers, overflowing numbers) is refused.
std::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text);

// Negative, zero or positive as `a` precedes, equals or follows `b`; the build part is ignored.
int compare(const SemanticVersion& a, const SemanticVersion& b);

}  // namespace qv::updater
