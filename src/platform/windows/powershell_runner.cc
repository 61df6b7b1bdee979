#include "powershell_runner.h"

#include <windows.h>

#include "command_line.h"
#include "win_handle.h"

namespace qv::platform {
namespace {

// Moves what the pipe holds now into `out` (when given). False once every writer has
// closed the pipe and it is empty.
bool drain(HANDLE pipe, std::string* out) {
  for (;;) {
    DWORD available = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return false;
    if (available == 0) return true;
    std::string chunk(available, '\0');
    DWORD count = 0;
    if (!ReadFile(pipe, chunk.data(), available, &count, nullptr)) return false;
    if (out) out->append(chunk.data(), count);
  }
}

// The program's full path from the PATH folders, as "<program>.exe". The current folder is
// not searched, so a file planted in the working folder is never run.
std::optional<std::wstring> find_on_path(const std::string& program) {
  const DWORD length = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (length == 0) return std::nullopt;
  std::wstring path(length, L'\0');
  path.resize(GetEnvironmentVariableW(L"PATH", path.data(), length));
  const std::wstring name = widen(program + ".exe");
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(L';', start);
    if (end == std::wstring::npos) end = path.size();
    std::wstring folder = path.substr(start, end - start);
    start = end + 1;
    if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"') folder = folder.substr(1, folder.size() - 2);
    const bool absolute = (folder.size() >= 3 && folder[1] == L':' && (folder[2] == L'\\' || folder[2] == L'/')) ||
                          folder.rfind(L"\\\\", 0) == 0;
    if (!absolute) continue;
    if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    const std::wstring candidate = folder + name;
    const DWORD attributes = GetFileAttributesW(candidate.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return candidate;
  }
  return std::nullopt;
}

bool make_pipe(UniqueHandle& read_end, UniqueHandle& write_end, SECURITY_ATTRIBUTES& inherit) {
  if (!CreatePipe(read_end.put(), write_end.put(), &inherit, 0)) return false;
  return SetHandleInformation(read_end.get(), HANDLE_FLAG_INHERIT, 0) != 0;
}

}  // namespace

std::optional<ProcessOutput> run_captured(const std::string& program, const std::vector<std::string>& args) {
  const std::optional<std::wstring> executable = find_on_path(program);
  if (!executable) return std::nullopt;
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  UniqueHandle out_read, out_write, err_read, err_write;
  if (!make_pipe(out_read, out_write, inherit) || !make_pipe(err_read, err_write, inherit)) return std::nullopt;
  UniqueHandle null_input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                      OPEN_EXISTING, 0, nullptr));

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_input.get();
  startup.hStdOutput = out_write.get();
  startup.hStdError = err_write.get();

  std::wstring command_line = build_command_line(program, args, /*verbatim=*/false);
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(executable->c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
    return std::nullopt;
  }
  UniqueHandle process(info.hProcess), thread(info.hThread);
  // Only the child holds the write ends now, so the reads end when it does.
  out_write.reset();
  err_write.reset();
  null_input.reset();

  // Both pipes are emptied as the child writes, so it never blocks on a full one. The end of
  // the child ends the reading even when another process started meanwhile (the service
  // launcher) inherited a write end and keeps the pipe open.
  ProcessOutput output;
  bool out_open = true, err_open = true;
  while (out_open || err_open) {
    out_open = out_open && drain(out_read.get(), &output.stdout_bytes);
    err_open = err_open && drain(err_read.get(), nullptr);
    if (WaitForSingleObject(process.get(), 5) == WAIT_OBJECT_0) {
      if (out_open) drain(out_read.get(), &output.stdout_bytes);
      break;
    }
  }
  WaitForSingleObject(process.get(), INFINITE);
  DWORD exit_code = 1;
  GetExitCodeProcess(process.get(), &exit_code);
  output.exit_code = static_cast<int>(exit_code);
  return output;
}

}  // namespace qv::platform
