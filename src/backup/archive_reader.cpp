#include "backup/archive_reader.h"

#include <utility>
#include <vector>

#include "backup/archive_rules.h"
#include "backup/data_reader.h"
#include "backup/limits.h"

namespace korvan::backup {
namespace {

Error message(std::string text) { return Error{std::move(text)}; }

std::vector<std::string_view> split(std::string_view text) {
  std::vector<std::string_view> segments;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = text.find('/', start);
    segments.push_back(text.substr(start, slash - start));
    if (slash == std::string_view::npos) return segments;
    start = slash + 1;
  }
}

bool is_unsafe_segment(std::string_view segment) {
  return segment.empty() || segment == "." || segment == "..";
}

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

Result<void> validate_archive_entry_name(std::string_view name) {
  const auto unsafe = [&] {
    return message("Unsicherer Dateipfad im Backup: " + std::string(name));
  };
  if (name.empty() || name.front() == '/' || name.front() == '\\') return unsafe();
  if (name.find('\\') != std::string_view::npos || name.find(':') != std::string_view::npos) {
    return unsafe();
  }
  if (has_control_character(name)) return unsafe();
  for (const auto segment : split(name)) {
    if (is_unsafe_segment(segment)) return unsafe();
  }
  if (name == "manifest.json" || name == "data.json" || starts_with(name, "media/") ||
      starts_with(name, "deck-covers/")) {
    return {};
  }
  return message("Unbekannter Dateieintrag im Backup: " + std::string(name));
}

Result<ScreenedArchive> screen_archive(const std::string& path) {
  auto opened = open_zip(path);
  if (auto* failure = std::get_if<OpenFailure>(&opened)) {
    return message((failure->file ? "Backup-Datei konnte nicht geoeffnet werden: "
                                  : "Ungueltiges KORVAN-Backup: ") +
                   failure->text);
  }
  return screen_entries(std::get<ZipHandle>(std::move(opened)));
}

Result<ScreenedArchive> screen_entries(ZipHandle opened) {
  ScreenedArchive screened{std::move(opened), {}};
  zip_t* archive = screened.archive.get();
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > kMaxArchiveEntries) {
    return message("Backup enthaelt zu viele Dateieintraege.");
  }
  const auto unreadable = [](const std::string& text) {
    return message("Backup-Eintrag konnte nicht gelesen werden: " + text);
  };
  std::uint64_t total = 0;
  screened.entries.reserve(static_cast<std::size_t>(count));
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    // Opening reads the local header; the library refuses an encrypted entry without a
    // password. It would inflate more methods than the two an archive may use.
    if (!ZipFileHandle(zip_fopen_index(archive, index, 0)))
      return unreadable(zip_last_text(archive));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, ZIP_FL_ENC_STRICT, &stat) != 0) {
      return unreadable(zip_last_text(archive));
    }
    if ((stat.valid & ZIP_STAT_COMP_METHOD) == 0 ||
        (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE)) {
      return unreadable(zip_code_text(ZIP_ER_COMPNOTSUPP));
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
      return unreadable(zip_code_text(ZIP_ER_ENCRNOTSUPP));
    }
    if ((stat.valid & ZIP_STAT_NAME) == 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
      return unreadable(zip_code_text(ZIP_ER_INCONS));
    }
    std::string name = stat.name;
    if (auto valid = validate_archive_entry_name(name); !valid) return valid.error();
    if (screened.entries.contains(name)) {
      return message("Doppelter Dateieintrag im Backup: " + name);
    }
    if (__builtin_add_overflow(total, stat.size, &total)) {
      return message("Backup-Groesse ist ungueltig.");
    }
    if (total > kMaxArchiveBytes) return message("Backup ist zu gross.");
    screened.entries.emplace(std::move(name), ScreenedArchive::Entry{index, stat.size});
  }
  return screened;
}

Result<void> stream_entry_limited(ScreenedArchive& archive, const std::string& name,
                                  std::uint64_t limit,
                                  const std::function<void(std::uint64_t)>& begin,
                                  const std::function<bool(std::string_view)>& sink) {
  const auto found = archive.entries.find(name);
  ZipFileHandle file;
  if (found != archive.entries.end()) {
    file.reset(zip_fopen_index(archive.archive.get(), found->second.index, 0));
  }
  if (!file) return message("Backup-Datei enthaelt " + name + " nicht.");
  const std::uint64_t declared = found->second.size;
  if (declared > limit) return message("Backup-Eintrag ist zu gross: " + name);
  begin(declared);
  const auto failure = stream_entry(file.get(), declared, [&](std::string_view chunk) {
    // stream_entry hands over no byte beyond the declared size.
    if (!sink(chunk)) return std::optional<std::string>(zip_code_text(ZIP_ER_INCONS));
    return std::optional<std::string>();
  });
  if (failure) {
    if (failure->oversized) return message("Backup-Eintrag ist zu gross: " + name);
    return message("Backup-Eintrag konnte nicht gelesen werden (" + name + "): " + failure->text);
  }
  return {};
}

Result<EntryBuffer> read_entry_limited(ScreenedArchive& archive, const std::string& name,
                                       std::uint64_t limit) {
  EntryBuffer bytes;
  auto read = stream_entry_limited(
      archive, name, limit,
      [&](std::uint64_t declared) { bytes = EntryBuffer(static_cast<std::size_t>(declared)); },
      [&](std::string_view chunk) { return bytes.append(chunk); });
  if (!read) return read.error();
  return bytes;
}

Result<RawBackupArchive> read_backup_archive(const std::string& path) {
  auto screened = screen_archive(path);
  if (!screened) return screened.error();
  auto manifest_bytes = read_entry_limited(screened.value(), "manifest.json", kMaxManifestBytes);
  if (!manifest_bytes) return manifest_bytes.error();
  // Read now for its counts, which size the lists as data.json arrives; a manifest that does
  // not read is still answered after data.json's own reading.
  auto manifest = read_manifest(manifest_bytes.value().view());
  const BackupCounts counts = manifest ? manifest.value().counts : BackupCounts{};
  // data.json's lists are read while it inflates (data_reader.h).
  std::optional<DataReader> data_reader;
  auto data_read = stream_entry_limited(
      screened.value(), "data.json", kMaxDataBytes,
      [&](std::uint64_t declared) {
        data_reader.emplace(static_cast<std::size_t>(declared), counts);
      },
      [&](std::string_view chunk) { return data_reader->add(chunk); });
  if (!data_read) return data_read.error();

  RawBackupArchive raw;
  for (const auto& entry : screened.value().entries) raw.entry_names.insert(entry.first);
  screened.value().archive.reset();  // the file is closed before the records are settled

  if (!manifest) return message("Backup-Manifest ist ungueltig: " + manifest.error().text);
  auto data = data_reader->finish();
  if (!data) return message("Backup-Daten sind ungueltig: " + data.error().text);
  raw.manifest = std::move(manifest).value();
  raw.data = std::move(data).value();
  return raw;
}

}  // namespace korvan::backup
