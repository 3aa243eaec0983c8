/*
 * Opens an archive through a file descriptor, which lets a file that cannot be opened be told
 * apart from one that is no zip, and streams an entry in chunks while holding its length to the
 * declared size.
 */
#include "backup/zip_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

namespace korvan::backup {
namespace {

// A file descriptor until the archive library takes it over.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  void release() { fd_ = -1; }

 private:
  int fd_;
};

constexpr std::size_t kChunkBytes = 64 * 1024;

}  // namespace

std::string zip_code_text(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  // Frees what the error object holds, possibly the message itself, so the text is copied out
  // first.
  zip_error_fini(&error);
  return text;
}

std::string zip_last_text(zip_t* archive) { return zip_error_strerror(zip_get_error(archive)); }

std::variant<ZipHandle, OpenFailure> open_zip(const std::string& path) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return OpenFailure{true, std::generic_category().message(errno)};
  int code = 0;
  // The library takes the descriptor over only on success; on failure `fd` still owns and closes
  // it.
  ZipHandle archive(zip_fdopen(fd.get(), ZIP_RDONLY, &code));
  if (!archive) return OpenFailure{false, zip_code_text(code)};
  fd.release();  // the archive closes it
  return archive;
}

std::optional<StreamFailure> stream_entry(
    zip_file_t* file, std::uint64_t declared,
    const std::function<std::optional<std::string>(std::string_view)>& sink) {
  std::array<char, kChunkBytes> buffer;
  std::uint64_t total = 0;
  while (true) {
    // One byte more than is left: a stream that runs on past its declared end shows itself
    // without being read any further.
    const std::uint64_t left = declared - total;
    // For 100 declared bytes the first read asks for 101; once 100 have come, the next asks for 1
    // and should get none.
    const std::uint64_t want = left + 1 < buffer.size() ? left + 1 : buffer.size();
    const zip_int64_t read = zip_fread(file, buffer.data(), want);
    if (read < 0) return StreamFailure{false, zip_error_strerror(zip_file_get_error(file))};
    if (read == 0) break;
    total += static_cast<std::uint64_t>(read);
    // Checked before the sink is called, so a chunk that runs over is not handed on, not even its
    // declared part.
    if (total > declared) return StreamFailure{true, {}};
    if (auto stop = sink(std::string_view(buffer.data(), static_cast<std::size_t>(read)))) {
      return StreamFailure{false, std::move(*stop)};
    }
  }
  // An entry declared as 0 bytes that yields nothing passes without a call to the sink.
  if (total != declared) return StreamFailure{false, zip_code_text(ZIP_ER_INCONS)};
  return std::nullopt;
}

}  // namespace korvan::backup
