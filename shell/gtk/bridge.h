// Connects the page in a web view to the application: calls arrive through a script message
// handler with reply, events go out by evaluating the shim's dispatcher.
#pragma once

#include <webkit2/webkit2.h>

#include "shell/application.h"

namespace shell::gtk {

// Injects the shim and wires calls and events of `view` (window `label`) to `app`. Both must
// live as long as the view.
void attach_bridge(Application& app, WebKitWebView* view, const std::string& label);

}  // namespace shell::gtk
