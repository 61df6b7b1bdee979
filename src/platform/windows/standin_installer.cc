// Stand-in for an update installer in the hand-over test: records the arguments it was
// started with, one a line, into "<its own path>.ran".
#include <windows.h>

#include <cstdio>
#include <string>

int main() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring record = std::wstring(self) + L".ran";
  FILE* out = _wfopen((record + L".part").c_str(), L"w");
  if (out == nullptr) return 1;
  for (int i = 1; i < count; ++i) std::fwprintf(out, L"%ls\n", args[i]);
  std::fclose(out);
  MoveFileW((record + L".part").c_str(), record.c_str());  // the record appears whole
  return 0;
}
