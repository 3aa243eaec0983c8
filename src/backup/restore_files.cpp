#include "backup/restore_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <set>
#include <system_error>
#include <utility>

#include "backup/archive.h"
#include "backup/archive_reader.h"
#include "work_files.h"

namespace korvan::backup {
namespace fs = std::filesystem;
namespace {

Error message(std::string text) { return Error{std::move(text)}; }

// Only a restore that has already failed stops its staging; the text is never shown.
constexpr const char* kStopped = "Restore-Staging wurde abgebrochen.";

std::string errno_text() { return std::generic_category().message(errno); }

// A file being written; closed when it ends.
class OutputFile {
 public:
  explicit OutputFile(const fs::path& path)
      : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool is_open() const { return fd_ >= 0; }
  std::optional<std::string> write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        return errno_text();
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return std::nullopt;
  }
  std::optional<std::string> close() {
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) return errno_text();
    return std::nullopt;
  }

 private:
  int fd_;
};

// Replaces `target` with a copy of `source` (content and permission bits) in one rename, so
// that a reader — or a restore killed half-way — never meets a half-written file.
Result<void> replace_file(const fs::path& source, const fs::path& target) {
  const fs::path partial = target.parent_path() / ("." + target.filename().string() + ".partial");
  std::error_code error;
  fs::copy_file(source, partial, fs::copy_options::overwrite_existing, error);
  if (!error) fs::rename(partial, target, error);
  if (error) {
    fs::remove(partial, error);
    return message("Datei konnte nicht kopiert werden (" + source.string() +
                   "): " + std::error_code(error).message());
  }
  return {};
}

// The relative paths of every file below `folder`.
void list_files(const fs::path& folder, const fs::path& below, std::set<fs::path>& out) {
  std::error_code error;
  for (fs::directory_iterator it(folder / below, error), end; !error && it != end;
       it.increment(error)) {
    const fs::path relative = below / it->path().filename();
    if (it->is_directory(error)) {
      list_files(folder, relative, out);
    } else {
      out.insert(relative);
    }
  }
}

// Removes from `live` every file not in `keep`, then the folders left empty.
void prune(const fs::path& live, const std::set<fs::path>& keep) {
  std::set<fs::path> present;
  list_files(live, {}, present);
  std::error_code error;
  std::set<fs::path> folders;
  for (const auto& file : present) {
    if (keep.contains(file)) continue;
    fs::remove(live / file, error);
    for (fs::path folder = file.parent_path(); !folder.empty(); folder = folder.parent_path()) {
      folders.insert(folder);
    }
  }
  // Deepest first; a folder that still holds something stays.
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) fs::remove(live / *it, error);
}

// Moves a staged file over its live place in one rename; across file systems, a copy.
Result<void> move_file(const fs::path& source, const fs::path& target) {
  std::error_code error;
  fs::rename(source, target, error);
  if (error == std::errc::cross_device_link) return replace_file(source, target);
  if (error) {
    return message("Datei konnte nicht kopiert werden (" + source.string() +
                   "): " + error.message());
  }
  return {};
}

// A second link to the file where both places share a file system, a copy elsewhere. A
// symbolic link is copied, as its target's content, as a copy would take it.
Result<void> link_file(const fs::path& source, const fs::path& target) {
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(source, error)) && !error) {
    fs::create_hard_link(source, target, error);
    if (!error) return {};
  }
  return replace_file(source, target);
}

using FileOperation = Result<void> (*)(const fs::path&, const fs::path&);

// Merges `source` into `target`, each file through `file`.
Result<void> merge_directory(const fs::path& source, const fs::path& target, FileOperation file) {
  std::error_code error;
  fs::create_directories(target, error);
  if (error) return message("Ordner konnte nicht erstellt werden: " + error.message());
  if (const auto status = fs::status(source, error); error || !fs::exists(status)) return {};
  fs::directory_iterator it(source, error);
  if (error) return message("Ordner konnte nicht gelesen werden: " + error.message());
  for (const fs::directory_iterator end; it != end;) {
    const fs::path from = it->path();
    const fs::path to = target / from.filename();
    // The kind as the listing tells it (no call of its own), a link followed.
    auto status = it->symlink_status(error);
    if (!error && fs::is_symlink(status)) status = it->status(error);
    if (error && error != std::errc::no_such_file_or_directory) {
      return message("Dateieintrag konnte nicht gelesen werden: " + error.message());
    }
    if (!error && fs::is_directory(status)) {
      if (auto copied = merge_directory(from, to, file); !copied) return copied;
    } else if (!error && fs::is_regular_file(status)) {
      if (auto copied = file(from, to); !copied) return copied;  // into `target`, made above
    }
    // Anything else — a broken link, a socket, a device — is no image.
    it.increment(error);
    if (error) return message("Dateieintrag konnte nicht gelesen werden: " + error.message());
  }
  return {};
}

