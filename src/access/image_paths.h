// The one rule for a stored image path (`relative_path` of an image row, a deck's `cover_path`):
// relative to the storage root, inside the media or cover folder, made of plain name segments.
// Every writer of such a path checks it here before it writes (note commands, restore), and the
// backup reader applies the same segment rule, so the page never resolves a stored path to a
// file outside the folder it belongs to (a cover path "korvan-learn.db" would have the deck's
// removal delete the database).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "access/storage_layout.h"  // kMediaFolder, kCoverFolder

namespace korvan::access {

// U+0000–U+001F and U+007F–U+009F anywhere in the UTF-8 text.
bool has_control_character(std::string_view text);

enum class ImagePathFault {
  unsafe,   // empty, a backslash, a leading slash, a colon, a control character, or an
            // empty, "." or ".." segment
  no_name,  // nothing below the folder
  outside,  // the first segment is not the folder (only when the folder is required)
};

struct ImagePathCheck {
  std::optional<ImagePathFault> fault;
  std::vector<std::string> below;  // the segments below the folder, when there is no fault
};

// Checks `value` against the rule for `folder` ("media" or "deck-covers"). With
// `folder_required`, the path must start with the folder, as the program writes every path;
// without, a leading folder segment is dropped when present (the backup reader's form).
ImagePathCheck check_image_path(std::string_view value, std::string_view folder,
                                bool folder_required = true);

}  // namespace korvan::access
