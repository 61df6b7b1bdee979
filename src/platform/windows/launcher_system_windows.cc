/*
 * Probes the service over TCP, looks up the launcher's folders, starts child processes without a
 * console window and writes flushed lines to the standard streams. A spawn builds the command line
 * and a merged environment block, hands both to CreateProcessW, closes the returned handles and
 * gives back the process id. The only state kept between calls is the one-time Winsock start, made
 * by the first probe.
 */
#include "launcher_system_windows.h"

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
// clang-format on

#include <cstdio>
#include <cwctype>
#include <string>
#include <system_error>
#include <vector>

#include "command_line.h"
#include "config.h"

namespace qv::platform {
namespace fs = std::filesystem;

namespace {

// Owns one Win32 handle. Both null and INVALID_HANDLE_VALUE count as empty, because Win32 calls
// report failure with either.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

 private:
  HANDLE handle_;
};

class Socket {
 public:
  explicit Socket(SOCKET socket) : socket_(socket) {}
  ~Socket() {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  SOCKET get() const { return socket_; }

 private:
  SOCKET socket_;
};

bool winsock_ready() {
  // A function-local static is initialised once even if several threads probe together. A failed
  // start is remembered too, so later probes return false without retrying.
  static const bool ready = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return ready;
}

std::string system_message(DWORD code) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in `buffer`, hence
  // the cast and the LocalFree below. IGNORE_INSERTS is needed because no insert arguments are
  // given.
  DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                    FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length != 0 && buffer != nullptr ? std::wstring(buffer, length) : std::wstring();
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && std::iswspace(text.back())) text.pop_back();
  if (text.empty()) return "error " + std::to_string(code);
  return narrow(text) + " (os error " + std::to_string(code) + ")";
}

// Windows ignores case in environment names, so an override of "PATH" must also replace an
// inherited "Path".
bool same_name(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  }
  return true;
}

// The host's environment block with the request's variables replacing those of the same name.
std::wstring environment_block(const launcher::SpawnRequest& request) {
  std::vector<std::pair<std::wstring, std::wstring>> overrides;
  for (const auto& [name, value] : request.env) overrides.emplace_back(widen(name), widen(value));
  std::wstring block;
  if (wchar_t* current = GetEnvironmentStringsW(); current != nullptr) {
    // The block is a run of null-terminated strings ended by an empty one; each step skips an
    // entry and its terminator.
    for (const wchar_t* entry = current; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
      std::wstring_view text(entry);
      std::size_t equals = text.find(L'=', 1);  // names like "=C:" start with '='
      std::wstring_view name = text.substr(0, equals);
      bool replaced = false;
      for (const auto& [override_name, value] : overrides) replaced |= same_name(name, override_name);
      if (!replaced) {
        block.append(text);
        block += L'\0';
      }
    }
    FreeEnvironmentStringsW(current);
  }
  for (const auto& [name, value] : overrides) {
    block += name + L"=" + value;
    block += L'\0';
  }
  // An extra null after the last entry's own marks the end of the block.
  block += L'\0';
  return block;
}

void write_line(FILE* stream, std::string_view line) {
  // Text and newline go out in one fwrite, so lines from several threads do not mix.
  std::string text(line);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

bool tcp_port_answers(const char* ipv4_host, unsigned short port, int timeout_ms) {
  // Winsock must be running before the first socket call.
  if (!winsock_ready()) return false;
  Socket socket(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  if (socket.get() == INVALID_SOCKET) return false;
  u_long non_blocking = 1;
  // Non-blocking, so that connect returns at once and select below sets the limit on the wait.
  ioctlsocket(socket.get(), FIONBIO, &non_blocking);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  if (inet_pton(AF_INET, ipv4_host, &address.sin_addr) != 1) return false;
  if (connect(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return true;
  if (WSAGetLastError() != WSAEWOULDBLOCK) return false;
  fd_set writable, failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  FD_SET(socket.get(), &writable);
  FD_SET(socket.get(), &failed);
  // Whole seconds and the rest in microseconds: 1500 ms gives 1 s and 500000 us.
  timeval timeout{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
  // Winsock ignores the first argument. Zero means the time ran out and a negative result is an
  // error; both count as no answer. A refused connection shows up in the `failed` set, which is
  // why that set is watched as well.
  if (select(0, nullptr, &writable, &failed, &timeout) <= 0) return false;
  return FD_ISSET(socket.get(), &writable) && !FD_ISSET(socket.get(), &failed);
}

bool WindowsLauncherSystem::service_answers() {
  return tcp_port_answers(std::string(config::kServiceHost).c_str(), config::kServicePort,
                          config::kServiceProbeTimeoutMs);
}

fs::path WindowsLauncherSystem::current_dir() {
  std::error_code error;
  fs::path path = fs::current_path(error);
  // A failed lookup gives an empty path instead of an exception.
  return error ? fs::path{} : path;
}

fs::path WindowsLauncherSystem::executable_dir() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    // A truncated path returns the full buffer size, so only a smaller length is complete.
    // Otherwise the buffer doubles, 260 to 520 and so on, and the call is repeated.
    if (length < buffer.size()) {
      buffer.resize(length);
      return fs::path(buffer).parent_path();
    }
    buffer.resize(buffer.size() * 2);
  }
}

bool WindowsLauncherSystem::exists(const fs::path& path) {
  std::error_code error;
  // The link itself is examined, not its target, so a dangling link counts as existing; a status
  // that cannot be read gives false.
  return fs::exists(fs::symlink_status(path, error));
}

std::expected<long, std::string> WindowsLauncherSystem::spawn(const launcher::SpawnRequest& request) {
  std::wstring command_line = build_command_line(request.program, request.args, request.verbatim_command_line);
  std::wstring environment = environment_block(request);
  std::wstring working_dir = request.working_dir.wstring();

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  HANDLE streams[] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_ERROR_HANDLE)};
  bool inherit = true;
  // STARTF_USESTDHANDLES replaces all three streams together, so one missing stream turns
  // inheritance off for the child.
  for (HANDLE stream : streams) inherit &= stream != nullptr && stream != INVALID_HANDLE_VALUE;
  if (inherit) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = streams[0];
    startup.hStdOutput = streams[1];
    startup.hStdError = streams[2];
  }
  PROCESS_INFORMATION process{};
  // The Unicode flag must go with the wide environment block. An empty working folder is passed as
  // null, and the child then starts in the launcher's current one.
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, inherit ? TRUE : FALSE,
                      CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, environment.data(),
                      working_dir.empty() ? nullptr : working_dir.c_str(), &startup, &process)) {
    // Read before any other call can overwrite it.
    DWORD code = GetLastError();
    // A fixed text, since the system's own message depends on the Windows language.
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return std::unexpected(std::string("program not found"));
    return std::unexpected(system_message(code));
  }
  // Released at once: the service is never waited for.
  Handle thread(process.hThread);
  Handle child(process.hProcess);
  return static_cast<long>(process.dwProcessId);
}

void WindowsLauncherSystem::write_out(std::string_view line) { write_line(stdout, line); }

void WindowsLauncherSystem::write_err(std::string_view line) { write_line(stderr, line); }

}  // namespace qv::platform
