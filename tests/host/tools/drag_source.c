// A tiny drag source for the host's window tests: a 40 x 40 window at the given place that, when a
// drag starts on it, offers one file as a text/uri-list, as a file manager does. It prints "ready"
// once shown and ends after the drag.
//   qv_drag_source <file> <x> <y>
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>

static gchar *file_uri = NULL;

static void on_drag_data_get(GtkWidget *widget, GdkDragContext *context, GtkSelectionData *data, guint info, guint time,
                             gpointer user_data) {
  (void)widget; (void)context; (void)info; (void)time; (void)user_data;
  gchar *uris[] = {file_uri, NULL};
  gtk_selection_data_set_uris(data, uris);
}

static void on_drag_end(GtkWidget *widget, GdkDragContext *context, gpointer user_data) {
  (void)widget; (void)context; (void)user_data;
  printf("drag-end\n");
  fflush(stdout);
  gtk_main_quit();
}

static gboolean on_mapped(GtkWidget *widget, GdkEvent *event, gpointer user_data) {
  (void)widget; (void)event; (void)user_data;
  printf("ready\n");
  fflush(stdout);
  return FALSE;
}

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  if (argc != 4) {
    fprintf(stderr, "usage: qv_drag_source <file> <x> <y>\n");
    return 2;
  }
  GError *error = NULL;
  gchar *absolute = g_canonicalize_filename(argv[1], NULL);
  file_uri = g_filename_to_uri(absolute, NULL, &error);
  g_free(absolute);
  if (file_uri == NULL) {
    fprintf(stderr, "%s\n", error->message);
    g_error_free(error);
    return 2;
  }

  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(window), 40, 40);
  gtk_window_move(GTK_WINDOW(window), atoi(argv[2]), atoi(argv[3]));
  GtkWidget *area = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(window), area);
  GtkTargetEntry target = {(gchar *)"text/uri-list", 0, 0};
  gtk_drag_source_set(area, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
  g_signal_connect(area, "drag-data-get", G_CALLBACK(on_drag_data_get), NULL);
  g_signal_connect(area, "drag-end", G_CALLBACK(on_drag_end), NULL);
  g_signal_connect(window, "map-event", G_CALLBACK(on_mapped), NULL);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_widget_show_all(window);
  gtk_main();
  g_free(file_uri);
  return 0;
}
