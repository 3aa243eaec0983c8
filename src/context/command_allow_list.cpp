#include <array>
#include <string_view>

#include "context/application_context.h"

namespace korvan {
namespace {

struct PluginCommands {
  std::string_view plugin;
  std::initializer_list<std::string_view> commands;
};

// What the page of window "main" may call: exactly the commands the program's plugins serve
// (a test holds the two together), so no grant waits for a plugin that might appear later.
const std::array<PluginCommands, 9> kGranted{{
    {"deep-link", {"get_current"}},
    {"dialog", {"message", "open", "save"}},
    {"event", {"emit", "emit_to", "listen", "unlisten"}},
    {"fs",
     {"copy_file", "exists", "mkdir", "read_dir", "read_file", "read_text_file", "remove",
      "write_file", "write_text_file"}},
    {"opener", {"reveal_item_in_dir"}},
    {"path",
     {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
      "resolve_directory"}},
    {"resources", {"close"}},
    {"sql", {"close", "execute", "load", "select"}},
    {"store",
     {"clear", "delete", "entries", "get", "get_store", "has", "keys", "length", "load", "reload",
      "reset", "save", "set", "values"}},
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
