// The application's window: a GTK window holding one web view on the embedded page.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>

#include "shell/application.h"

namespace shell::gtk {

struct MainWindow {
  GtkWidget* window = nullptr;  // owned by GTK; destroyed when the user closes it
  WebKitWebView* web_view = nullptr;
};

// Builds the window of `definition` with a web view in `context` and loads its page.
// `automation` marks the view as controlled by a WebDriver session; `prepare` sees the view
// before the page starts loading.
MainWindow open_main_window(const ApplicationContext& app_context,
                            const WindowDefinition& definition, WebKitWebContext* context,
                            bool automation, const std::function<void(WebKitWebView*)>& prepare);

}  // namespace shell::gtk
