// Owns one Win32 kernel handle and closes it once.
#pragma once

#include <windows.h>

namespace qv::platform {

class UniqueHandle {
 public:
  UniqueHandle() = default;
  // CreateFileW reports failure as INVALID_HANDLE_VALUE; storing null instead leaves one empty
  // state to test.
  explicit UniqueHandle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    // Without this check, a self-move would close the handle and lose it.
    if (this != &other) {
      reset();
      handle_ = other.handle_;
      other.handle_ = nullptr;
    }
    return *this;
  }
  ~UniqueHandle() { reset(); }

  HANDLE get() const { return handle_; }
  // For calls that return a handle through a pointer, such as CreatePipe. Any handle held before
  // is closed first.
  HANDLE* put() {
    reset();
    return &handle_;
  }
  void reset() {
    if (handle_) CloseHandle(handle_);
    handle_ = nullptr;
  }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace qv::platform
