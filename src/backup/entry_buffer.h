// The bytes of one archive entry read whole (manifest.json), held in memory taken from the
// system in one piece. A large entry is asked for in large pages where the system offers them:
// filled in pages of 4 KiB, it would cost a page fault every 4 KiB.
#pragma once

#include <cstddef>
#include <string_view>

namespace korvan::backup {

class EntryBuffer {
 public:
  EntryBuffer() = default;
  // Room for `capacity` bytes; throws std::bad_alloc when the system has none.
  explicit EntryBuffer(std::size_t capacity);
  EntryBuffer(EntryBuffer&& other) noexcept;
  EntryBuffer& operator=(EntryBuffer&& other) noexcept;
  EntryBuffer(const EntryBuffer&) = delete;
  EntryBuffer& operator=(const EntryBuffer&) = delete;
  ~EntryBuffer();

  // Appends `bytes` when they fit into the room left; false (and nothing appended) otherwise.
  bool append(std::string_view bytes);
  std::string_view view() const { return {data_, size_}; }

 private:
  void release();

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t mapped_ = 0;  // the length of the mapping, 0 without one
};

}  // namespace korvan::backup