// The staged folder into its live place. An empty live folder (a restore into a new
// collection) is replaced by the staged one in one rename, which the system refuses once the
// live folder holds anything; then, and across file systems, the files go one by one.
Result<void> move_into(const fs::path& staged, const fs::path& live) {
  std::error_code error;
  const auto status = fs::symlink_status(live, error);
  if (!error && fs::is_directory(status)) {
    fs::permissions(staged, status.permissions(), error);  // the live folder's, as it had them
    if (!error) fs::rename(staged, live, error);
    if (!error) return {};
  }
  return move_directory(staged, live);
}

}  // namespace

Result<void> remove_path(const fs::path& path) {
  std::error_code error;
  const auto status = fs::status(path, error);
  if (error || !fs::exists(status)) return {};
  if (fs::is_directory(status)) {
    fs::remove_all(path, error);
    if (error) return message("Ordner konnte nicht entfernt werden: " + error.message());
    return {};
  }
  fs::remove(path, error);
  if (error) return message("Datei konnte nicht entfernt werden: " + error.message());
  return {};
}

Result<void> move_directory(const fs::path& source, const fs::path& target) {
  return merge_directory(source, target, move_file);
}

Result<bool> snapshot_directory(const fs::path& live, const fs::path& snapshot) {
  std::error_code error;
  const auto status = fs::status(live, error);
  if (error || !fs::exists(status)) return false;
  if (!fs::is_directory(status)) {
    return message("Erwarteter Datenordner ist keine Verzeichnisstruktur: " + live.string());
  }
  if (auto linked = merge_directory(live, snapshot, link_file); !linked) return linked.error();
  return true;
}

Result<void> extract_entry(ScreenedArchive& archive, const std::string& name,
                           const fs::path& target, std::stop_token stop) {
  const auto found = archive.entries.find(name);
  ZipFileHandle file;
  if (found != archive.entries.end()) {
    file.reset(zip_fopen_index(archive.archive.get(), found->second.index, 0));
  }
  if (!file) return message("Backup-Datei fehlt: " + name);
  if (!name.empty() && name.back() == '/') return message("Ungueltiger Datei-Eintrag: " + name);
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  if (error) {
    return message("Restore-Zielordner konnte nicht erstellt werden: " + error.message());
  }
  OutputFile out(target);
  if (!out.is_open()) return message("Restore-Datei konnte nicht angelegt werden: " + errno_text());
  const auto failure = stream_entry(file.get(), found->second.size, [&](std::string_view chunk) {
    if (stop.stop_requested()) return std::optional<std::string>(kStopped);
    return out.write(chunk);
  });
  if (failure) {
    return message(
        "Restore-Datei konnte nicht geschrieben werden: " +
        (failure->oversized ? "Eintrag " + name + " ist groesser als angegeben" : failure->text));
  }
  if (auto closed = out.close()) {
    return message("Restore-Datei konnte nicht geschrieben werden: " + *closed);
  }
  return {};
}

