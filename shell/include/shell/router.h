// Routes a call from the page: refuses calls from anywhere but the application's own page in
// its main window, checks plugin commands against the window's allow-list, and hands the call
// to the plugin command or to the program's command handler.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <string>

#include "shell/command.h"
#include "shell/context.h"

namespace shell {

// A plugin command gets its parsed argument object (always a JSON object).
using PluginCommand = std::function<void(const nlohmann::json& args, Responder)>;

class CommandRouter {
 public:
  explicit CommandRouter(const ApplicationContext& context);

  void add_plugin_command(const std::string& plugin, const std::string& command,
                          PluginCommand handler);
  void set_program_handler(CommandHandler handler);
  // Whether a plugin serves "plugin:<plugin>|<command>".
  bool serves(std::string_view key) const { return plugin_commands_.contains(key); }

  // Main thread. Answers every call exactly once, now or later.
  void route(const Call& call, Responder responder) const;

 private:
  bool from_own_page(const Call& call) const;
  bool granted(const Call& call) const;

  const ApplicationContext& context_;
  std::map<std::string, PluginCommand, std::less<>> plugin_commands_;
  CommandHandler program_handler_;
};

// "plugin:<plugin>|<command>"
std::string plugin_command_key(const std::string& plugin, const std::string& command);

}  // namespace shell
