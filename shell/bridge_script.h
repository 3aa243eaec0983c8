// The scripts the bridge puts into the page, under the names the program chose.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/context.h"

namespace shell {

// Why the names cannot name a bridge (one is empty), if they cannot.
std::optional<std::string> bridge_names_problem(const BridgeNames& names);

// The page's side of the bridge, run before any page script.
std::string bridge_shim_script(const BridgeNames& names);

// Hands `event` with its JSON `payload` to the page's listeners; nothing when the page has no
// bridge (yet).
std::string event_dispatch_script(const BridgeNames& names, std::string_view event,
                                  std::string_view payload);

}  // namespace shell
