/*
 * Answers the web view's "script-dialog" signal with a GTK message box. The handler returns at
 * once, so the request is kept referenced in a heap record until the box's "response" signal
 * passes the answer back and closes the request.
 */
#include "script_dialogs.h"

#include <memory>
#include <string>

#include "config.h"

namespace qv::platform {
namespace {

struct ScriptDialogUnref {
  void operator()(WebKitScriptDialog* dialog) const { webkit_script_dialog_unref(dialog); }
};
using ScriptDialogPtr = std::unique_ptr<WebKitScriptDialog, ScriptDialogUnref>;

// The page's request, kept until its dialog is answered.
struct PendingDialog {
  ScriptDialogPtr request;
};

void on_response(GtkDialog* box, gint response, gpointer data) {
  // Takes back the record that was handed to the signal as a raw pointer; the request's reference
  // is dropped when this function returns.
  std::unique_ptr<PendingDialog> pending(static_cast<PendingDialog*>(data));
  WebKitScriptDialog* request = pending->request.get();
  // An alert has no result to set. For a confirmation, closing the box without a button gives a
  // response other than OK and so counts as cancelled.
  if (webkit_script_dialog_get_dialog_type(request) == WEBKIT_SCRIPT_DIALOG_CONFIRM) {
    webkit_script_dialog_confirm_set_confirmed(request, response == GTK_RESPONSE_OK);
  }
  webkit_script_dialog_close(request);
  gtk_widget_destroy(GTK_WIDGET(box));
}

gboolean on_script_dialog(WebKitWebView* view, WebKitScriptDialog* request, gpointer) {
  const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(request);
  // FALSE leaves the other types, such as a prompt, to WebKit's own handling.
  if (type != WEBKIT_SCRIPT_DIALOG_ALERT && type != WEBKIT_SCRIPT_DIALOG_CONFIRM) return FALSE;
  const bool confirm = type == WEBKIT_SCRIPT_DIALOG_CONFIRM;

  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  GtkWidget* box = gtk_message_dialog_new(gtk_widget_is_toplevel(toplevel) ? GTK_WINDOW(toplevel) : nullptr,
                                          static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                          confirm ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO, GTK_BUTTONS_NONE, "%s",
                                          webkit_script_dialog_get_message(request));
  gtk_window_set_title(GTK_WINDOW(box), std::string(config::kProductName).c_str());
  if (confirm) gtk_dialog_add_button(GTK_DIALOG(box), "Cancelar", GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(box), "Aceptar", GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);

  // Without this extra reference the request would be answered as soon as the handler returns.
  auto* pending = new PendingDialog{ScriptDialogPtr(webkit_script_dialog_ref(request))};
  g_signal_connect(box, "response", G_CALLBACK(on_response), pending);
  gtk_widget_show(box);
  return TRUE;
}

}  // namespace

void draw_script_dialogs(WebKitWebView* view) {
  g_signal_connect(view, "script-dialog", G_CALLBACK(on_script_dialog), nullptr);
}

}  // namespace qv::platform
