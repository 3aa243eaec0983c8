/*
 * Reads a call from the page in one pass, without building a JSON tree. JsonScanner checks the
 * syntax and marks where each value begins and ends; keys and the command name are decoded, while
 * "args" and "id" are passed on as raw JSON text. The result is either a CallMessage or an error
 * text, never a partly filled message.
 */
#include "shell/call_message.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "shell/json_scanner.h"

namespace shell {
namespace {

const std::string kTooDeep =
    "malformed call: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";

// The text of a JSON string token (quotes included); nullopt when it does not decode (a lone
// surrogate, a bad escape, a control character).
std::optional<std::string> decode_string(std::string_view token) {
  const auto inner = token.substr(1, token.size() - 2);
  bool plain = true;
  // Without a backslash or control character the text between the quotes is already the value, so
  // the costlier parser is skipped. The other tokens go to the parser, which rejects raw control
  // characters.
  for (const char c : inner) {
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20) plain = false;
  }
  if (plain) return std::string(inner);
  try {
    return nlohmann::json::parse(token).get<std::string>();
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace

bool json_depth_within(std::string_view text, std::size_t max_depth) {
  std::size_t depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      // Brackets inside a string must not count, so the scan jumps to the closing quote, and a
      // backslash skips the character after it so that \" does not end the string.
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
      }
    } else if (c == '{' || c == '[') {
      // With max_depth 1, "[1]" passes and "[[1]]" fails at its second bracket. Only depth is
      // judged: unbalanced or otherwise invalid text can still return true.
      if (++depth > max_depth) return false;
    } else if ((c == '}' || c == ']') && depth > 0) {
      --depth;
    }
  }
  return true;
}

std::variant<CallMessage, std::string> read_call_message(std::string_view text) {
  const std::string malformed = "malformed call: expected a JSON object with a string \"cmd\"";
  JsonScanner scanner(text);
  CallMessage message;
  bool has_name = false, has_top_frame = false;
  scanner.skip_space();
  if (!scanner.take('{')) return malformed;
  scanner.skip_space();
  if (!scanner.take('}')) {
    for (;;) {
      const std::size_t key_start = scanner.position();
      if (!scanner.string()) return malformed;
      const auto key = decode_string(scanner.since(key_start));
      if (!key) return malformed;
      scanner.skip_space();
      if (!scanner.take(':')) return malformed;
      scanner.skip_space();
      const std::size_t value_start = scanner.position();
      if (!scanner.value(kMaxJsonDepth)) return scanner.too_deep() ? kTooDeep : malformed;
      const auto value = scanner.since(value_start);
      const auto once = [&](bool& seen) {
        if (seen) return false;
        seen = true;
        return true;
      };
      // A scanned value has at least one character, so non-empty text means the key was seen
      // before. Keys are compared after decoding, so an escaped spelling of "id" also counts as a
      // duplicate. Unknown keys are checked for syntax and ignored.
      bool has_args = !message.args.empty(), has_id = !message.id.empty();
      if (*key == "cmd") {
        if (!once(has_name) || !value.starts_with('"')) return malformed;
        auto name = decode_string(value);
        if (!name) return std::string("malformed call: the command name is not a valid string");
        message.name = std::move(*name);
      } else if (*key == "args") {
        if (!once(has_args)) return malformed;
        message.args = value;
      } else if (*key == "topFrame") {
        if (!once(has_top_frame)) return malformed;
        // Only the bare literal true sets this; the string "true" or the number 1 leaves it false.
        message.top_frame = value == "true";
      } else if (*key == "id") {
        if (!once(has_id)) return malformed;
        message.id = value;
      }
      scanner.skip_space();
      if (scanner.take('}')) break;
      if (!scanner.take(',')) return malformed;
      scanner.skip_space();
    }
  }
  scanner.skip_space();
  if (!scanner.at_end() || !has_name) return malformed;
  return message;
}

}  // namespace shell
