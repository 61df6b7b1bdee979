/*
 * Carries updater events between the page and a worker thread. A page request enters through
 * on_page_event, which runs the updater on a detached thread; what the updater emits is queued to
 * the main loop, where deliver evaluates a script that calls the page's listeners. The busy_ flag
 * admits one run at a time.
 */
#include "updater_channel.h"

#include <curl/curl.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <thread>

#include "command_bridge.h"
#include "page_source.h"
#include "token_message_script.h"
#include "updater_settings.h"

namespace qv::platform {
namespace {

constexpr std::string_view kEventsGlobal = "__QUINTAVELLORO_EVENTS__";

// One event on its way to the main loop. It owns copies of the name and payload, since the
// emitting call has returned by the time it is delivered.
struct PendingEvent {
  UpdaterChannel* channel;
  std::string event;
  nlohmann::json payload;
};

gboolean quit_main_loop(gpointer) {
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

// Invalid UTF-8 is written as the replacement character; the library's default would throw.
std::string as_json(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// Each listen call wraps its callback anew, so one callback registered twice is called twice and
// each returned function removes its own entry. Delivery walks a copy of the set, so listeners may
// come or go meanwhile, and one that throws does not stop the rest.
std::string updater_events_script(const std::string& token) {
  return token_message_script(token, R"JS(  const listeners = new Map();
  const listen = (event, callback) => {
    const name = String(event);
    if (!listeners.has(name)) listeners.set(name, new Set());
    const entry = (message) => callback(message);
    listeners.get(name).add(entry);
    return () => { listeners.get(name).delete(entry); };
  };
  const emit = (event) => post({ token, event: String(event) }).then(() => undefined, (e) => {
    throw rejectionText(e);
  });
  const deliver = (from, event, payload) => {
    if (from !== token || !listeners.has(event)) return;
    for (const entry of [...listeners.get(event)]) {
      try { entry({ event, payload }); } catch (e) { console.error(e); }
    }
  };
  Object.defineProperty(window, ")JS" + std::string(kEventsGlobal) + R"JS(", {
    value: Object.freeze({ listen, emit, deliver }), writable: false, configurable: false, enumerable: false,
  });
)JS");
}

UpdaterChannel::UpdaterChannel(WebKitUserContentManager* content_manager, std::string token)
    : token_(std::move(token)), settings_(linux_updater_settings()) {
  // Runs before this class starts a thread, as curl's global setup may not be thread-safe.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  system_ = std::make_unique<LinuxUpdateSystem>(linux_https_options(), running_executable(),
                                                [] { g_idle_add(quit_main_loop, nullptr); });
  add_page_script(content_manager, updater_events_script(token_));
}

// Only an unknown name is returned as an error; a request made while busy succeeds and is answered
// by an ERROR status event.
std::expected<void, std::string> UpdaterChannel::on_page_event(std::string_view event) {
  if (event != updater::kCheckEvent && event != updater::kInstallEvent) {
    return std::unexpected("event " + std::string(event) + " not found");
  }
  auto emit = [this](std::string_view name, const nlohmann::json& payload) {
    if (name == updater::kStatusEvent && payload.value("status", "") == "ERROR") {
      std::fprintf(stderr, "Actualización: %s\n", payload.value("error", "").c_str());
    }
    g_idle_add(
        [](gpointer data) {
          std::unique_ptr<PendingEvent> pending(static_cast<PendingEvent*>(data));
          pending->channel->deliver(pending->event, pending->payload);
          return G_SOURCE_REMOVE;
        },
        new PendingEvent{this, std::string(name), payload});
  };
  // The exchange tests and claims in one step, so of two requests only one sees false.
  if (busy_.exchange(true)) {
    emit(updater::kStatusEvent, nlohmann::json{{"status", "ERROR"},
                                               {"error", "Ya hay una búsqueda o instalación de actualizaciones en curso"}});
    return {};
  }
  // The name and emit are captured by value because the thread outlives this call.
  std::thread([this, name = std::string(event), emit] {
    updater::run_updater_event(name, *system_, settings_, emit);
    busy_ = false;
  }).detach();
  return {};
}

void UpdaterChannel::deliver(std::string_view event, const nlohmann::json& payload) {
  if (view_ == nullptr) return;
  const char* uri = webkit_web_view_get_uri(view_);
  if (uri == nullptr || !std::string_view(uri).starts_with(kPageUrl)) return;  // only our own page hears it
  // The JSON forms serve as JavaScript literals, so quotes or line breaks in the payload stay
  // inside their strings.
  const std::string script = "(() => { const channel = window." + std::string(kEventsGlobal) +
                             "; if (channel) channel.deliver(" + as_json(token_) + ", " + as_json(std::string(event)) +
                             ", " + as_json(payload) + "); })();";
  webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace qv::platform
