/*
 * Builds the top-level GTK window around a single web view and starts the first page from
 * kOwnOrigin. open_main_window creates the window, then the view, applies settings and colours,
 * connects the signal handlers, runs the caller's prepare hook and only then loads. After that
 * decide_policy judges navigations through is_app_page, and refuse_new_view answers requests for
 * further views.
 */
#include "shell/gtk/main_window.h"

#include <string>
#include <string_view>

#include "shell/gtk/acceleration.h"
#include "shell/gtk/asset_scheme.h"

namespace shell::gtk {
namespace {

bool is_app_page(const char* uri) {
  if (uri == nullptr) return false;
  const std::string_view text(uri);
  const std::string_view origin(kOwnOrigin);
  return text.starts_with(origin) &&
         (text.size() == origin.size() ||
          std::string_view("/?#").find(text[origin.size()]) != std::string_view::npos);
}

// The window shows only the application's own pages and never opens a second window.
gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                       WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    // TRUE ends the signal's emission, so WebKit's default handling does not run after the
    // decision has been made here.
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    auto* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (!is_app_page(uri)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  // FALSE leaves the decision to WebKit's default, for the application's own pages and for other
  // decision types such as responses.
  return FALSE;
}

// A null return tells WebKit that no view was made, so the page's request for a window yields
// nothing.
GtkWidget* refuse_new_view(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

void set_icon(GtkWindow* window, const Icon& icon) {
  if (icon.width <= 0 || icon.height <= 0 ||
      icon.rgba.size() != static_cast<std::size_t>(icon.width * icon.height * 4)) {
    return;
  }
  // g_bytes_new copies the pixels, and the pixbuf holds its own reference to that copy, so it does
  // not depend on `icon` after the return.
  GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  // Rows are packed without padding at four bytes a pixel: an icon 32 pixels wide has a stride of
  // 128.
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.width,
                                                icon.height, icon.width * 4);
  g_bytes_unref(bytes);
  gtk_window_set_icon(window, pixbuf);
  g_object_unref(pixbuf);
}

void set_background(GtkWidget* window, WebKitWebView* view, Rgba color) {
  // GdkRGBA takes fractions, so a channel of 255 becomes 1.0 and 51 becomes 0.2.
  const GdkRGBA rgba{color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                     color.alpha / 255.0};
  webkit_web_view_set_background_color(view, &rgba);
  char css[96];
  g_snprintf(css, sizeof css, "window { background-color: rgba(%d,%d,%d,%.3f); }", color.red,
             color.green, color.blue, color.alpha / 255.0);
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css, -1, nullptr);
  // The provider applies to this window's style context alone, which keeps its own reference.
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

}  // namespace

MainWindow open_main_window(const ApplicationContext& app_context,
                            const WindowDefinition& definition, WebKitWebContext* context,
                            bool automation, const std::function<void(WebKitWebView*)>& prepare) {
  MainWindow main;
  main.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(main.window);
  gtk_window_set_title(window, definition.title.c_str());
  gtk_window_set_default_size(window, definition.width, definition.height);
  if (definition.maximized) gtk_window_maximize(window);
  set_icon(window, app_context.default_icon);

  // Both properties can be set only at construction, hence g_object_new with the properties.
  main.web_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                               "is-controlled-by-automation", automation, nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(main.web_view);
  webkit_settings_set_enable_javascript(settings, TRUE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, automation);
  choose_hardware_acceleration(main.web_view);
  set_background(main.window, main.web_view, definition.background_color);

  g_signal_connect(main.web_view, "decide-policy", G_CALLBACK(decide_policy), nullptr);
  g_signal_connect(main.web_view, "create", G_CALLBACK(refuse_new_view), nullptr);
  // A page (or a WebDriver session ending) that closes the view closes the window.
  g_signal_connect_swapped(main.web_view, "close", G_CALLBACK(gtk_widget_destroy), main.window);

  // The container takes over the view's floating reference, so the view lives as long as the
  // window holds it.
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(main.web_view));
  // Must precede the load, or scripts added by the hook could miss the first document's start.
  if (prepare) prepare(main.web_view);
  // The "/" after the origin also lets this first address pass is_app_page.
  const std::string url = std::string(kOwnOrigin) + "/" + definition.url;
  webkit_web_view_load_uri(main.web_view, url.c_str());
  gtk_widget_show_all(main.window);
  gtk_widget_grab_focus(GTK_WIDGET(main.web_view));
  return main;
}

}  // namespace shell::gtk
