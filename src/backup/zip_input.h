// Reading side of the archive library: an archive opened read-only, its entries listed once by
// the names the central directory gives (UTF-8 when the entry's language-encoding flag says so,
// IBM code page 437 otherwise), and an entry's bytes streamed in chunks that never run past
// what the entry declares. The library itself keeps inflating past a declared size, so every
// read here counts.
#pragma once

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "result.h"

namespace korvan::backup {

struct DiscardZip {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, DiscardZip>;

struct CloseZipFile {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFileHandle = std::unique_ptr<zip_file_t, CloseZipFile>;

// Why an archive did not open: the file itself, or its directory.
struct OpenFailure {
  bool file = false;  // true: the file could not be opened; false: it is no readable zip
  std::string text;
};

// The archive at `path`, or why it is not one.
std::variant<ZipHandle, OpenFailure> open_zip(const std::string& path);

// The library's text for one of its error codes.
std::string zip_code_text(int code);
// The library's text for the archive's last error.
std::string zip_last_text(zip_t* archive);

// How an entry's stream ended, when it did not end well.
struct StreamFailure {
  bool oversized = false;  // more bytes arrived than the entry declares
  std::string text;        // the library's or the sink's text otherwise
};

// Reads the open entry to its end, `declared` bytes at most, handing each chunk to `sink`
// (which answers a text to stop). Fails as soon as a byte beyond `declared` arrives, and when
// the entry ends short of it.
std::optional<StreamFailure> stream_entry(
    zip_file_t* file, std::uint64_t declared,
    const std::function<std::optional<std::string>(std::string_view)>& sink);

}  // namespace korvan::backup
