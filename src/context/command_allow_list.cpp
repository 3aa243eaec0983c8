#include <array>
#include <string_view>

#include "context/application_context.h"

namespace korvan {
namespace {

struct PluginCommands {
  std::string_view plugin;
  std::initializer_list<std::string_view> commands;
};

// What the page of window "main" may call. The file-system commands that are listed more than
// once carry identical grants; the repetition changes nothing.
const std::array<PluginCommands, 15> kGranted{{
    {"app",
     {"bundle_type", "identifier", "name", "register_listener", "remove_listener",
      "supports_multiple_windows", "version", "app_shell_version"}},
    {"deep-link", {"get_current"}},
    {"dialog", {"message", "open", "save"}},
    {"event", {"emit", "emit_to", "listen", "unlisten"}},
    {"fs",
     {"copy_file", "create", "exists", "ftruncate", "mkdir", "open", "read_dir", "read_file",
      "read_text_file", "read_text_file_lines", "read_text_file_lines_next", "remove", "rename",
      "scope-app-index", "scope-app-recursive", "truncate", "write", "write_file",
      "write_text_file",
      // second grants
      "mkdir", "mkdir", "copy_file", "exists", "read_dir", "read_file", "read_text_file", "remove",
      "write", "write_file", "write_text_file"}},
    {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
    {"menu",
     {"append",
      "create_default",
      "get",
      "insert",
      "is_checked",
      "is_enabled",
      "items",
      "new",
      "popup",
      "prepend",
      "remove",
      "remove_at",
      "set_accelerator",
      "set_as_app_menu",
      "set_as_help_menu_for_nsapp",
      "set_as_window_menu",
      "set_as_windows_menu_for_nsapp",
      "set_checked",
      "set_enabled",
      "set_icon",
      "set_text",
      "text"}},
    {"opener", {"reveal_item_in_dir"}},
    {"path",
     {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
      "resolve_directory"}},
    {"resources", {"close"}},
    {"sql", {"close", "execute", "load", "select"}},
    {"store",
     {"clear", "delete", "entries", "get", "get_store", "has", "keys", "length", "load", "reload",
      "reset", "save", "set", "values"}},
    {"tray",
     {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
      "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path",
      "set_title", "set_tooltip", "set_visible"}},
    {"webview",
     {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
    {"window",
     {"activity_name",      "available_monitors", "current_monitor", "cursor_position",
      "get_all_windows",    "inner_position",     "inner_size",      "internal_toggle_maximize",
      "is_always_on_top",   "is_closable",        "is_decorated",    "is_enabled",
      "is_focused",         "is_fullscreen",      "is_maximizable",  "is_maximized",
      "is_minimizable",     "is_minimized",       "is_resizable",    "is_visible",
      "monitor_from_point", "outer_position",     "outer_size",      "primary_monitor",
      "scale_factor",       "scene_identifier",   "theme",           "title"}},
}};

}  // namespace

shell::CommandAllowList command_allow_list() {
  shell::CommandAllowList list;
  for (const auto& [plugin, commands] : kGranted) {
    for (const auto command : commands) {
      std::string key = "plugin:";
      key.append(plugin).append("|").append(command);
      list[key].push_back(shell::CommandGrant{.window = kMainWindow, .local_only = true});
    }
  }
  return list;
}

shell::FileAccessScope file_access_scope() {
  shell::FileAccessScope scope;
  for (const char* path :
       {"$APPCONFIG", "$APPCONFIG/**", "$APPLOCALDATA", "$APPLOCALDATA/**", "$APPCONFIG",
        "$APPCONFIG/**", "$APPDATA", "$APPDATA/**", "$APPLOCALDATA", "$APPLOCALDATA/**",
        "$APPCACHE", "$APPCACHE/**", "$APPLOG", "$APPLOG/**"}) {
    scope.allow.push_back({path});
  }
  return scope;
}

}  // namespace korvan
