/*
 * Builds the JavaScript text that installs the bridge in a page and hands events to it. The names
 * pass through js_string, so a quote or backslash in them cannot end the string literal early.
 */
#include "shell/bridge_script.h"

#include <nlohmann/json.hpp>

#include "bridge_shim.h"

namespace shell {
namespace {

std::string js_string(std::string_view text) { return nlohmann::json(text).dump(); }

}  // namespace

std::optional<std::string> bridge_names_problem(const BridgeNames& names) {
  if (names.page_global.empty()) return std::string("the bridge's page global has no name");
  if (names.message_channel.empty()) return std::string("the bridge's message channel has no name");
  return std::nullopt;
}

std::string bridge_shim_script(const BridgeNames& names) {
  return kBridgeShim +
         ("(" + js_string(names.page_global) + ", " + js_string(names.message_channel) + ");");
}

std::string event_dispatch_script(const BridgeNames& names, std::string_view event,
                                  std::string_view payload) {
  // The payload is inserted unquoted and must already be JSON: global "app", event "tick" and
  // payload 5 give window["app"] && window["app"].dispatch("tick", 5);
  const std::string page = "window[" + js_string(names.page_global) + "]";
  return page + " && " + page + ".dispatch(" + js_string(event) + ", " + std::string(payload) +
         ");";
}

}  // namespace shell
