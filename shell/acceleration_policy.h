// Whether the web view may composite through GL. A software GL renderer (or none) makes
// WebKit's compositing cost seconds at start and hundreds of megabytes, and painting on the
// CPU is then both faster and leaner; a real GPU keeps WebKit's own choice.
#pragma once

#include <optional>
#include <string_view>

namespace shell {

enum class Acceleration {
  kWebKitDefault,  // leave WebKit's policy alone
  kOff,            // never composite through GL
};

// `renderer` names the GL renderer or driver the web view would get (for example
// "llvmpipe (LLVM 15.0.6, 256 bits)", "swrast", "iris"); absent when there is none.
// `forced_on` is true when the user forces WebKit's compositing through its own environment
// variable, which always wins.
Acceleration choose_acceleration(std::optional<std::string_view> renderer, bool forced_on);

}  // namespace shell
