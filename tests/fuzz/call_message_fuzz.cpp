// The bridge's envelope reader over any bytes: it must answer (a call or an error text) and
// never crash, hang or read out of bounds; what it hands on lies inside the message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "shell/call_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = shell::read_call_message(text);
  if (const auto* message = std::get_if<shell::CallMessage>(&read)) {
    for (const auto part : {message->args, message->id}) {
      if (part.empty()) continue;
      if (part.data() < text.data() || part.data() + part.size() > text.data() + text.size()) {
        std::abort();
      }
      // What the envelope let through is within the depth bound for every later reader.
      if (!shell::json_depth_within(part)) std::abort();
    }
  }
  shell::json_depth_within(text);
  return 0;
}
