/*
 * Follows a download to its end and reports the outcome in a dialog and on standard output. Two
 * signal handlers share one heap-allocated record: the failure handler only stores the reason, and
 * the finish handler takes ownership of the record, reads the reason and chooses the notice. This
 * relies on WebKit emitting "finished" after "failed" too, so the record is released in both
 * cases.
 */
#include "download_notice.h"

#include <cstdio>
#include <memory>
#include <string>

#include "desktop_launch.h"
#include "gobject_ptr.h"

namespace qv::platform {
namespace {

// Positive, because GTK's predefined response codes are negative.
constexpr gint kOpenFolder = 1;

// What a download's signals share until it ends.
struct DownloadWatch {
  std::string failure;  // the reason, once "failed" came
};

// The file's path, or empty when the download never got a destination.
std::string destination_path(WebKitDownload* download) {
  const char* uri = webkit_download_get_destination(download);
  if (uri == nullptr) return {};
  GCharPtr path(g_filename_from_uri(uri, nullptr, nullptr));
  return path ? std::string(path.get()) : std::string();
}

// Runs for every way of closing the notice, and every one destroys it. The folder text belongs to
// the dialog, so it must be used before the destroy call.
void on_notice_response(GtkDialog* notice, gint response, gpointer) {
  const auto* folder = static_cast<const std::string*>(g_object_get_data(G_OBJECT(notice), "qv-folder"));
  if (response == kOpenFolder && folder != nullptr) {
    GCharPtr uri(g_filename_to_uri(folder->c_str(), nullptr, nullptr));
    auto opened = uri ? open_with_desktop(uri.get()) : std::unexpected(std::string("ruta no válida"));
    if (!opened) std::fprintf(stderr, "Aviso: no se pudo abrir la carpeta %s: %s\n", folder->c_str(), opened.error().c_str());
  }
  gtk_widget_destroy(GTK_WIDGET(notice));
}

// gtk_widget_get_toplevel returns the topmost ancestor even when that is not a window, hence the
// second check. With no window the notice simply has no parent.
GtkWindow* window_of(WebKitDownload* download) {
  WebKitWebView* view = webkit_download_get_web_view(download);
  GtkWidget* toplevel = view != nullptr ? gtk_widget_get_toplevel(GTK_WIDGET(view)) : nullptr;
  return toplevel != nullptr && gtk_widget_is_toplevel(toplevel) ? GTK_WINDOW(toplevel) : nullptr;
}

void show_notice(WebKitDownload* download, const char* title, GtkMessageType type, const std::string& text,
                 const std::string& folder) {
  GtkWidget* notice = gtk_message_dialog_new(window_of(download), GTK_DIALOG_DESTROY_WITH_PARENT, type,
                                             GTK_BUTTONS_NONE, "%s", title);
  // The text goes through "%s" because it contains a file name: a name such as 50%s.json must not
  // be read as a format.
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(notice), "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(notice), title);
  if (!folder.empty()) {
    gtk_dialog_add_button(GTK_DIALOG(notice), "Abrir carpeta", kOpenFolder);
    // The dialog owns this copy of the folder and deletes it when its data is cleared, so the
    // caller's string need not outlive the call.
    g_object_set_data_full(G_OBJECT(notice), "qv-folder", new std::string(folder),
                           [](gpointer folder) { delete static_cast<std::string*>(folder); });
  }
  gtk_dialog_add_button(GTK_DIALOG(notice), "Cerrar", GTK_RESPONSE_CLOSE);
  gtk_dialog_set_default_response(GTK_DIALOG(notice), folder.empty() ? GTK_RESPONSE_CLOSE : kOpenFolder);
  g_signal_connect(notice, "response", G_CALLBACK(on_notice_response), nullptr);
  // Shown without running a nested loop: the call returns at once and the answer comes through the
  // "response" signal.
  gtk_widget_show(notice);
}

void on_failed(WebKitDownload*, GError* error, gpointer data) {
  // The fallback text also matters as a marker, since on_finished recognises a failure by this
  // string not being empty.
  static_cast<DownloadWatch*>(data)->failure = error != nullptr ? error->message : "error desconocido";
}

void on_finished(WebKitDownload* download, gpointer data) {
  const std::unique_ptr<DownloadWatch> watch(static_cast<DownloadWatch*>(data));
  // Both handlers were connected with the same data pointer, so one call removes them both before
  // the record is deleted on return.
  g_signal_handlers_disconnect_by_data(download, data);
  const std::string path = destination_path(download);
  // For /home/u/copia.json the name is copia.json and the folder /home/u. Without a destination
  // the notice speaks of "descarga" in the folder ".".
  GCharPtr name(g_path_get_basename(path.empty() ? "descarga" : path.c_str()));
  GCharPtr folder(g_path_get_dirname(path.empty() ? "." : path.c_str()));
  if (!watch->failure.empty()) {
    std::printf("Descarga fallida: %s: %s\n", path.c_str(), watch->failure.c_str());
    std::fflush(stdout);
    // The web view's own reason is not in Spanish: it stays in the diagnostic line.
    show_notice(download, "Descarga fallida", GTK_MESSAGE_ERROR,
                std::string("No se pudo guardar «") + name.get() + "» en la carpeta " + folder.get() +
                    ". Compruebe que la carpeta existe, que se puede escribir en ella y que queda espacio libre.",
                {});
    return;
  }
  std::printf("Descarga completada: %s\n", path.c_str());
  std::fflush(stdout);
  show_notice(download, "Descarga completada", GTK_MESSAGE_INFO,
              std::string("«") + name.get() + "» se guardó en la carpeta " + folder.get() + ".", folder.get());
}

}  // namespace

// Call this once for each download, before it can end: the record is freed only by "finished", and
// a second call would show a second notice.
void notify_when_finished(WebKitDownload* download) {
  auto* watch = new DownloadWatch();
  g_signal_connect(download, "failed", G_CALLBACK(on_failed), watch);
  g_signal_connect(download, "finished", G_CALLBACK(on_finished), watch);
}

}  // namespace qv::platform
