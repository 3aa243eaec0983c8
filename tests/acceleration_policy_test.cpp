#include "shell/acceleration_policy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

using shell::Acceleration;

struct Case {
  std::optional<std::string_view> renderer;
  bool forced_on;
  Acceleration expected;
};

TEST(AccelerationPolicy, SoftwareOrNoRendererTurnsAccelerationOffUnlessForced) {
  const Case cases[] = {
      // Software renderers, as GL renderer strings and as EGL driver names.
      {"llvmpipe (LLVM 15.0.6, 256 bits)", false, Acceleration::kOff},
      {"softpipe", false, Acceleration::kOff},
      {"swrast", false, Acceleration::kOff},
      {"kms_swrast", false, Acceleration::kOff},
      {"LLVMPIPE", false, Acceleration::kOff},
      // No renderer at all.
      {std::nullopt, false, Acceleration::kOff},
      {"", false, Acceleration::kOff},
      // Real GPUs keep WebKit's own choice.
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false, Acceleration::kWebKitDefault},
      {"iris", false, Acceleration::kWebKitDefault},
      {"radeonsi", false, Acceleration::kWebKitDefault},
      {"NVIDIA Corporation", false, Acceleration::kWebKitDefault},
      // The user forcing WebKit's compositing wins over the renderer.
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true, Acceleration::kWebKitDefault},
      {std::nullopt, true, Acceleration::kWebKitDefault},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shell::choose_acceleration(c.renderer, c.forced_on), c.expected)
        << (c.renderer ? *c.renderer : "(none)") << ", forced " << c.forced_on;
  }
}

}  // namespace
