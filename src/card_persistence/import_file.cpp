/*
 * Reads a regular file within a size bound and turns its bytes into UTF-8 text. The byte order
 * mark, if there is one, selects a decoder and is cut off before decoding. The UTF-16 and UTF-32
 * decoders rebuild each code point and encode it anew, while the UTF-8 path checks the bytes and
 * returns them unchanged. The first malformed unit ends the decoding with an error, so no partial
 * text is returned.
 */
#include "card_persistence/import_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shell/unique_fd.h"
#include "shell/utf8.h"

namespace korvan::card_persistence {
namespace {

const std::string kReadFailed = "Die Datei konnte nicht gelesen werden";

Error read_failed(const std::string& reason) { return Error{kReadFailed + ": " + reason}; }

Error not_text(std::string_view encoding) {
  return Error{"Die Datei ist keine gültige " + std::string(encoding) + "-Textdatei."};
}

// With a bound of 10485760 bytes, a file of 10485761 is shown as 11 MB and the bound as 10 MB.
std::string megabytes(std::uint64_t bytes) {
  // Rounded up, so a file just above the bound never reads as the bound itself.
  return std::to_string((bytes + 1024 * 1024 - 1) / (1024 * 1024)) + " MB";
}

// Expects a code point up to 0x10FFFF that is no surrogate; the decoders check this before
// calling. U+00E4 takes the two-byte form: 0xE4 >> 6 is 3, giving 0xC3, and the low six bits 0x24
// give 0xA4.
void append_utf8(std::string& out, char32_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// Code units of `width` bytes (2 or 4) in the given byte order.
char32_t unit_at(std::string_view bytes, std::size_t at, std::size_t width, bool big_endian) {
  char32_t unit = 0;
  for (std::size_t i = 0; i < width; ++i) {
    // The most significant byte is fetched first in either order: the little-endian pair E4 00 is
    // read from its second byte and gives 0x00E4. The caller makes sure that `width` bytes are
    // left at `at`.
    const auto byte = static_cast<unsigned char>(bytes[at + (big_endian ? i : width - 1 - i)]);
    unit = (unit << 8) | byte;
  }
  return unit;
}

Result<std::string> from_utf16(std::string_view bytes, bool big_endian) {
  const std::string_view name = big_endian ? "UTF-16BE" : "UTF-16LE";
  if (bytes.size() % 2 != 0) return not_text(name);
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size(); at += 2) {
    char32_t unit = unit_at(bytes, at, 2, big_endian);
    // A low surrogate is valid only behind a high one, and the pair branch below consumes those,
    // so one met here stands alone.
    if (unit >= 0xDC00 && unit <= 0xDFFF) return not_text(name);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      // A high surrogate in the last two bytes has no partner left to read.
      if (at + 4 > bytes.size()) return not_text(name);
      const char32_t low = unit_at(bytes, at + 2, 2, big_endian);
      if (low < 0xDC00 || low > 0xDFFF) return not_text(name);
      // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
      // largest pair gives 0x10FFFF, so no upper bound check is needed.
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      // Skips the low half; the loop's own step skips the high one.
      at += 2;
    }
    if (unit == 0) return not_text(name);
    append_utf8(out, unit);
  }
  return out;
}

Result<std::string> from_utf32(std::string_view bytes, bool big_endian) {
  const std::string_view name = big_endian ? "UTF-32BE" : "UTF-32LE";
  if (bytes.size() % 4 != 0) return not_text(name);
  std::string out;
  // Only a first guess of two output bytes per unit; the string grows if the text needs more.
  out.reserve(bytes.size() / 2);
  for (std::size_t at = 0; at < bytes.size(); at += 4) {
    const char32_t unit = unit_at(bytes, at, 4, big_endian);
    if (unit == 0 || unit > 0x10FFFF || (unit >= 0xD800 && unit <= 0xDFFF)) return not_text(name);
    append_utf8(out, unit);
  }
  return out;
}

Result<std::string> from_utf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == 0) return not_text("UTF-8");
    if (byte < 0x80) {
      ++at;
      continue;
    }
    // ASCII was handled above, so the decoder sees only multi-byte sequences; its length moves the
    // loop to the next lead byte.
    const auto decoded = shell::decode_utf8(bytes.substr(at));
    if (!decoded.valid) return not_text("UTF-8");
    at += decoded.length;
  }
  return std::string(bytes);
}

bool starts_with(std::string_view bytes, std::string_view mark) { return bytes.starts_with(mark); }

}  // namespace

Result<std::string> decode_import_text(std::string_view bytes) {
  using namespace std::string_view_literals;
  // UTF-32LE's mark begins with UTF-16LE's: it is looked for first.
  if (starts_with(bytes, "\xFF\xFE\x00\x00"sv)) return from_utf32(bytes.substr(4), false);
  // The sv suffix keeps the literal's full length. Read as a C string, this mark would end at its
  // first NUL and, being empty, match any input.
  if (starts_with(bytes, "\x00\x00\xFE\xFF"sv)) return from_utf32(bytes.substr(4), true);
  if (starts_with(bytes, "\xFF\xFE"sv)) return from_utf16(bytes.substr(2), false);
  if (starts_with(bytes, "\xFE\xFF"sv)) return from_utf16(bytes.substr(2), true);
  if (starts_with(bytes, "\xEF\xBB\xBF"sv)) return from_utf8(bytes.substr(3));
  // An empty file ends up here and yields an empty text, not an error.
  return from_utf8(bytes);
}

Result<std::string> read_import_file(const std::string& path, std::uint64_t max_bytes) {
  // O_NONBLOCK keeps the open from waiting on a FIFO without a writer; the S_ISREG check below
  // then refuses it.
  shell::UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!file) return read_failed(std::strerror(errno));
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return read_failed(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return read_failed("keine gewöhnliche Datei");
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size > max_bytes) {
    return Error{"Die Datei ist zu groß für den Import (" + megabytes(size) + ", höchstens " +
                 megabytes(max_bytes) + ")."};
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = ::read(file.get(), bytes.data() + done, bytes.size() - done);
    // A signal arriving before any byte was read is no failure; the same read is tried again.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return read_failed(std::strerror(errno));
    if (count == 0) break;  // the file shrank meanwhile: what is there is read
    done += static_cast<std::size_t>(count);
  }
  // Cuts the zero-filled rest after a short read, which the decoder would otherwise refuse as NUL
  // bytes.
  bytes.resize(done);
  // A file that grew meanwhile is read only up to the size checked.
  return decode_import_text(bytes);
}

}  // namespace korvan::card_persistence
