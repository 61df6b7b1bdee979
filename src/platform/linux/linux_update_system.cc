/*
 * Fetches update data over HTTPS and replaces the installed executable with a downloaded package.
 * fetch keeps a small answer in memory, while download streams to a file in a private temporary
 * folder and returns its path. hand_over takes that path, writes a complete copy beside the
 * installed file, renames it into place, starts it and then ends the host. Until the rename
 * succeeds the installed program is untouched, and discard removes the package with its folder.
 */
#include "linux_update_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace qv::platform {
namespace {

namespace fs = std::filesystem;

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Lets callers see a write error that is reported only at close. Resetting fd_ makes a second
  // call, and the destructor, do nothing.
  int close() {
    const int result = fd_ >= 0 ? ::close(fd_) : 0;
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// Reads errno, so it must run before another call can change it.
std::string system_error(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    // write may take less than asked: if 60 of 100 bytes go out, the loop continues with the other
    // 40.
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    // Zero progress counts as failure, since repeating it could loop forever.
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Copies `from` into the open file `fd`.
bool copy_into(const fs::path& from, int fd) {
  Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return false;
  char buffer[64 * 1024];
  while (true) {
    const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!write_all(fd, std::string_view(buffer, static_cast<std::size_t>(n)))) return false;
  }
}

}  // namespace

fs::path running_executable() {
  std::error_code error;
  fs::path path = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path{} : path;
}

std::expected<std::string, std::string> LinuxUpdateSystem::fetch(const std::string& url, std::size_t limit) {
  std::string body;
  auto result = https_get(url, options_, limit, [&](std::string_view chunk) {
    // Memory stays bounded, because https_get refuses a piece that would pass limit before it
    // reaches this point.
    body.append(chunk);
    return true;
  });
  if (!result) return std::unexpected(result.error());
  return body;
}

std::expected<fs::path, std::string> LinuxUpdateSystem::download(const std::string& url, std::size_t limit) {
  std::error_code ignored;
  fs::path base = fs::temp_directory_path(ignored);
  if (base.empty()) base = "/tmp";
  std::string pattern = (base / "quintavelloro-update-XXXXXX").string();
  // Fills in the X characters of pattern, which from here on holds the real folder name. The
  // folder is open to this user only.
  if (::mkdtemp(pattern.data()) == nullptr) return std::unexpected(system_error("no se pudo crear la carpeta temporal"));
  const fs::path file = fs::path(pattern) / "package";
  Fd out(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (out.get() < 0) {
    fs::remove_all(pattern, ignored);
    return std::unexpected(system_error("no se pudo crear el archivo temporal"));
  }
  auto result = https_get(url, options_, limit, [&](std::string_view chunk) { return write_all(out.get(), chunk); });
  // Closed before the path is returned, so the file is complete. A close error counts only if the
  // transfer succeeded, which keeps the first error.
  if (out.close() != 0 && result) result = std::unexpected(system_error("no se pudo guardar la descarga"));
  if (!result) {
    discard(file);
    return std::unexpected(result.error());
  }
  return file;
}

void LinuxUpdateSystem::discard(const fs::path& package) {
  std::error_code ignored;
  fs::remove(package, ignored);
  fs::remove(package.parent_path(), ignored);  // the private folder, once empty
}

std::expected<void, std::string> LinuxUpdateSystem::hand_over(const fs::path& package, const updater::PlatformEntry&) {
  if (installed_.empty()) return std::unexpected("no se encontró el ejecutable instalado");
  const fs::path folder = installed_.parent_path();
  // Placed in the target's own folder because rename cannot cross file systems, and the temporary
  // folder is often on another one.
  std::string temporary = (folder / ".quintavelloro-update-XXXXXX").string();
  Fd out(::mkostemp(temporary.data(), O_CLOEXEC));
  if (out.get() < 0) return std::unexpected(system_error(("no se puede escribir en " + folder.string()).c_str()));
  auto fail = [&](const char* what) {
    // The text is built before unlink, which could change errno.
    std::string text = system_error(what);
    ::unlink(temporary.c_str());
    return std::unexpected(text);
  };
  if (!copy_into(package, out.get())) return fail("no se pudo copiar la nueva versión");
  // mkostemp creates the file readable and writable by its owner only, so the execute permission
  // has to be added.
  if (::fchmod(out.get(), 0755) != 0) return fail("no se pudo marcar la nueva versión como ejecutable");
  // The contents reach the disk before the rename; otherwise a power cut could leave the installed
  // name on an incomplete file.
  if (::fsync(out.get()) != 0) return fail("no se pudo guardar la nueva versión en disco");
  if (out.close() != 0) return fail("no se pudo guardar la nueva versión en disco");
  // Swaps the name in one step. The running process keeps the old file open, whereas writing into
  // a running executable is refused by Linux.
  if (::rename(temporary.c_str(), installed_.c_str()) != 0) return fail("no se pudo reemplazar el ejecutable instalado");
  Fd directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Makes the rename itself durable. A failure here is ignored because the new version is already
  // in place.
  if (directory.get() >= 0) ::fsync(directory.get());
  discard(package);

  std::error_code no_dir;
  // Starts by the stored path, because after the rename /proc/self/exe of this process refers to
  // the replaced file.
  launcher::SpawnRequest start{installed_.string(), {}, fs::current_path(no_dir), {}, false};
  if (auto started = processes_.spawn(start); !started) {
    return std::unexpected("la nueva versión quedó instalada pero no se pudo iniciar: " + started.error());
  }
  // Reached only once the new version has started; if the start fails, the host keeps running.
  end_host_();
  return {};
}

}  // namespace qv::platform
