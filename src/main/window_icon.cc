/*
 * Compiles the window icon's pixels into the program as constant data.
 */
#include "window_icon.h"

namespace qv::config {

const unsigned char kWindowIconRgba[kWindowIconBytes] = {
#include "window_icon_rgba.inc"
};

}  // namespace qv::config
