#include "single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace qv::platform {
namespace {

constexpr const char* kLockName = "instancia.lock";
constexpr const char* kSocketName = "instancia.sock";
constexpr const char* kShowRequest = "mostrar\n";
constexpr const char kShownAnswer[] = "mostrada\n";
constexpr int kAnswerTimeoutS = 2;
// A second start waits this long for the profile: for a first process that is still starting
// (not answering yet) or ending (an update's new version starts while the old one closes).
constexpr int kClaimAttempts = 100;
constexpr unsigned kClaimPauseUs = 100 * 1000;

GObjectPtr<GSocketAddress> socket_address(const std::filesystem::path& profile) {
  return GObjectPtr<GSocketAddress>(g_unix_socket_address_new((profile / kSocketName).c_str()));
}

// Asks the process that holds the profile to show its window; true once it answered that it does.
// A process that is ending answers nothing.
bool ask_running_instance(const std::filesystem::path& profile) {
  GObjectPtr<GSocketAddress> address = socket_address(profile);
  GObjectPtr<GSocketClient> client(g_socket_client_new());
  g_socket_client_set_timeout(client.get(), kAnswerTimeoutS);
  GObjectPtr<GSocketConnection> connection(
      g_socket_client_connect(client.get(), G_SOCKET_CONNECTABLE(address.get()), nullptr, nullptr));
  if (!connection) return false;
  GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection.get()));
  GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(connection.get()));
  char answer[sizeof kShownAnswer] = {};
  gsize read = 0;
  const bool shown = g_output_stream_write_all(out, kShowRequest, std::strlen(kShowRequest), nullptr, nullptr, nullptr) &&
                     g_input_stream_read_all(in, answer, std::strlen(kShownAnswer), &read, nullptr, nullptr) &&
                     std::string_view(answer, read) == kShownAnswer;
  g_io_stream_close(G_IO_STREAM(connection.get()), nullptr, nullptr);
  return shown;
}

}  // namespace

SingleInstance::~SingleInstance() {
  if (service_) g_socket_service_stop(service_.get());
  if (lock_fd_ >= 0) close(lock_fd_);
}

bool SingleInstance::claim(const std::filesystem::path& profile) {
  lock_fd_ = open((profile / kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock_fd_ < 0) {
    std::fprintf(stderr, "Aviso: no se pudo abrir el bloqueo del perfil (%s); se continúa sin él.\n",
                 std::strerror(errno));
    return true;
  }
  bool locked = false;
  for (int attempt = 0; attempt < kClaimAttempts && !locked; ++attempt) {
    locked = flock(lock_fd_, LOCK_EX | LOCK_NB) == 0;
    if (locked) break;
    if (ask_running_instance(profile)) {
      close(lock_fd_);
      lock_fd_ = -1;
      std::printf("QUINTAVELLORO ya está abierto: se muestra su ventana.\n");
      std::fflush(stdout);
      return false;
    }
    g_usleep(kClaimPauseUs);
  }
  if (!locked) {
    close(lock_fd_);
    lock_fd_ = -1;
    std::fprintf(stderr, "Aviso: QUINTAVELLORO ya está abierto con estos datos, pero su ventana no respondió.\n");
    return false;
  }

  // The profile is ours: a socket left by a process that ended is replaced.
  const std::filesystem::path socket_path = profile / kSocketName;
  unlink(socket_path.c_str());
  service_.reset(g_socket_service_new());
  GObjectPtr<GSocketAddress> address = socket_address(profile);
  GError* raw_error = nullptr;
  if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service_.get()), address.get(), G_SOCKET_TYPE_STREAM,
                                     G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, &raw_error)) {
    GErrorPtr error(raw_error);
    std::fprintf(stderr, "Aviso: otra apertura de QUINTAVELLORO no podrá mostrar esta ventana: %s\n",
                 error ? error->message : "error desconocido");
    service_.reset();
    return true;
  }
  g_signal_connect(service_.get(), "incoming", G_CALLBACK(on_incoming), this);
  g_socket_service_start(service_.get());
  return true;
}

void SingleInstance::present_on_request(GtkWindow* window) {
  window_ = window;
  window_seen_ = true;
  // A closing window shows no more: later starts wait for the profile instead.
  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                     auto* instance = static_cast<SingleInstance*>(self);
                     instance->window_ = nullptr;
                     if (instance->service_) g_socket_listener_close(G_SOCKET_LISTENER(instance->service_.get()));
                   }), this);
  if (requested_) present();
}

gboolean SingleInstance::on_incoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer self) {
  auto* instance = static_cast<SingleInstance*>(self);
  if (instance->ending()) return FALSE;  // closed unanswered
  instance->requested_ = true;
  instance->present();
  GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection));
  g_output_stream_write_all(out, kShownAnswer, std::strlen(kShownAnswer), nullptr, nullptr, nullptr);
  return FALSE;  // the connection is closed once this returns
}

bool SingleInstance::ending() const { return window_ == nullptr && window_seen_; }

void SingleInstance::present() {
  if (window_ == nullptr) return;  // shown when it exists
  requested_ = false;
  gtk_window_present(window_);
}

}  // namespace qv::platform
