// Text forms the bridge writes by hand where building a JSON tree would cost too much: JSON
// string literals and base64.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// Appends `text` as a JSON string literal. Bytes that are not UTF-8 become U+FFFD, so stored
// text that is not valid UTF-8 still reaches the page.
void append_json_string(std::string& out, std::string_view text);

// `bytes` with every ill-formed UTF-8 sequence replaced by U+FFFD, one for each maximal
// ill-formed part, as browsers decode.
std::string valid_utf8(std::string_view bytes);

std::string encode_base64(std::string_view bytes);
// Padding is optional; anything outside the alphabet is refused.
std::optional<std::string> decode_base64(std::string_view text);

}  // namespace shell
