// Zip archives written byte by byte, so a test can make every kind of archive a reader must
// refuse: any name, a repeated name, a method or flag the reader does not take, and declared
// sizes or checksums that are not true.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvan::testing {

struct ZipEntry {
  ZipEntry(std::string name, std::string data, std::uint16_t method = 8,
           std::optional<std::uint16_t> flags = std::nullopt,
           std::optional<std::uint32_t> declared_size = std::nullopt,
           std::optional<std::uint32_t> crc = std::nullopt)
      : name(std::move(name)),
        data(std::move(data)),
        method(method),
        flags(flags),
        declared_size(declared_size),
        crc(crc) {}

  std::string name;
  std::string data;          // uncompressed
  std::uint16_t method = 8;  // 0 stored, 8 Deflate; any other number stores `data` as it is
  // General purpose bits (0x0001 encrypted, 0x0800 UTF-8 name); by default the UTF-8 flag
  // exactly when the name is not ASCII.
  std::optional<std::uint16_t> flags;
  std::optional<std::uint32_t> declared_size;  // the uncompressed size both headers claim
  std::optional<std::uint32_t> crc;            // the CRC-32 both headers claim
};

// The archive's bytes: local headers and data, the central directory, the end record(s).
std::string build_zip(const std::vector<ZipEntry>& entries);
void write_zip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries);

}  // namespace korvan::testing
