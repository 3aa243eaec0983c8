// Runs an application in a GTK window until the window closes.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string>

#include "shell/application.h"

namespace shell::gtk {

struct RunHooks {
  // Called once the main window's web view exists, before its page loads (benchmarks).
  std::function<void(WebKitWebView*)> on_web_view_created;
};

// Opens the context's first window, runs the setup hook, then the main loop. Returns the text
// the program must stop with when the display cannot be opened or the setup hook fails.
std::optional<std::string> run_event_loop(Application& app, const RunHooks& hooks = {});

}  // namespace shell::gtk
