/*
 * Splits a stored image path at its slashes and gives back either the first fault found or the
 * segments below the folder, judging the text alone without asking the file system.
 */
#include "access/image_paths.h"

namespace korvan::access {

bool has_control_character(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Where char is signed, a byte from 0x80 up would be negative and pass for one below 0x20.
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7f) return true;
    // U+0080–U+009F are two bytes in UTF-8: C2 80 – C2 9F.
    if (byte == 0xc2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9f) return true;
    }
  }
  return false;
}

ImagePathCheck check_image_path(std::string_view value, std::string_view folder,
                                bool folder_required) {
  const auto fault = [](ImagePathFault kind) { return ImagePathCheck{kind, {}}; };
  if (value.empty() || value.front() == '/' || value.find('\\') != std::string_view::npos ||
      value.find(':') != std::string_view::npos || has_control_character(value)) {
    return fault(ImagePathFault::unsafe);
  }
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = value.find('/', start);
    const std::string_view segment =
        value.substr(start, slash == std::string_view::npos ? slash : slash - start);
    // A doubled or trailing slash ends up here too: "media/a.png/" has an empty last segment.
    if (segment.empty() || segment == "." || segment == "..") {
      return fault(ImagePathFault::unsafe);
    }
    segments.emplace_back(segment);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  // For the folder "media", "media/a/b.png" leaves "a" and "b.png", and "media" alone leaves
  // nothing, which is no_name below.
  if (segments.front() == folder) {
    segments.erase(segments.begin());
  } else if (folder_required) {
    return fault(ImagePathFault::outside);
  }
  if (segments.empty()) return fault(ImagePathFault::no_name);
  return ImagePathCheck{std::nullopt, std::move(segments)};
}

}  // namespace korvan::access
