/*
 * Holds one block of anonymous memory, mapped once for its full capacity and then filled from the
 * front by append, so it never grows. One object owns a mapping: a move hands it over and leaves
 * the source empty, and release, shared by the destructor and move assignment, gives it back.
 */
#include "backup/entry_buffer.h"

#include <sys/mman.h>

#include <cstring>
#include <new>
#include <utility>

namespace korvan::backup {
namespace {

constexpr std::size_t kLargePage = 2 * 1024 * 1024;

}  // namespace

// A capacity of 3 MiB maps 4 MiB, one of 1 MiB just that; append still stops at the capacity.
EntryBuffer::EntryBuffer(std::size_t capacity) : capacity_(capacity) {
  if (capacity == 0) return;
  // Whole large pages, so that the last one can be a large page too.
  const std::size_t length =
      capacity >= kLargePage ? (capacity + kLargePage - 1) / kLargePage * kLargePage : capacity;
  void* mapped =
      ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  data_ = static_cast<char*>(mapped);
  mapped_ = length;
  // Only advice: where the system has no large pages the buffer works in small ones.
  if (length >= kLargePage) ::madvise(mapped, length, MADV_HUGEPAGE);
}

EntryBuffer::EntryBuffer(EntryBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

EntryBuffer& EntryBuffer::operator=(EntryBuffer&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}

EntryBuffer::~EntryBuffer() { release(); }

void EntryBuffer::release() {
  if (mapped_ != 0) ::munmap(data_, mapped_);
  data_ = nullptr;
  size_ = capacity_ = mapped_ = 0;
}

bool EntryBuffer::append(std::string_view bytes) {
  // size_ never exceeds capacity_, so this subtraction cannot wrap, as a sum of both sizes could.
  if (bytes.size() > capacity_ - size_) return false;
  // With a capacity of 0, data_ is null, which memcpy must not be given.
  if (!bytes.empty()) std::memcpy(data_ + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
  return true;
}

}  // namespace korvan::backup
