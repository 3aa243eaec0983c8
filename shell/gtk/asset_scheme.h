// Serves the embedded web files to the web view under the application's own URL scheme.
#pragma once

#include <webkit2/webkit2.h>

#include "shell/assets.h"
#include "shell/command.h"

namespace shell::gtk {

// Registers the scheme on `context` as secure and CORS-enabled. `server` must outlive it.
void register_asset_scheme(WebKitWebContext* context, AssetServer& server);

}  // namespace shell::gtk
