#include "backup/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <system_error>
#include <utility>

#include "backup/limits.h"
#include "work_files.h"

namespace korvan::backup {
namespace fs = std::filesystem;
namespace {

constexpr zip_uint16_t kDosDate = 0x0021;  // 1980-01-01
constexpr zip_uint16_t kDosTime = 0x0000;  // 00:00:00
constexpr zip_uint32_t kUnixMode = 0100644;
constexpr zip_uint32_t kDeflateLevel = 6;  // libzip's own default would be 9

struct DiscardArchive {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchiveHandle = std::unique_ptr<zip_t, DiscardArchive>;

struct FreeSource {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourceHandle = std::unique_ptr<zip_source_t, FreeSource>;

// The temporary file an archive is built in; removed unless it was renamed to its target.
class TemporaryFile {
 public:
  explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
  TemporaryFile(TemporaryFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  TemporaryFile& operator=(TemporaryFile&&) = delete;
  ~TemporaryFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  const fs::path& path() const { return path_; }
  void kept() { path_.clear(); }

 private:
  fs::path path_;
};

Error message(std::string text) { return Error{std::move(text)}; }

std::string archive_error(zip_t* archive) { return zip_error_strerror(zip_get_error(archive)); }

std::string system_error(int error) { return std::generic_category().message(error); }

// An image of the archive: its entry name, the file it is read from and that file's size.
struct ImageEntry {
  std::string name;
  fs::path source;
  std::uint64_t size = 0;
};

struct Plan {
  std::vector<ImageEntry> images;
  std::uint64_t total_bytes = 0;
};

// Adds the image behind one stored path unless its entry is already planned. `record` names
// the record in the refusal of a path the reader would refuse.
Result<void> plan_file(Plan& plan, std::set<std::string>& written_names, const fs::path& folder,
                       std::string_view value, std::string_view prefix, std::string_view record) {
  auto name = archive_name_for(value, prefix);
  if (!name) return message(std::string(record) + ": " + name.error().text);
  auto place = safe_relative_path(value, prefix);
  if (!place) return message(std::string(record) + ": " + place.error().text);
  if (written_names.insert(name.value()).second) {
    plan.images.push_back({std::move(name).value(), folder / place.value(), 0});
  }
  return {};
}

bool is_present(const fs::path& source) {
  std::error_code error;
  const auto status = fs::status(source, error);  // follows a symbolic link
  return !error && fs::is_regular_file(status);
}

// Every image that is not there, named at once: one refusal per missing file would send the
// learner back for each of them in turn.
Result<void> check_all_present(const std::vector<ImageEntry>& images) {
  std::string missing;
  std::size_t count = 0;
  for (const auto& image : images) {
    if (is_present(image.source)) continue;
    missing += (count++ == 0 ? "" : ", ") + image.source.string();
  }
  if (count == 0) return {};
  return message((count == 1
                      ? "Backup unvollstaendig: Datei fehlt: "
                      : "Backup unvollstaendig: " + std::to_string(count) + " Dateien fehlen: ") +
                 missing);
}

// Takes the size of an image file, which must be there.
Result<void> measure(ImageEntry& image, std::uint64_t& total_bytes) {
  std::error_code error;
  if (!is_present(image.source)) {
    return message("Backup unvollstaendig: Datei fehlt: " + image.source.string());
  }
  image.size = fs::file_size(image.source, error);
  if (error) {
    return message("Datei konnte nicht fuer das Backup gelesen werden (" + image.source.string() +
                   "): " + error.message());
  }
  if (image.size > kMaxEntryBytes) return message("Backup-Eintrag waere zu gross: " + image.name);
  total_bytes += image.size;
  return {};
}

// Every image the records reference, once, and the archive measured against the limits
// before a byte of it is written.
Result<Plan> plan_archive(const fs::path& media_folder, const fs::path& cover_folder,
                          const BackupData& data, std::uint64_t json_bytes) {
  Plan plan;
  std::set<std::string> written_names;
  for (const auto& media : data.card_media) {
    if (auto planned = plan_file(plan, written_names, media_folder, media.relative_path,
                                 kMediaPrefix, "Kartenmedium " + media.id);
        !planned) {
      return planned.error();
    }
  }
  for (const auto& media : data.note_media) {
    if (auto planned = plan_file(plan, written_names, media_folder, media.relative_path,
                                 kMediaPrefix, "Notizmedium " + media.id);
        !planned) {
      return planned.error();
    }
  }
  for (const auto& deck : data.decks) {
    if (!deck.cover_path) continue;
    if (auto planned = plan_file(plan, written_names, cover_folder, *deck.cover_path, kCoverPrefix,
                                 "Deck " + deck.id);
        !planned) {
      return planned.error();
    }
  }
  if (2 + plan.images.size() > kMaxArchiveEntries) {
    return message("Backup enthielte zu viele Dateieintraege.");
  }
  if (auto present = check_all_present(plan.images); !present) return present.error();
  plan.total_bytes = json_bytes;
  for (auto& image : plan.images) {
    if (auto measured = measure(image, plan.total_bytes); !measured) return measured.error();
  }
  if (plan.total_bytes > kMaxArchiveBytes) return message("Backup waere zu gross.");
  return plan;
}

// The same options for every entry.
bool set_entry_options(zip_t* archive, zip_int64_t index) {
  const auto at = static_cast<zip_uint64_t>(index);
  return zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, kDeflateLevel) == 0 &&
         zip_file_set_dostime(archive, at, kDosTime, kDosDate, 0) == 0 &&
         zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, kUnixMode << 16) == 0;
}

// Adds `source` (taken over) under `name`; false with the archive's error set on failure.
bool add_entry(zip_t* archive, const std::string& name, SourceHandle source) {
  const zip_int64_t index =
      zip_file_add(archive, name.c_str(), source.get(), ZIP_FL_ENC_GUESS | ZIP_FL_OVERWRITE);
  if (index < 0) return false;
  source.release();  // the archive owns it now
  return set_entry_options(archive, index);
}

bool add_buffer(zip_t* archive, const std::string& name, const std::string& bytes) {
  SourceHandle source(zip_source_buffer(archive, bytes.data(), bytes.size(), 0));
  return source && add_entry(archive, name, std::move(source));
}

// data.json as a source the archive library pulls from while it compresses the entry. It
// declares its size, so that the entry's header is the same as for a buffer (no large-file
// field); a failed pass hands the library its text as the entry's error.
struct StreamedText {
  explicit StreamedText(DataTextSource& source) : data(source) { zip_error_init(&error); }
  StreamedText(const StreamedText&) = delete;
  StreamedText& operator=(const StreamedText&) = delete;
  ~StreamedText() { zip_error_fini(&error); }
  DataTextSource& data;
  zip_error_t error;
  std::string failure;  // the pass's own text, which the answer carries
};

zip_int64_t streamed_text(void* state, void* out, zip_uint64_t length, zip_source_cmd_t command) {
  auto& streamed = *static_cast<StreamedText*>(state);
  const auto failed = [&](const Error& error) {
    streamed.failure = error.text;
    zip_error_set(&streamed.error, ZIP_ER_INTERNAL, 0);
    return zip_int64_t{-1};
  };
  switch (command) {
    case ZIP_SOURCE_OPEN: {
      auto begun = streamed.data.begin();
      return begun ? 0 : failed(begun.error());
    }
    case ZIP_SOURCE_READ: {
      auto read = streamed.data.read(static_cast<char*>(out), static_cast<std::size_t>(length));
      return read ? static_cast<zip_int64_t>(read.value()) : failed(read.error());
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = static_cast<zip_stat_t*>(out);
      zip_stat_init(stat);
      stat->size = streamed.data.size();
      stat->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&streamed.error, out, length);
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: zip_error_set(&streamed.error, ZIP_ER_OPNOTSUPP, 0); return -1;
  }
}

// A file of that name beside the target that nobody else uses.
Result<TemporaryFile> create_temporary(const fs::path& target) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0;; ++attempt) {
    // Named with this process's id: a start after a killed export removes it (work_files.h).
    const fs::path path =
        target.parent_path() /
        partial_archive_name(target.filename().string(), ::getpid(),
                             static_cast<unsigned long>(random() % 1'000'000'000));
    // 0666 before the umask, as the finished backup's mode.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return TemporaryFile(path);
    }
    if (errno != EEXIST || attempt == 100) {
      return message("Backup-Datei konnte nicht erstellt werden: " + system_error(errno));
    }
  }
}

}  // namespace

Result<void> write_backup_archive(const fs::path& target, const fs::path& media_folder,
                                  const fs::path& cover_folder, const BackupManifest& manifest,
                                  const BackupData& data) {
  TextDataSource text(print_backup_data(data));
  return write_backup_archive(target, media_folder, cover_folder, manifest, data, text);
}

Result<void> write_backup_archive(const fs::path& target, const fs::path& media_folder,
                                  const fs::path& cover_folder, const BackupManifest& manifest,
                                  const BackupData& lists, DataTextSource& data) {
  if (auto checked =
          check_manifest({manifest.format, manifest.version, manifest.scope, manifest.app_version,
                          manifest.exported_at, lists.decks.size()});
      !checked) {
    return message("Backup-Manifest waere ungueltig: " + checked.error().text);
  }
  const std::string manifest_text = print_manifest(manifest);
  if (manifest_text.size() > kMaxManifestBytes) {
    return message("Backup-Eintrag waere zu gross: manifest.json");
  }
  if (data.size() > kMaxDataBytes) return message("Backup-Eintrag waere zu gross: data.json");
  auto plan = plan_archive(media_folder, cover_folder, lists, manifest_text.size() + data.size());
  if (!plan) return plan.error();

  if (target.has_parent_path()) {
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error) return message("Backup-Zielordner konnte nicht erstellt werden: " + error.message());
  }
  auto temporary = create_temporary(target);
  if (!temporary) return temporary.error();

