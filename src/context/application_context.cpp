/*
 * Assembles the fixed description of the application that the shell starts from:
 * make_application_context combines the constants with the given web files, the access rules and
 * an icon that default_window_icon computes pixel by pixel.
 */
#include "context/application_context.h"

#include <algorithm>
#include <cmath>

namespace korvan {

shell::Icon default_window_icon() {
  // A rounded violet badge, drawn from constants so the program carries no icon file.
  constexpr int kSize = 32;
  shell::Icon icon{kSize, kSize, std::vector<std::uint8_t>(kSize * kSize * 4)};
  constexpr double kRadius = 7.0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Clamping finds the nearest point of the inner square from 7 to 25; the distance to it less
      // the radius is negative inside the badge and positive outside.
      const double cx = std::clamp(x + 0.5, kRadius, kSize - kRadius);
      const double cy = std::clamp(y + 0.5, kRadius, kSize - kRadius);
      const double outside = std::hypot(x + 0.5 - cx, y + 0.5 - cy) - kRadius;
      // Alpha fades over one pixel at the edge. Pixel (1, 2) lies 7.11 from (7, 7), so outside is
      // 0.11, coverage 0.39 and alpha 100; corner (0, 0) gets 0.
      const double coverage = std::clamp(0.5 - outside, 0.0, 1.0);
      const double t = (x + y) / (2.0 * kSize);
      std::uint8_t* pixel = &icon.rgba[(y * kSize + x) * 4];
      pixel[0] = static_cast<std::uint8_t>(126 - 47 * t);
      pixel[1] = static_cast<std::uint8_t>(104 - 13 * t);
      pixel[2] = static_cast<std::uint8_t>(255 - 35 * t);
      pixel[3] = static_cast<std::uint8_t>(255 * coverage);
    }
  }
  return icon;
}

shell::ApplicationContext make_application_context(shell::AssetTable assets) {
  shell::ApplicationContext context;
  context.product_name = kProductName;
  context.version = kVersion;
  context.identifier = kIdentifier;
  context.package_name = kPackageName;
  // The label must match the window name that command_allow_list puts in its grants.
  context.windows.push_back(shell::WindowDefinition{
      .label = kMainWindow,
      .title = kProductName,
      .url = "index.html",
      .width = 800,
      .height = 600,
      .maximized = true,
      .background_color = {6, 7, 17, 255},
  });
  context.plugins.deep_link.desktop_schemes = {kDeepLinkScheme};
  context.plugins.dialog.automation_answers_variable = kDialogAnswersVariable;
  context.bridge = {.page_global = kPageGlobal, .message_channel = kMessageChannel};
  context.assets = assets;
  context.content_security_policy = kContentSecurityPolicy;
  context.default_icon = default_window_icon();
  context.allow_list = command_allow_list();
  context.file_scope = file_access_scope();
  return context;
}

}  // namespace korvan
