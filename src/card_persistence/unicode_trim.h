// Trimming of card sides: Unicode White_Space off both ends. Only card fronts and backs are
// trimmed.
#pragma once

#include <string_view>

namespace korvan::card_persistence {

// `text` without Unicode White_Space at either end. Bytes that are not well-formed UTF-8 count
// as text, never as white space.
std::string_view trim_white_space(std::string_view text);
inline bool is_blank(std::string_view text) { return trim_white_space(text).empty(); }

}  // namespace korvan::card_persistence
