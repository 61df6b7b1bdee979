// The window icon: the 32x32 application icon as RGBA pixels (4,096 bytes).
#pragma once

#include <cstddef>

namespace qv::config {

inline constexpr std::size_t kWindowIconBytes = 32 * 32 * 4;
extern const unsigned char kWindowIconRgba[kWindowIconBytes];

}  // namespace qv::config
