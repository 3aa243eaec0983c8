// The bytes of data.json as the archive writer takes them: produced piece by piece while the
// entry is compressed, so that the text of a large collection is never held whole. Its size
// is known before the first byte is written (the writer checks it against the limits and
// declares it in the entry's header).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "result.h"

namespace korvan::backup {

class DataTextSource {
 public:
  virtual ~DataTextSource() = default;
  // Exactly how many bytes a pass produces.
  virtual std::uint64_t size() const = 0;
  // Starts a pass from the first byte.
  virtual Result<void> begin() = 0;
  // The next bytes, at most `capacity`; 0 once the pass has ended.
  virtual Result<std::size_t> read(char* out, std::size_t capacity) = 0;
};

// A text already in memory.
class TextDataSource final : public DataTextSource {
 public:
  explicit TextDataSource(std::string text) : text_(std::move(text)) {}
  std::uint64_t size() const override { return text_.size(); }
  Result<void> begin() override {
    at_ = 0;
    return {};
  }
  Result<std::size_t> read(char* out, std::size_t capacity) override;

 private:
  std::string text_;
  std::size_t at_ = 0;
};

}  // namespace korvan::backup
