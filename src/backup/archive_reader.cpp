/*
 * Opens a backup zip, screens its whole directory before any content is used, then reads the
 * manifest into memory and data.json as a stream. Each read goes through screen_archive, which
 * yields the open archive and a map from entry name to index, declared size and CRC; the later
 * steps look entries up only there. Declared sizes are checked against the limits first, and the
 * inflated bytes are then held to the declared size. A restore reads twice: read_backup_archive
 * returns the size and CRC of data.json, and read_backup_records takes them back to recognise the
 * same data on the second pass.
 */
#include "backup/archive_reader.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "backup/archive_rules.h"
#include "backup/limits.h"
#include "json/reader.h"

namespace korvan::backup {
namespace {

Error message(std::string text) { return Error{std::move(text)}; }

// An entry inflated as its reader asks for more, never past the size it declares: a byte
// beyond it, an entry that ends short of it and the library's own failures end the text.
class EntryFeed final : public json::TextFeed {
 public:
  // Keeps the raw pointer without owning it, so the caller's file handle must outlive the feed.
  EntryFeed(zip_file_t* file, std::uint64_t declared) : file_(file), declared_(declared) {}

  // Appends the next piece to `window` and leaves what is already there. False means the text has
  // ended, cleanly or not; failure() tells which.
  bool more(std::string& window) override {
    if (ended_) return false;
    // One byte more than is left shows a stream that runs on past its declared end.
    const std::uint64_t left = declared_ - total_;
    // With 10 bytes declared and 10 read, this still asks for 1: a read of 0 confirms the end, a
    // read of 1 proves the entry too long. total_ never exceeds declared_ while the feed is open,
    // so the subtraction cannot wrap.
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left + 1, kPiece));
    const std::size_t before = window.size();
    window.resize(before + want);
    const zip_int64_t read = zip_fread(file_, window.data() + before, want);
    // Trims the window to what arrived; a failed read returns -1 and counts as nothing.
    window.resize(before + static_cast<std::size_t>(std::max<zip_int64_t>(read, 0)));
    if (read < 0) return stop({false, zip_error_strerror(zip_file_get_error(file_))});
    if (read == 0) {
      if (total_ != declared_) return stop({false, zip_code_text(ZIP_ER_INCONS)});
      ended_ = true;
      return false;
    }
    total_ += static_cast<std::uint64_t>(read);
    if (total_ > declared_) {
      // Drops the whole last piece, so the JSON reader never sees text from beyond the declared
      // size.
      window.resize(before);
      return stop({true, {}});
    }
    return true;
  }

  // Reads the rest, so that a text that failed early still meets the entry's own failure.
  void drain() {
    // Reuses one buffer, so memory stays at about one piece however much is left. It returns at
    // once if the feed has already ended.
    std::string scratch;
    while (more(scratch)) scratch.clear();
  }

  // Empty until a failure occurs, and still empty after a clean end.
  const std::optional<StreamFailure>& failure() const { return failure_; }

 private:
  static constexpr std::size_t kPiece = 256 * 1024;

  // Keeps the failure and closes the feed for good; the false is for more() to return directly.
  bool stop(StreamFailure failure) {
    failure_ = std::move(failure);
    ended_ = true;
    return false;
  }

  zip_file_t* file_;
  std::uint64_t declared_;
  std::uint64_t total_ = 0;
  bool ended_ = false;
  std::optional<StreamFailure> failure_;
};

// Keeps empty segments, so that they can be refused: "media//a" gives "media", "", "a", and
// "media/" gives "media", "". Without a further slash, substr clamps the huge count to the rest of
// the text.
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

// Path tricks are refused before the known names are compared, so "media/../data.json" fails on
// its ".." segment although it begins with "media/". A directory entry such as "media/" fails as
// well, on its empty last segment.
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
  // The handle moves in first, so every early return below closes the archive.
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
  // The handle is a temporary that closes at once; only whether the entry opens matters here, and
  // nothing is inflated yet.
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    // Opening reads the local header; the library refuses an encrypted entry without a
    // password. It would inflate more methods than the two an archive may use.
    if (!ZipFileHandle(zip_fopen_index(archive, index, 0)))
      return unreadable(zip_last_text(archive));
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Strict decoding takes a name not flagged as UTF-8 as CP-437 and converts it, so the checks
    // and the map below see UTF-8 names.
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
    // Lookups go by name, so a second entry of the same name would make it unclear which content
    // is meant.
    if (screened.entries.contains(name)) {
      return message("Doppelter Dateieintrag im Backup: " + name);
    }
    // Sizes come from the file and may be anything: 2 plus 2^64-1 would wrap to 1 and pass the
    // limit below.
    if (__builtin_add_overflow(total, stat.size, &total)) {
      return message("Backup-Groesse ist ungueltig.");
    }
    if (total > kMaxArchiveBytes) return message("Backup ist zu gross.");
    // A missing CRC is stored as 0, the same on every screening, so a later comparison still
    // matches.
    const std::uint32_t crc = (stat.valid & ZIP_STAT_CRC) != 0 ? stat.crc : 0;
    screened.entries.emplace(std::move(name), ScreenedArchive::Entry{index, stat.size, crc});
  }
  return screened;
}

