// The backup archive reader and validation over any bytes: an archive must be answered with a
// value or one text — never a crash, a hang, or memory beyond the reader's limits. The bytes
// are written to a file, as the reader reads an archive only from a path.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "backup/validate.h"

namespace {

const std::string& archive_path() {
  static const std::string path = (std::filesystem::temp_directory_path() /
                                   ("backup_archive_fuzz." + std::to_string(::getpid())))
                                      .string();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(archive_path().c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  (void)korvan::backup::read_validated_backup(archive_path());
  std::remove(archive_path().c_str());
  return 0;
}