  StreamedText streamed(data);  // before the archive, which may still call it as it goes
  int open_error = 0;
  ArchiveHandle archive(zip_open(temporary.value().path().c_str(), ZIP_TRUNCATE, &open_error));
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, open_error);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return message("Backup-Datei konnte nicht erstellt werden: " + text);
  }
  zip_t* za = archive.get();

  if (!add_buffer(za, "manifest.json", manifest_text)) {
    return message("Backup-Manifest konnte nicht angelegt werden: " + archive_error(za));
  }
  if (SourceHandle source(zip_source_function(za, streamed_text, &streamed));
      !source || !add_entry(za, "data.json", std::move(source))) {
    return message("Backup-Daten konnten nicht angelegt werden: " + archive_error(za));
  }
  for (const auto& image : plan.value().images) {
    // The file is read while the archive is written, one at a time, so images never pile up
    // in memory; the archive takes the bytes measured above (0: an empty file, to its end).
    zip_error_t error;
    zip_error_init(&error);
    SourceHandle source(zip_source_file_create(image.source.c_str(), 0,
                                               static_cast<zip_int64_t>(image.size), &error));
    if (!source) {
      std::string text = zip_error_strerror(&error);
      zip_error_fini(&error);
      return message("Datei konnte nicht fuer das Backup gelesen werden (" + image.source.string() +
                     "): " + text);
    }
    zip_error_fini(&error);
    if (!add_entry(za, image.name, std::move(source))) {
      return message("Backup-Dateieintrag konnte nicht angelegt werden: " + archive_error(za));
    }
  }

  if (zip_close(za) != 0) {
    if (!streamed.failure.empty()) return message(streamed.failure);
    return message("Backup konnte nicht abgeschlossen werden: " + archive_error(za));
  }
  archive.release();  // zip_close freed it

  if (::rename(temporary.value().path().c_str(), target.c_str()) != 0) {
    return message("Backup-Datei konnte nicht erstellt werden: " + system_error(errno));
  }
  temporary.value().kept();
  return {};
}

}  // namespace korvan::backup
