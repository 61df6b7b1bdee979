/*
 * Implements the launcher's contact with Linux: probing the service port, finding folders,
 * starting the service process and writing console lines. spawn builds the argument and
 * environment texts, turns them into null-terminated pointer arrays, starts the child in its own
 * session and folder, and leaves a detached thread to collect it. The small owning classes release
 * descriptors and spawn helpers on every return path. Nothing is kept between calls, and failures
 * come back as values.
 */
#include "launcher_system_linux.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "config.h"

extern char** environ;

namespace qv::platform {
namespace fs = std::filesystem;

namespace {

// Not copyable, because two owners would close the same descriptor number, which may belong to
// another file by then.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Owns one posix_spawn helper object (attributes or file actions) from init to destroy.
template <typename T, int (*Init)(T*), int (*Destroy)(T*)>
class SpawnObject {
 public:
  SpawnObject() { ok_ = Init(&object_) == 0; }
  ~SpawnObject() {
    // Destroying an object whose init failed is undefined, so that case is skipped.
    if (ok_) Destroy(&object_);
  }
  SpawnObject(const SpawnObject&) = delete;
  SpawnObject& operator=(const SpawnObject&) = delete;
  bool ok() const { return ok_; }
  T* get() { return &object_; }

 private:
  T object_{};
  bool ok_ = false;
};

using SpawnAttributes = SpawnObject<posix_spawnattr_t, posix_spawnattr_init, posix_spawnattr_destroy>;
using SpawnFileActions =
    SpawnObject<posix_spawn_file_actions_t, posix_spawn_file_actions_init, posix_spawn_file_actions_destroy>;

void write_line(FILE* stream, std::string_view line) {
  // Text and newline go out in one fwrite, so lines written by several threads do not mix.
  std::string text(line);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

// The host's environment with the request's variables replacing those of the same name.
std::vector<std::string> child_environment(const launcher::SpawnRequest& request) {
  std::vector<std::string> env;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    bool replaced = false;
    for (const auto& [name, value] : request.env) {
      // The '=' test demands the whole name: a request for PORT drops "PORT=1" but keeps
      // "PORTAL=1". The size test keeps the index in range.
      if (text.size() > name.size() && text.starts_with(name) && text[name.size()] == '=') replaced = true;
    }
    if (!replaced) env.emplace_back(text);
  }
  for (const auto& [name, value] : request.env) env.push_back(name + "=" + value);
  return env;
}

// The pointers refer into the strings themselves, so texts must stay alive and unchanged until the
// spawn call has returned. The closing null marks the end of the array.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  out.reserve(texts.size() + 1);
  for (std::string& text : texts) out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

bool tcp_port_answers(const char* ipv4_host, unsigned short port, int timeout_ms) {
  // Non-blocking, so that connect returns at once and poll can apply the time-out.
  FileDescriptor fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  // Accepts numeric IPv4 text only; a host name such as "localhost" gives false.
  if (::inet_pton(AF_INET, ipv4_host, &address.sin_addr) != 1) return false;
  if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return true;
  if (errno != EINPROGRESS) return false;
  pollfd waiting{fd.get(), POLLOUT, 0};
  // Zero means the time-out passed and -1 an error; both count as no answer.
  if (::poll(&waiting, 1, timeout_ms) != 1) return false;
  int error = 0;
  socklen_t length = sizeof error;
  // A refused connection also wakes poll, so writability alone proves nothing; SO_ERROR holds the
  // outcome of the connect.
  return ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

bool LinuxLauncherSystem::service_answers() {
  return tcp_port_answers(std::string(config::kServiceHost).c_str(), config::kServicePort,
                          config::kServiceProbeTimeoutMs);
}

fs::path LinuxLauncherSystem::current_dir() {
  std::error_code error;
  fs::path path = fs::current_path(error);
  return error ? fs::path{} : path;
}

fs::path LinuxLauncherSystem::executable_dir() {
  std::error_code error;
  // The kernel's own link to the running program, so neither the working directory nor argv[0]
  // matters.
  fs::path path = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path{} : path.parent_path();
}

bool LinuxLauncherSystem::exists(const fs::path& path) {
  std::error_code error;
  // Does not follow a final symbolic link, so a dangling link counts as existing.
  return fs::exists(fs::symlink_status(path, error));
}

std::expected<long, std::string> LinuxLauncherSystem::spawn(const launcher::SpawnRequest& request) {
  SpawnAttributes attributes;
  SpawnFileActions actions;
  if (!attributes.ok() || !actions.ok()) return std::unexpected(std::string(std::strerror(ENOMEM)));
  // Its own session: the service outlives the host and its terminal.
  posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSID);
  // The folder changes in the child only; changing the host's own would affect its other threads.
  if (int error = posix_spawn_file_actions_addchdir_np(actions.get(), request.working_dir.c_str()); error != 0) {
    return std::unexpected(std::string(std::strerror(error)));
  }
  // By convention the first argument is the program's own name.
  std::vector<std::string> argv_texts{request.program};
  argv_texts.insert(argv_texts.end(), request.args.begin(), request.args.end());
  std::vector<std::string> env_texts = child_environment(request);
  std::vector<char*> argv = pointers(argv_texts);
  std::vector<char*> envp = pointers(env_texts);

  pid_t pid = 0;
  // A program name without a slash is searched for in PATH.
  int error = posix_spawnp(&pid, request.program.c_str(), actions.get(), attributes.get(), argv.data(), envp.data());
  if (error == ENOENT) return std::unexpected(std::string("program not found"));
  if (error != 0) return std::unexpected(std::string(std::strerror(error)));
  // The host never waits for the service, but collects it when it ends so no defunct
  // entry stays behind while the window is open.
  std::thread([pid] {
    // A signal can interrupt the wait, so only EINTR repeats it. The thread holds its own copy of
    // pid because spawn returns long before.
    while (::waitpid(pid, nullptr, 0) == -1 && errno == EINTR) {
    }
  }).detach();
  return static_cast<long>(pid);
}

void LinuxLauncherSystem::write_out(std::string_view line) { write_line(stdout, line); }

void LinuxLauncherSystem::write_err(std::string_view line) { write_line(stderr, line); }

}  // namespace qv::platform
