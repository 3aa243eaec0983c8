/*
 * Takes each call from a page to its handler and makes sure refusals are answered. The caller's
 * page is checked first; then program commands go to the one program handler, while plugin
 * commands must also pass the allow list, be registered and carry a JSON object of bounded depth.
 */
#include "shell/router.h"

#include <nlohmann/json.hpp>

#include "shell/call_message.h"

namespace shell {

// Builds the name a call must carry to match: store and load give "plugin:store|load".
std::string plugin_command_key(const std::string& plugin, const std::string& command) {
  return "plugin:" + plugin + "|" + command;
}

CommandRouter::CommandRouter(const ApplicationContext& context) : context_(context) {}

void CommandRouter::add_plugin_command(const std::string& plugin, const std::string& command,
                                       PluginCommand handler) {
  // Registering the same key again replaces the earlier handler.
  plugin_commands_[plugin_command_key(plugin, command)] = std::move(handler);
}

void CommandRouter::set_program_handler(CommandHandler handler) {
  program_handler_ = std::move(handler);
}

// The first window in the context counts as the main one; with no windows nothing passes, and the
// emptiness test must precede front().
bool CommandRouter::from_own_page(const Call& call) const {
  return call.main_frame && call.origin == kOwnOrigin && !context_.windows.empty() &&
         call.window == context_.windows.front().label;
}

// One matching grant is enough. A grant that is not local_only matches its window whatever the
// origin.
bool CommandRouter::granted(const Call& call) const {
  const auto entry = context_.allow_list.find(call.name);
  if (entry == context_.allow_list.end()) return false;
  for (const auto& grant : entry->second) {
    if (grant.window == call.window && (!grant.local_only || call.origin == kOwnOrigin)) {
      return true;
    }
  }
  return false;
}

void CommandRouter::route(const Call& call, Responder responder) const {
  // Program commands take file paths, so they are refused to other pages as well.
  if (!from_own_page(call)) {
    responder.reject("Command " + call.name +
                     " not allowed: only the application's own page in "
                     "its main window may call commands");
    return;
  }
  if (!call.name.starts_with("plugin:")) {
    // A handler that returns false must not have answered, since the rejection here is then the
    // answer.
    if (!program_handler_ || !program_handler_(call, responder)) {
      responder.reject("Command " + call.name + " not found");
    }
    return;
  }
  if (!granted(call)) {
    responder.reject("Command " + call.name + " not allowed by the permissions of window " +
                     call.window);
    return;
  }
  const auto command = plugin_commands_.find(call.name);
  if (command == plugin_commands_.end()) {
    responder.reject("Command " + call.name + " not found");
    return;
  }
  // The depth bound first: the plugins' answers are written by a writer that recurses.
  if (!json_depth_within(call.args_json)) {
    responder.reject("invalid args for command " + call.name + ": nested deeper than " +
                     std::to_string(kMaxJsonDepth) + " levels");
    return;
  }
  // Empty args are read as {}, so a command without arguments can omit them.
  nlohmann::json args =
      nlohmann::json::parse(call.args_json.empty() ? "{}" : call.args_json.view(), nullptr, false);
  if (args.is_discarded() || !args.is_object()) {
    responder.reject("invalid args for command " + call.name + ": expected a JSON object");
    return;
  }
  try {
    command->second(args, responder);
  } catch (const std::exception& error) {
    // A plugin that throws (a wrong argument type, say) still answers the page.
    responder.reject(std::string("invalid args for command ") + call.name + ": " + error.what());
  }
}

}  // namespace shell
