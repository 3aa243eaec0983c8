/*
 * Writes ZIP archives into a string: each entry's header and data go to the body while its central
 * record goes to the directory, and the end records close the whole. Values that an entry
 * overrides are written as given, in both headers alike, while the compressed size and the offsets
 * are measured from the bytes really written.
 */
#include "support/zip_builder.h"

#include <zlib.h>

#include <fstream>
#include <stdexcept>

namespace korvan::testing {
namespace {

// ZIP numbers are little-endian; shifting gives that order on any machine, so 0x0314 is written as
// 14 03.
void put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>((value >> 8) & 0xff);
}

void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xffff);
  put16(out, value >> 16);
}

std::string raw_deflate(const std::string& data) {
  // Negative window bits ask zlib for a bare Deflate stream without its own header and checksum,
  // which is the form ZIP stores.
  z_stream stream{};
  if (deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  // With deflateBound's room one Z_FINISH call is enough, so any answer but Z_STREAM_END is an
  // error. The unused tail is cut off afterwards.
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace

std::string build_zip(const std::vector<ZipEntry>& entries) {
  std::string body;
  std::string directory;
  for (const auto& entry : entries) {
    const std::string stored = entry.method == 8 ? raw_deflate(entry.data) : entry.data;
    // The checksum covers the uncompressed data, whatever the method.
    const std::uint32_t crc = entry.crc.value_or(
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()),
                                         static_cast<uInt>(entry.data.size()))));
    const std::uint32_t size =
        entry.declared_size.value_or(static_cast<std::uint32_t>(entry.data.size()));
    bool ascii = true;
    for (unsigned char c : entry.name) ascii = ascii && c < 0x80;
    const std::uint16_t flags = entry.flags.value_or(ascii ? 0 : 0x0800);
    // Taken before the entry is appended, so it points at its local header: 0 for the first, and
    // 34 for the second if the first has a one-byte name and three stored bytes (30 + 1 + 3).
    const auto offset = static_cast<std::uint32_t>(body.size());

    // The 26 bytes that both headers share, built once so that they agree. The signature makes the
    // local header 30 bytes long; the central one has 46 before the name.
    std::string common;
    put16(common, 20);  // version needed
    put16(common, flags);
    put16(common, entry.method);
    put16(common, 0);       // time
    put16(common, 0x0021);  // date 1980-01-01
    put32(common, crc);
    put32(common, static_cast<std::uint32_t>(stored.size()));
    put32(common, size);
    put16(common, static_cast<std::uint32_t>(entry.name.size()));
    put16(common, 0);  // extra field

    body += std::string("PK\x03\x04", 4) + common + entry.name + stored;

    directory += std::string("PK\x01\x02", 4);
    put16(directory, 0x0314);  // made by: Unix, 2.0
    directory += common;
    put16(directory, 0);  // comment
    put16(directory, 0);  // disk
    put16(directory, 0);  // internal attributes
    // The upper half holds the Unix mode: a regular file, rw-r--r--.
    put32(directory, 0100644u << 16);
    put32(directory, offset);
    directory += entry.name;
  }
  std::string end("PK\x05\x06", 4);
  put16(end, 0);
  put16(end, 0);
  const auto count = static_cast<std::uint32_t>(entries.size());
  // 0xffff is the most this field holds. 65,535 entries still fit a plain archive; from 65,536 on
  // the true count stands in the ZIP64 record.
  put16(end, count > 0xffff ? 0xffff : count);
  put16(end, count > 0xffff ? 0xffff : count);
  put32(end, static_cast<std::uint32_t>(directory.size()));
  put32(end, static_cast<std::uint32_t>(body.size()));
  put16(end, 0);
  if (count <= 0xffff) return body + directory + end;

  // More entries than the end record can count: the ZIP64 end record and its locator.
  std::string end64("PK\x06\x06", 4);
  const auto put64 = [](std::string& out, std::uint64_t value) {
    put32(out, static_cast<std::uint32_t>(value));
    put32(out, static_cast<std::uint32_t>(value >> 32));
  };
  // The size of what follows this field: 2 + 2 + 4 + 4 + 4 × 8 = 44. The signature and the field
  // itself are not counted.
  put64(end64, 44);
  put16(end64, 0x0314);
  put16(end64, 45);
  put32(end64, 0);
  put32(end64, 0);
  put64(end64, count);
  put64(end64, count);
  put64(end64, directory.size());
  put64(end64, body.size());
  std::string locator("PK\x06\x07", 4);
  put32(locator, 0);
  // Where the ZIP64 end record starts, just after the directory.
  put64(locator, body.size() + directory.size());
  put32(locator, 1);
  // Readers search from the end of the file, so the ordinary end record stays last, with the
  // locator directly before it.
  return body + directory + end64 + locator + end;
}

void write_zip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << build_zip(entries);
}

}  // namespace korvan::testing
