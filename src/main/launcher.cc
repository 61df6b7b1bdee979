/*
 * Finds the local service's entry script and starts it with node, unless the service already
 * answers. ensure_backend_running probes once and hands the work to a detached thread, so its
 * caller does not wait for the search or the start. That thread probes again, takes the first
 * candidate folder that holds dist/main.js, and tries node directly before going through the
 * shell. The LauncherSystem is shared by reference with the thread and must outlive it.
 */
#include "launcher.h"

#include <string>
#include <system_error>
#include <thread>

#include "platform_words.h"
#include "text_codec.h"

namespace qv::launcher {
namespace fs = std::filesystem;

#ifdef _WIN32
inline constexpr char kListSeparator = ';';
#else
inline constexpr char kListSeparator = ':';
#endif

// Name of the variable that carries the entry script into the shell fall-back.
inline constexpr std::string_view kEntryVariable = "QV_SERVICE_ENTRY";

// The order is the precedence, since the first folder with an entry script wins. The executable's
// entry climbs four levels: from /r/a/b/c/d it leads to /r/apps/api.
std::vector<fs::path> candidate_folders(const fs::path& working_dir, const fs::path& executable_dir,
                                        const fs::path& development_dir) {
  std::vector<fs::path> folders{
      working_dir / "apps" / "api",
      working_dir / ".." / ".." / "apps" / "api",
      executable_dir / ".." / ".." / ".." / ".." / "apps" / "api",
  };
  // An unset development folder would otherwise be searched relative to the working directory.
  if (!development_dir.empty()) folders.push_back(development_dir);
  return folders;
}

std::string path_text(const fs::path& path) {
#ifdef _WIN32
  // Wide paths may hold unpaired surrogates: they become U+FFFD.
  const std::wstring& wide = path.native();
  return base::utf16_to_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
#else
  // Paths are bytes here; they go to the process unchanged.
  return path.native();
#endif
}

// Lists the folder's own modules first, then those two levels up. For /r/apps/api the second entry
// is /r/apps/api/../../node_modules, which is /r/node_modules.
std::string node_path_for(const fs::path& folder) {
  return path_text(folder / "node_modules") + kListSeparator + path_text(folder / ".." / ".." / "node_modules");
}

static fs::path entry_script(const fs::path& folder) { return folder / "dist" / "main.js"; }

// PORT repeats kServicePort from the configuration as text; the two must change together.
SpawnRequest node_request(const fs::path& folder) {
  return {"node", {path_text(entry_script(folder))}, folder, {{"NODE_PATH", node_path_for(folder)}, {"PORT", "3000"}},
          false};
}

// The script path travels in an environment variable and not in the command line, so spaces in it
// need no escaping.
SpawnRequest shell_fallback_request(const fs::path& folder) {
  std::vector<std::pair<std::string, std::string>> env{{"NODE_PATH", node_path_for(folder)},
                                                       {std::string(kEntryVariable), path_text(entry_script(folder))}};
#ifdef _WIN32
  // cmd expands the variable once, inside quotes: its value is never parsed as commands.
  return {"cmd", {"/D", "/V:OFF", "/S", "/C", "\"node \"%" + std::string(kEntryVariable) + "%\"\""}, folder,
          std::move(env), true};
#else
  // The quotes keep the expanded path one argument, and exec lets node take over the shell's
  // process.
  return {"/bin/sh", {"-c", "exec node \"$" + std::string(kEntryVariable) + "\""}, folder, std::move(env), false};
#endif
}

void launch_local_service(LauncherSystem& system, const fs::path& development_dir) {
  // Probes again because the service may have come up since the caller's own check.
  if (system.service_answers()) {
    system.write_out(kServiceActiveLine);
    return;
  }
  system.write_out(kStartingLine);

  const std::vector<fs::path> candidates =
      candidate_folders(system.current_dir(), system.executable_dir(), development_dir);
  // Points into `candidates`, which must stay alive and unchanged until the last spawn below.
  const fs::path* chosen = nullptr;
  for (const fs::path& folder : candidates) {
    if (system.exists(entry_script(folder))) {
      chosen = &folder;
      break;
    }
  }
  if (chosen == nullptr) {
    system.write_err(kNotFoundWarning);
    return;
  }

  auto started = system.spawn(node_request(*chosen));
  // Success means only that the process was created, not that the service answers yet.
  if (started) {
    system.write_out("Servicio API iniciado con éxito. PID: " + std::to_string(*started));
    return;
  }
  system.write_err("Fallo al ejecutar node directamente: " + started.error() + ". Intentando con " +
                   std::string(printer::kBuildPlatformWords.shell) + "...");
  (void)system.spawn(shell_fallback_request(*chosen));  // a failure here is silent
}

void spawn_backend_thread(LauncherSystem& system, const fs::path& development_dir) {
  try {
    // The folder is copied because the thread can outlive this call and the caller's path;
    // `system` is captured by reference.
    std::thread([&system, development_dir] {
      try {
        launch_local_service(system, development_dir);
      } catch (...) {
        // A launcher never takes the host down.
      }
    }).detach();
  } catch (const std::system_error& e) {
    system.write_err(std::string("Aviso: no se pudo crear el hilo del servicio local: ") + e.what());
  }
}

std::string ensure_backend_running(LauncherSystem& system, const fs::path& development_dir) {
  if (system.service_answers()) return std::string(kBackendActive);
  spawn_backend_thread(system, development_dir);
  // Returned at once, while the thread may still be searching; the result of the start goes to the
  // output lines only.
  return std::string(kBackendStarting);
}

fs::path development_service_dir() {
#ifdef QV_DEV_SERVICE_DIR
  return fs::u8path(QV_DEV_SERVICE_DIR);
#else
  // An empty path makes candidate_folders leave this entry out.
  return {};
#endif
}

}  // namespace qv::launcher
