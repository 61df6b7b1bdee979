// Starts the local service (node dist/main.js) when nothing answers on its port.
// Written once against the small LauncherSystem interface; each platform supplies
// the real one. Every launcher run is independent and keeps no state; the system
// object must be usable from several threads at once and outlive every launcher.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::launcher {

struct SpawnRequest {
  std::string program;                  // looked up on the search path
  std::vector<std::string> args;        // not including the program itself
  std::filesystem::path working_dir;
  std::vector<std::pair<std::string, std::string>> env;  // set on top of the host's environment
  bool verbatim_command_line = false;   // Windows: args joined as written (for cmd /C)
};

class LauncherSystem {
 public:
  virtual ~LauncherSystem() = default;
  // Whether something accepts a TCP connection on 127.0.0.1:3000 within 200 ms.
  virtual bool service_answers() = 0;
  // The working directory and the executable's folder; empty when unknown.
  virtual std::filesystem::path current_dir() = 0;
  virtual std::filesystem::path executable_dir() = 0;
  virtual bool exists(const std::filesystem::path& path) = 0;
  // Starts a detached process (not waited for); its id, or the system's reason.
  virtual std::expected<long, std::string> spawn(const SpawnRequest& request) = 0;
  virtual void write_out(std::string_view line) = 0;  // one line, line feed added
  virtual void write_err(std::string_view line) = 0;
};

inline constexpr std::string_view kServiceActiveLine =
    "QUINTAVELLORO API ya se encuentra activa en http://localhost:3000";
inline constexpr std::string_view kStartingLine =
    "Iniciando backend QUINTAVELLORO API (NestJS Local Suite) en segundo plano...";
inline constexpr std::string_view kNotFoundWarning =
    "Aviso: No se localizó apps/api/dist/main.js en los directorios evaluados.";
inline constexpr std::string_view kBackendActive = "Backend activo en http://localhost:3000";
inline constexpr std::string_view kBackendStarting = "Iniciando backend NestJS en segundo plano...";

// The four candidate service folders, in the order they are tried.
std::vector<std::filesystem::path> candidate_folders(const std::filesystem::path& working_dir,
                                                     const std::filesystem::path& executable_dir,
                                                     const std::filesystem::path& development_dir);

// F/node_modules, the platform's list separator, then F/../../node_modules.
std::string node_path_for(const std::filesystem::path& folder);

// The text form of a path (invalid parts replaced by U+FFFD).
std::string path_text(const std::filesystem::path& path);

// The start of `node` and the shell fall-back. The fall-back passes the entry script
// and NODE_PATH through the environment; no path is ever spliced into a command text.
SpawnRequest node_request(const std::filesystem::path& folder);
SpawnRequest shell_fallback_request(const std::filesystem::path& folder);

// The launcher thread's body.
void launch_local_service(LauncherSystem& system, const std::filesystem::path& development_dir);

// Starts one detached launcher thread.
void spawn_backend_thread(LauncherSystem& system, const std::filesystem::path& development_dir);

// The command body: checks the port, starts a launcher when it is closed.
std::string ensure_backend_running(LauncherSystem& system, const std::filesystem::path& development_dir);

// The development service folder set at build time (may be empty).
std::filesystem::path development_service_dir();

}  // namespace qv::launcher
