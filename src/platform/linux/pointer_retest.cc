#include "pointer_retest.h"

#include <gtk/gtk.h>

namespace qv::platform {
namespace {

constexpr GdkModifierType kAnyButton = static_cast<GdkModifierType>(
    GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK | GDK_BUTTON4_MASK | GDK_BUTTON5_MASK);

constexpr const char* kStateKey = "qv-pointer-retest";

struct RetestState {
  guint pending = 0;  // the idle source of a queued re-test, 0 when none
};

// Hands the view a motion to where the pointer already is: the page tests what lies there now and
// offers that element's tooltip, or none. Given to the view alone, not to the toolkit's own tooltip
// handling, which would ask the view again before the page has answered.
void retest(GtkWidget* view) {
  GdkWindow* window = gtk_widget_get_window(view);
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(view));
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (window == nullptr || pointer == nullptr) return;
  if (gdk_device_get_window_at_position(pointer, nullptr, nullptr) != window) return;  // elsewhere, or covered
  gdouble x = 0;
  gdouble y = 0;
  GdkModifierType state{};
  gdk_window_get_device_position_double(window, pointer, &x, &y, &state);
  if ((state & kAnyButton) != 0) return;  // a press or a drag is the page's own business

  GdkEvent* event = gdk_event_new(GDK_MOTION_NOTIFY);
  event->motion.window = GDK_WINDOW(g_object_ref(window));
  event->motion.send_event = TRUE;
  event->motion.time = GDK_CURRENT_TIME;
  event->motion.x = x;
  event->motion.y = y;
  gint origin_x = 0;
  gint origin_y = 0;
  gdk_window_get_origin(window, &origin_x, &origin_y);
  event->motion.x_root = origin_x + x;
  event->motion.y_root = origin_y + y;
  event->motion.state = state;
  gdk_event_set_device(event, pointer);
  gtk_widget_event(view, event);
  gdk_event_free(event);
}

gboolean on_idle(gpointer data) {
  GtkWidget* view = GTK_WIDGET(data);
  auto* state = static_cast<RetestState*>(g_object_get_data(G_OBJECT(view), kStateKey));
  state->pending = 0;
  if (gtk_widget_get_has_tooltip(view)) retest(view);
  return G_SOURCE_REMOVE;
}

// A frame drawn while the view offers a tooltip: one re-test after it, however many frames follow.
gboolean on_draw(GtkWidget* view, cairo_t*, gpointer data) {
  auto* state = static_cast<RetestState*>(data);
  if (state->pending == 0 && gtk_widget_get_has_tooltip(view)) state->pending = g_idle_add(on_idle, view);
  return FALSE;
}

void forget(gpointer data) {
  auto* state = static_cast<RetestState*>(data);
  if (state->pending != 0) g_source_remove(state->pending);
  delete state;
}

}  // namespace

void retest_pointer_target_on_redraw(WebKitWebView* view) {
  auto* state = new RetestState();
  g_object_set_data_full(G_OBJECT(view), kStateKey, state, forget);
  g_signal_connect_after(view, "draw", G_CALLBACK(on_draw), state);
}

}  // namespace qv::platform
