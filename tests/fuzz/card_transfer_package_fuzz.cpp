// Any bytes as a transfer file's text: the reader answers a package or an error, never crashes
// or hangs, and the reply of a package it read reads back to the same reply.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "card_transfer/package.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = korvan::card_transfer::read_package(text);
  if (!read) return 0;
  const std::string reply = read.value().to_json();
  const auto again = korvan::card_transfer::read_package(reply);
  if (!again || again.value().to_json() != reply) std::abort();
  return 0;
}
