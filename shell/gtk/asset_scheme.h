// Serves the embedded web files to the web view under the application's own URL scheme.
#pragma once

#include <webkit2/webkit2.h>

#include "shell/assets.h"

namespace shell::gtk {

inline constexpr const char* kAppScheme = "app";
inline constexpr const char* kAppOrigin = "app://localhost";

// Registers the scheme on `context` as secure and CORS-enabled. `server` must outlive it.
void register_asset_scheme(WebKitWebContext* context, AssetServer& server);

}  // namespace shell::gtk
