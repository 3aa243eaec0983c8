/*
 * Tests the user's override first, then a missing or empty name, then searches the lowercased name
 * for known software renderers.
 */
#include "shell/acceleration_policy.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace shell {

Acceleration choose_acceleration(std::optional<std::string_view> renderer, bool forced_on) {
  if (forced_on) return Acceleration::kWebKitDefault;
  if (!renderer || renderer->empty()) return Acceleration::kOff;
  std::string name(*renderer);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Mesa's CPU renderers; "swrast" also covers "kms_swrast" (software on a display-only device).
  constexpr std::array<std::string_view, 3> kSoftware = {"llvmpipe", "softpipe", "swrast"};
  // Names carry extra text, so a substring is enough: "llvmpipe (LLVM 15.0.6, 256 bits)" gives
  // kOff, while "iris" matches nothing and keeps WebKit's default.
  const bool software = std::any_of(kSoftware.begin(), kSoftware.end(), [&](std::string_view s) {
    return name.find(s) != std::string::npos;
  });
  return software ? Acceleration::kOff : Acceleration::kWebKitDefault;
}

}  // namespace shell
