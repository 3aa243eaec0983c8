// Reading a call message from the page. Only the envelope is read where the message arrives
// (the main thread): the command's name and who sent it. The arguments are handed on as JSON
// text, unparsed, so a call with a large argument (a note of many megabytes) costs the main
// thread no more than a scan for its end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace shell {

// How deep arrays and objects may nest in JSON that enters the program. Far beyond any real
// call; a reader or writer that recurses once per level stays far inside its stack.
inline constexpr std::size_t kMaxJsonDepth = 512;

// True when no array or object in `text` nests deeper than `max_depth` levels. Steps over
// strings; checks nothing else, so it is cheap enough to run before any parser. No recursion.
bool json_depth_within(std::string_view text, std::size_t max_depth = kMaxJsonDepth);

// The envelope of {"cmd": "<name>", "args": {…}, "topFrame": true, "id": …}.
struct CallMessage {
  std::string name;
  bool top_frame = false;  // only `true` itself counts
  std::string_view args;   // JSON text of "args"; empty when the message has none
  std::string_view id;     // JSON text of "id"; empty when the message has none
};

// Reads the message's top-level members; values are stepped over, not decoded, and are only
// checked for closed strings, matching brackets and the depth bound. A member given twice is
// refused, so no later reader can take another value than this one did. The error is a plain
// text for the page ("malformed call: …").
std::variant<CallMessage, std::string> read_call_message(std::string_view text);

}  // namespace shell