// Calls `begin` once with the declared size, after the limit check and before the first chunk, so
// a caller can allocate there. A `sink` that returns false ends the reading with an error.
Result<void> stream_entry_limited(ScreenedArchive& archive, const std::string& name,
                                  std::uint64_t limit,
                                  const std::function<void(std::uint64_t)>& begin,
                                  const std::function<bool(std::string_view)>& sink) {
  const auto found = archive.entries.find(name);
  ZipFileHandle file;
  if (found != archive.entries.end()) {
    file.reset(zip_fopen_index(archive.archive.get(), found->second.index, 0));
  }
  // Covers both a missing entry and one that does not open; past this point `found` is valid.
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
  // Replaced in `begin` by a buffer of the declared size, so nothing is allocated for an entry
  // over the limit.
  EntryBuffer bytes;
  auto read = stream_entry_limited(
      archive, name, limit,
      [&](std::uint64_t declared) { bytes = EntryBuffer(static_cast<std::size_t>(declared)); },
      [&](std::string_view chunk) { return bytes.append(chunk); });
  if (!read) return read.error();
  return bytes;
}

namespace {

// data.json read as it inflates, its text never held whole: the entry's own failure as the
// error, or the reading's answer (which the caller words).
Result<Result<void>> read_data(ScreenedArchive& screened, BackupDataSinks& sinks) {
  const auto found = screened.entries.find("data.json");
  ZipFileHandle file;
  if (found != screened.entries.end()) {
    file.reset(zip_fopen_index(screened.archive.get(), found->second.index, 0));
  }
  if (!file) return message("Backup-Datei enthaelt data.json nicht.");
  if (found->second.size > kMaxDataBytes) return message("Backup-Eintrag ist zu gross: data.json");
  EntryFeed feed(file.get(), found->second.size);
  json::Reader reader(feed, json::Form::document);
  auto data_read = json::read_value(reader, sinks);
  if (data_read) data_read = reader.finish();
  // A damaged entry often shows first as broken JSON. Reading on to its end lets a length or
  // checksum error surface, which is then reported in place of the JSON error.
  if (!data_read) feed.drain();
  if (const auto& failure = feed.failure()) {
    if (failure->oversized) return message("Backup-Eintrag ist zu gross: data.json");
    return message("Backup-Eintrag konnte nicht gelesen werden (data.json): " + failure->text);
  }
  return data_read;
}

}  // namespace

Result<RawBackupArchive> read_backup_archive(const std::string& path) {
  auto screened = screen_archive(path);
  if (!screened) return screened.error();
  auto manifest_bytes = read_entry_limited(screened.value(), "manifest.json", kMaxManifestBytes);
  if (!manifest_bytes) return manifest_bytes.error();
  // A bad manifest is not reported yet: an unreadable data.json takes precedence, then the
  // manifest, then the content of data.json.
  auto manifest = read_manifest(manifest_bytes.value().view());

  RawBackupArchive raw;
  // The sinks write into `raw` by reference while data.json is read. Notes, cards and reviews are
  // redirected to their own stores in `raw`.
  BackupDataSinks sinks = sinks_into(raw.data);
  sinks.notes.take = [&](BackupNote&& note) -> Result<void> {
    raw.notes.add(note);
    return {};
  };
  sinks.cards.take = [&](BackupCard&& card) -> Result<void> {
    raw.cards.add(card);
    return {};
  };
  sinks.reviews.take = [&](BackupReview&& review) -> Result<void> {
    raw.reviews.add(review);
    return {};
  };
  auto data_read = read_data(screened.value(), sinks);
  if (!data_read) return data_read.error();
  // Cannot throw, since read_data has just found this entry.
  const auto& entry = screened.value().entries.at("data.json");
  raw.data_size = entry.size;
  raw.data_crc = entry.crc;
  for (const auto& each : screened.value().entries) raw.entry_names.insert(each.first);
  screened.value().archive.reset();  // the file is closed before the records are settled

  if (!manifest) return message("Backup-Manifest ist ungueltig: " + manifest.error().text);
  if (!data_read.value()) {
    return message("Backup-Daten sind ungueltig: " + data_read.value().error().text);
  }
  raw.manifest = std::move(manifest).value();
  return raw;
}

// The size and CRC are those from read_backup_archive. They are compared before data.json is read,
// so a replaced file delivers no records; a failure during the reading may come after some were
// already taken.
Result<void> read_backup_records(const std::string& path, std::uint64_t data_size,
                                 std::uint32_t data_crc, BackupDataSinks& sinks) {
  auto screened = screen_archive(path);
  if (!screened) return screened.error();
  const auto found = screened.value().entries.find("data.json");
  if (found == screened.value().entries.end() || found->second.size != data_size ||
      found->second.crc != data_crc) {
    return message("Backup-Datei wurde waehrend des Restores veraendert.");
  }
  auto data_read = read_data(screened.value(), sinks);
  if (!data_read) return data_read.error();
  // Passed on without a prefix, unlike in read_backup_archive.
  if (!data_read.value()) return data_read.value().error();
  return {};
}

// Runs the same screening and comparison as read_backup_records, with only the reviews sink set.
Result<void> read_backup_reviews(const std::string& path, std::uint64_t data_size,
                                 std::uint32_t data_crc,
                                 const std::function<Result<void>(BackupReview&&)>& take) {
  BackupDataSinks sinks;
  sinks.reviews.take = take;
  return read_backup_records(path, data_size, data_crc, sinks);
}

}  // namespace korvan::backup
