#pragma once

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <filesystem>

#include "gobject_ptr.h"

namespace qv::platform {

// One process per profile. Two processes on one web profile would each keep their own copy of
// the page's local storage (settings mirror, PIN lockout, theme, last sync) and lose each other's
// writes, so a second start hands over to the process that runs: it asks that one to bring its
// window forward and ends. The profile is held by a lock on a file in the profile folder (freed by
// the system when the process ends, however it ends); the running process listens on a local
// socket beside it. No session bus is needed. Main thread only.
class SingleInstance {
 public:
  SingleInstance() = default;
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  ~SingleInstance();

  // Takes the profile for this process. False when another process has it and has shown its
  // window. A process that is still starting or is ending is waited for (a few seconds).
  bool claim(const std::filesystem::path& profile);

  // The window that a later start brings forward; a request that came before it is answered now.
  void present_on_request(GtkWindow* window);

 private:
  static gboolean on_incoming(GSocketService*, GSocketConnection*, GObject*, gpointer self);
  void present();
  bool ending() const;

  int lock_fd_ = -1;
  GObjectPtr<GSocketService> service_;
  GtkWindow* window_ = nullptr;
  bool requested_ = false;
  bool window_seen_ = false;
};

}  // namespace qv::platform