Result<PreparedRestoreFiles> prepare_restore_files(const std::string& archive_path,
                                                   const BackupData& data,
                                                   const std::string& card_media_path,
                                                   const std::string& deck_cover_path,
                                                   std::stop_token stop) {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  if (since_epoch.count() < 0) {
    return message("Systemzeit konnte nicht gelesen werden: Zeit liegt vor 1970");
  }
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch);
  std::error_code error;
  // Beside the image folders, on their file system: the snapshots are links rather than copies,
  // the staged images are renamed into place, and nothing needs room on another (often
  // memory-backed) file system or is lost when the system clears its temp folder.
  fs::path media = fs::absolute(fs::path(card_media_path), error).lexically_normal();
  if (error) return message("Restore-Staging konnte nicht erstellt werden: " + error.message());
  if (!media.has_filename()) media = media.parent_path();  // "…/media/"
  const fs::path data_root = media.parent_path();
  PreparedRestoreFiles files;
  files.root = data_root / restore_staging_name(::getpid(), nanoseconds.count());
  files.staged_media = files.root / "staged-media";
  files.staged_covers = files.root / "staged-covers";
  files.current_media = files.root / "current-media";
  files.current_covers = files.root / "current-covers";
  fs::create_directories(files.staged_media, error);
  if (!error) fs::create_directories(files.staged_covers, error);
  if (error) return message("Restore-Staging konnte nicht erstellt werden: " + error.message());
  files.target_media = card_media_path;
  files.target_covers = deck_cover_path;

  auto staged = [&]() -> Result<void> {
    auto media = snapshot_directory(files.target_media, files.current_media);
    if (!media) return media.error();
    files.has_media_snapshot = media.value();
    auto covers = snapshot_directory(files.target_covers, files.current_covers);
    if (!covers) return covers.error();
    files.has_covers_snapshot = covers.value();

    auto opened = open_zip(archive_path);
    if (auto* failure = std::get_if<OpenFailure>(&opened)) {
      return message((failure->file ? "Backup-Datei konnte nicht geoeffnet werden: "
                                    : "Backup konnte nicht gelesen werden: ") +
                     failure->text);
    }
    auto archive = screen_entries(std::get<ZipHandle>(std::move(opened)));
    if (!archive) return archive.error();

    std::set<std::string> extracted;
    const auto stage = [&](std::string_view value, std::string_view prefix, const fs::path& folder,
                           std::set<fs::path>& staged) -> Result<void> {
      auto name = archive_name_for(value, prefix);
      if (!name) return name.error();
      if (!extracted.insert(name.value()).second) return {};
      auto place = safe_relative_path(value, prefix);
      if (!place) return place.error();
      staged.insert(place.value());
      if (stop.stop_requested()) return message(kStopped);
      return extract_entry(archive.value(), name.value(), folder / place.value(), stop);
    };
    for (const auto& media : data.card_media) {
      if (auto done =
              stage(media.relative_path, kMediaPrefix, files.staged_media, files.media_files);
          !done) {
        return done;
      }
    }
    for (const auto& media : data.note_media) {
      if (auto done =
              stage(media.relative_path, kMediaPrefix, files.staged_media, files.media_files);
          !done) {
        return done;
      }
    }
    for (const auto& deck : data.decks) {
      if (!deck.cover_path) continue;
      if (auto done = stage(*deck.cover_path, kCoverPrefix, files.staged_covers, files.cover_files);
          !done) {
        return done;
      }
    }
    return {};
  }();
  if (!staged) {
    files.cleanup();
    return staged.error();
  }
  return files;
}

Result<void> PreparedRestoreFiles::apply(std::string_view scope) const {
  if (scope != "all" && scope != "deck") return message("Ungueltiger Backup-Umfang.");
  if (auto moved = move_into(staged_media, target_media); !moved) return moved;
  return move_into(staged_covers, target_covers);
}

void PreparedRestoreFiles::finish(std::string_view scope) const {
  if (scope != "all") return;
  prune(target_media, media_files);
  prune(target_covers, cover_files);
}

Result<void> PreparedRestoreFiles::rollback() const {
  if (auto removed = remove_path(target_media); !removed) return removed;
  if (auto removed = remove_path(target_covers); !removed) return removed;
  if (rollback_fault) {
    if (auto fault = rollback_fault()) return message(std::move(*fault));
  }
  // The snapshots hold the very files from before (see snapshot_directory).
  if (has_media_snapshot) {
    if (auto linked = merge_directory(current_media, target_media, link_file); !linked) {
      return linked;
    }
  }
  if (has_covers_snapshot) {
    if (auto linked = merge_directory(current_covers, target_covers, link_file); !linked) {
      return linked;
    }
  }
  return {};
}

void PreparedRestoreFiles::cleanup() const {
  std::error_code error;
  fs::remove_all(root, error);
}

Result<fs::path> PreparedRestoreFiles::keep() const {
  const fs::path kept = root.parent_path() / kept_images_name(time_stamp());
  std::error_code error;
  fs::rename(root, kept, error);
  if (error) return message("Ordner konnte nicht umbenannt werden: " + error.message());
  return kept;
}

}  // namespace korvan::backup
