#include "work_files.h"

#include <signal.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <fstream>
#include <optional>
#include <system_error>

namespace korvan {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kRestoreStaging = ".korvan-learn-restore-";
constexpr std::string_view kMoveMarker = ".korvan-learn-move-";
constexpr std::string_view kMoveNote = ".pending";
constexpr std::string_view kPartialArchive = ".tmp";
// The storage restore's new default database while it is put in place, and its side files.
constexpr std::string_view kStorageRestoreTemporary = "korvan-learn.db.restore.tmp";

bool is_digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::optional<pid_t> parse_pid(std::string_view text) {
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
  if (error != std::errc() || end != text.data() + text.size() || pid <= 0) return std::nullopt;
  return pid;
}

// The process that wrote a file still runs (or cannot be told apart from one that does).
bool is_running(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

// "<pid>-<digits>" exactly: the pid of a process that no longer runs.
bool left_by_ended_process(std::string_view pid_and_number) {
  const auto dash = pid_and_number.find('-');
  if (dash == std::string_view::npos || !is_digits(pid_and_number.substr(dash + 1))) return false;
  const auto pid = parse_pid(pid_and_number.substr(0, dash));
  return pid && !is_running(*pid);
}

// A staging folder name with the pid and stamp of an ended process.
bool is_stale_staging(std::string_view name, std::string_view prefix) {
  return name.starts_with(prefix) && left_by_ended_process(name.substr(prefix.size()));
}

// ".<name>.<pid>-<number>.tmp" with an ended pid.
bool is_stale_partial_archive(std::string_view name) {
  if (!name.starts_with('.') || !name.ends_with(kPartialArchive)) return false;
  name.remove_suffix(kPartialArchive.size());
  const auto dot = name.rfind('.');
  return dot != std::string_view::npos && dot > 1 && left_by_ended_process(name.substr(dot + 1));
}

// SQLite's side files of a database: a killed writer leaves its rollback journal or its
// write-ahead log and index beside the file, also once the file itself is gone.
constexpr std::string_view kJournalSuffixes[] = {"-journal", "-wal", "-shm"};

// The name without a journal suffix, or the name itself.
std::string_view journal_owner(std::string_view name) {
  for (const auto suffix : kJournalSuffixes) {
    if (name.ends_with(suffix)) return name.substr(0, name.size() - suffix.size());
  }
  return name;
}

bool remove_entry(const fs::path& path, std::vector<fs::path>& removed) {
  std::error_code error;
  if (fs::remove_all(path, error) > 0 && !error) {
    removed.push_back(path);
    return true;
  }
  return false;
}

// A killed move's note: the root it names goes when it holds the note's own marker.
void remove_move(const fs::path& note, std::vector<fs::path>& removed) {
  std::ifstream in(note);
  std::string root;
  std::getline(in, root);
  in.close();
  const std::string note_name = note.filename().string();
  const std::string marker = note_name.substr(0, note_name.size() - kMoveNote.size());
  std::error_code error;
  if (fs::path(root).is_absolute() &&
      fs::is_regular_file(fs::symlink_status(fs::path(root) / marker, error))) {
    remove_entry(root, removed);
  }
  remove_entry(note, removed);
}

}  // namespace

std::string restore_staging_name(pid_t pid, long long stamp) {
  return std::string(kRestoreStaging) + std::to_string(pid) + "-" + std::to_string(stamp);
}

std::string partial_archive_name(std::string_view target_name, pid_t pid, unsigned long number) {
  return "." + std::string(target_name) + "." + std::to_string(pid) + "-" + std::to_string(number) +
         std::string(kPartialArchive);
}

std::string move_marker_name(pid_t pid, long long stamp) {
  return std::string(kMoveMarker) + std::to_string(pid) + "-" + std::to_string(stamp);
}

std::string move_note_name(std::string_view marker_name) {
  return std::string(marker_name) + std::string(kMoveNote);
}

bool is_unfinished_move(const fs::path& root) {
  std::error_code error;
  for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    if (is_stale_staging(it->path().filename().string(), kMoveMarker) &&
        it->is_regular_file(error)) {
      return true;
    }
  }
  return false;
}

std::string kept_images_name(long long stamp) {
  return "korvan-learn-images-before-restore-" + std::to_string(stamp);
}

long long time_stamp() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::vector<fs::path> remove_leftovers(const std::vector<fs::path>& folders) {
  std::vector<fs::path> removed;
  for (const auto& folder : folders) {
    std::error_code error;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      entries.push_back(it->path());
    }
    for (const auto& path : entries) {
      const std::string full_name = path.filename().string();
      // A work file's journal goes the way of the work file.
      const std::string_view name = journal_owner(full_name);
      if (is_stale_staging(name, kRestoreStaging) || is_stale_partial_archive(name)) {
        remove_entry(path, removed);
      } else if (name == full_name && name.ends_with(kMoveNote) &&
                 is_stale_staging(name.substr(0, name.size() - kMoveNote.size()), kMoveMarker)) {
        remove_move(path, removed);
      } else if (name == kStorageRestoreTemporary) {
        remove_entry(path, removed);
      }
    }
  }
  return removed;
}

}  // namespace korvan
