// Everything fixed about the application before its window opens.
#pragma once

#include "shell/context.h"

namespace korvan {

inline constexpr const char* kProductName = "KORVAN Dedod";
inline constexpr const char* kVersion = "0.1.3";
inline constexpr const char* kIdentifier = "app.korvan.dedod";
inline constexpr const char* kPackageName = "korvan-learn";
inline constexpr const char* kMainWindow = "main";
inline constexpr const char* kDeepLinkScheme = "korvan-learn";
// Automation sessions only: the answers end-to-end tests give the dialogs, as a JSON list.
inline constexpr const char* kDialogAnswersVariable = "KORVAN_DEDOD_DIALOG_ANSWERS";
// The page reaches the native side through window.korvanShell.
inline constexpr const char* kPageGlobal = "korvanShell";
inline constexpr const char* kMessageChannel = "korvan";
// Sent with the page: nothing it loads or asks for leaves the program's own origin, but for
// the images the page makes itself (blob:, data:). Card texts come from outside, and a request
// to a server would tell it when and where a card is studied. Scripts and styles are ruled by
// the policy the web build writes into index.html, which knows the hashes of its inline scripts.
inline constexpr const char* kContentSecurityPolicy =
    "connect-src 'self'; img-src 'self' blob: data:; media-src 'self' blob: data:; "
    "font-src 'self' data:; worker-src 'self' blob:; object-src 'none'; frame-src 'none'; "
    "form-action 'none'; base-uri 'none'";

// The resolved permission of window "main": the plugin command keys it may call.
shell::CommandAllowList command_allow_list();

// The file-system plugin's global scope: the allowed patterns, in order.
shell::FileAccessScope file_access_scope();

// 32 x 32 RGBA.
shell::Icon default_window_icon();

// Identity, window, plugin configuration, icon and access rules around the given web files.
shell::ApplicationContext make_application_context(shell::AssetTable assets);

// The context with the embedded web UI.
shell::ApplicationContext build_application_context();

}  // namespace korvan
