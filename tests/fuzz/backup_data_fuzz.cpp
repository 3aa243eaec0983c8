// Any bytes as data.json, read the way a backup's is (through a feed, the bytes arriving in
// pieces and let go of as reading moves on, here after a few bytes already): the answer must be the
// one-pass reader's own, the same records or the same error text, and never a crash or a hang.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "backup/records.h"
#include "json/reader.h"

namespace {

// Pieces of 1 to 16 bytes, their sizes taken from the text itself.
class Pieces final : public korvan::json::TextFeed {
 public:
  explicit Pieces(std::string_view text) : text_(text) {}
  bool more(std::string& window) override {
    if (at_ == text_.size()) return false;
    const auto lead = static_cast<unsigned char>(text_[at_]);
    const std::size_t piece = std::min<std::size_t>(1 + (lead & 15), text_.size() - at_);
    window.append(text_.substr(at_, piece));
    at_ += piece;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Pieces pieces(text);
  // Read text is let go of from 8 bytes on, so that places are told across many windows.
  korvan::json::Reader reader(pieces, korvan::json::Form::document, 8);
  korvan::backup::BackupData read;
  auto result = korvan::json::read_value(reader, read);
  if (result) result = reader.finish();
  const auto expected = korvan::json::read_json<korvan::backup::BackupData>(text);
  if (result.ok() != expected.ok()) std::abort();
  if (result ? !(read == expected.value()) : result.error().text != expected.error().text) {
    std::abort();
  }
  return 0;
}
