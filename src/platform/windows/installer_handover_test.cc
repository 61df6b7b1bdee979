// The update hand-over under Windows (or wine): a stand-in installer in a folder with spaces
// and non-ASCII letters is started in passive mode with exactly "/P".
#include "installer_handover.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace qv::platform {
namespace {

namespace fs = std::filesystem;

// Only the command is computed, so these paths need not exist. The second case joins an upper-case
// extension with a non-ASCII folder, and the path must come back as UTF-8 with its case kept.
TEST(InstallerHandOver, PassiveModeForEachKindOfInstaller) {
  struct Case {
    fs::path installer;
    std::string program;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {L"C:\\Temp\\QUINTAVELLORO_1.0.4_x64-setup.exe", "C:\\Temp\\QUINTAVELLORO_1.0.4_x64-setup.exe", {"/P"}},
      {L"C:\\Temp\\Actualización\\setup.EXE", "C:\\Temp\\Actualización\\setup.EXE", {"/P"}},
      {L"C:\\Temp\\QUINTAVELLORO_1.0.4_x64_es-ES.msi", "msiexec.exe",
       {"/i", "C:\\Temp\\QUINTAVELLORO_1.0.4_x64_es-ES.msi", "/passive"}},
  };
  for (const auto& c : cases) {
    const InstallerStart start = passive_installer_start(c.installer);
    EXPECT_EQ(start.program, c.program);
    EXPECT_EQ(start.args, c.args);
  }
}

TEST(InstallerHandOver, StartsTheInstallerWithoutWaiting) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const fs::path stand_in = fs::path(self).parent_path() / L"standin_installer.exe";
  ASSERT_TRUE(fs::exists(stand_in));
  const fs::path folder = fs::temp_directory_path() / L"qv actualización prueba";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path installer = folder / L"QUINTAVELLORO 1.0.4 setup.exe";
  fs::copy_file(stand_in, installer);

  ASSERT_TRUE(start_installer(installer).has_value());
  const fs::path record = installer.wstring() + L".ran";
  // The start returns before the child has done its work, so its record is polled for up to 300 x
  // 100 ms = 30 s.
  for (int i = 0; i < 300 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::ifstream in(record);
  std::stringstream text;
  text << in.rdbuf();
  // The whole text is compared, so an extra argument fails the test as well as a missing one.
  EXPECT_EQ(text.str(), "/P\n");
  // Windows would refuse to delete the record while this stream holds it open.
  in.close();
  fs::remove_all(folder);
}

TEST(InstallerHandOver, AMissingInstallerIsAClearError) {
  auto started = start_installer(fs::temp_directory_path() / L"no-existe-setup.exe");
  ASSERT_FALSE(started.has_value());
  EXPECT_NE(started.error().find("no se pudo iniciar el instalador"), std::string::npos);
}

}  // namespace
}  // namespace qv::platform
