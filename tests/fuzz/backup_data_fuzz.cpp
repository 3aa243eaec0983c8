// Any bytes as data.json, read the way a large backup's is (its lists side by side, the bytes
// arriving in pieces): the answer must be the one-pass reader's own, the same records or the
// same error text, and never a crash or a hang.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "backup/data_reader.h"
#include "backup/manifest.h"
#include "json/reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  korvan::backup::DataReader reader(size, korvan::backup::BackupCounts{1, 2, 3, 4, 5, 6}, 0);
  // Pieces of 1 to 16 bytes, their sizes taken from the text itself.
  for (std::size_t at = 0; at < size;) {
    const std::size_t piece = std::min<std::size_t>(1 + (data[at] & 15), size - at);
    if (!reader.add(text.substr(at, piece))) std::abort();
    at += piece;
  }
  const auto read = reader.finish();
  const auto expected = korvan::json::read_json<korvan::backup::BackupData>(text);
  if (read.ok() != expected.ok()) std::abort();
  if (read ? !(read.value() == expected.value()) : read.error().text != expected.error().text) {
    std::abort();
  }
  return 0;
}
