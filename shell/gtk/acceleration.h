// Picks the web view's hardware-acceleration policy from the GL renderer it would get.
#pragma once

#include <webkit2/webkit2.h>

namespace shell::gtk {

// Call after the view exists and before its page loads: WebKit has then already set up GL on
// the view's display, so asking for the renderer costs nothing.
void choose_hardware_acceleration(WebKitWebView* view);

}  // namespace shell::gtk
