// Starts the program the way `run` does, with the real or a bare page, and prints "painted" once
// the page's first content has been painted and "screen" once its first screen has; then ends,
// or with "hold" stays until SIGTERM (so its memory can be read). Driven by startup_bench.
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>

#include <cstdio>
#include <cstring>

#include "app.h"
#include "context/application_context.h"

std::span<const shell::EmbeddedAsset> korvan_ui_assets();
std::span<const shell::EmbeddedAsset> korvan_bare_assets();

namespace {

// Runs when the document has been parsed: reports "painted" after the root has its first child
// (at once for a page without a root) and two animation frames, so that frame has been painted;
// then "screen" once the root shows a usable screen's heading and two more frames: the
// onboarding's, or the dashboard's, which it renders together with its figures (while they load
// it shows a line of text). A page without a root has no screen beyond its first paint.
constexpr const char* kReportPaint = R"js(
(() => {
  const post = (what) => window.webkit.messageHandlers.benchPainted.postMessage(what);
  const afterTwoFrames = (what) =>
    requestAnimationFrame(() => requestAnimationFrame(() => post(what)));
  const root = document.getElementById('root');
  if (!root) {
    afterTwoFrames('painted');
    return afterTwoFrames('screen');
  }
  let painted = false;
  let screen = false;
  const check = () => {
    if (!painted && root.firstElementChild) {
      painted = true;
      afterTwoFrames('painted');
    }
    if (!screen && root.querySelector('main h1, main h2')) {
      screen = true;
      afterTwoFrames('screen');
    }
    return painted && screen;
  };
  if (check()) return;
  new MutationObserver((_, observer) => {
    if (check()) observer.disconnect();
  }).observe(root, { childList: true, subtree: true });
})();
)js";

bool hold = false;

// A page that paints but never shows a screen ends the probe without its "screen" line, so the
// bench reports the failure instead of waiting for good.
constexpr guint kScreenWaitSeconds = 60;

gboolean quit_on_signal(gpointer) {
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

// Prints each report on a line of its own; ends after the screen, unless held.
void on_painted(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  char* what = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
  std::puts(what);
  std::fflush(stdout);
  const bool screen = std::strcmp(what, "screen") == 0;
  const bool painted = std::strcmp(what, "painted") == 0;
  g_free(what);
  if (hold) return;
  if (screen) gtk_main_quit();
  if (painted) g_timeout_add_seconds(kScreenWaitSeconds, quit_on_signal, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
  hold = argc > 2 && std::strcmp(argv[2], "hold") == 0;
  g_unix_signal_add(SIGTERM, quit_on_signal, nullptr);
  shell::gtk::RunHooks hooks;
  hooks.on_web_view_created = [](WebKitWebView* view) {
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
    g_signal_connect(content, "script-message-received::benchPainted", G_CALLBACK(on_painted),
                     nullptr);
    webkit_user_content_manager_register_script_message_handler(content, "benchPainted");
    WebKitUserScript* script =
        webkit_user_script_new(kReportPaint, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  };
  korvan::run_application(
      bare ? +[] { return korvan::make_application_context(korvan_bare_assets()); }
           : +[] { return korvan::make_application_context(korvan_ui_assets()); },
      hooks);
  return 0;
}
