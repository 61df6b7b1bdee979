// Owning handles for GLib/GObject pointers: each releases its object once, on scope exit.
#pragma once

#include <glib-object.h>

#include <memory>

namespace qv::platform {

struct GObjectUnref {
  void operator()(gpointer object) const {
    // unique_ptr skips its deleter for a null pointer, so this check matters only when the functor
    // is called directly.
    if (object != nullptr) g_object_unref(object);
  }
};
// Takes over one existing reference without adding another, so a borrowed pointer needs
// g_object_ref before it is wrapped.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFreeDeleter {
  // g_free accepts null, so no check is needed.
  void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

struct GErrorDeleter {
  void operator()(GError* error) const {
    if (error != nullptr) g_error_free(error);
  }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

struct GBytesUnref {
  void operator()(GBytes* bytes) const {
    if (bytes != nullptr) g_bytes_unref(bytes);
  }
};
using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;

}  // namespace qv::platform
