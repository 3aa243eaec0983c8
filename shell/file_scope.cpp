/*
 * Decides which files and folders the page may reach, from allowed and denied entries stored with
 * their links already followed. allows() turns away relative and unusable paths, follows links,
 * and then compares part by part: denied entries first, stored ones next, live ones last. Allowed
 * entries added after construction go through admissible(), which refuses to open a broad folder
 * with everything below it. The mutex guards the entry lists, the folder picks and both callbacks,
 * and it is released before either callback runs.
 */
#include "shell/file_scope.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <map>
#include <string_view>
#include <vector>

#include "shell/path_text.h"
#include "shell/text_codec.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// How many links one path may pass through, as the kernel allows.
constexpr int kMaxLinks = 40;

// The system's own folders: nothing below them is ever the user's to open to the page.
constexpr std::array<std::string_view, 19> kSystemFolders{
    "/proc",   "/sys",  "/dev", "/etc",  "/usr", "/bin", "/sbin", "/lib",  "/lib32",     "/lib64",
    "/libx32", "/boot", "/var", "/root", "/run", "/srv", "/opt",  "/snap", "/lost+found"};

}  // namespace

// Follows links one part at a time, which also works for a path that does not exist yet: a part
// lstat cannot read is kept as it stands. With /a/link pointing to ../b, /a/link/x steps back to /
// at the "..", then goes on to /b and /b/x.
fs::path resolve_links(const fs::path& path) {
  const fs::path normal = path.lexically_normal();
  // Parts still to walk, the next one last.
  std::vector<fs::path> pending(normal.begin(), normal.end());
  std::reverse(pending.begin(), pending.end());
  fs::path done = normal.root_path();
  int links = 0;
  while (!pending.empty()) {
    const fs::path part = std::move(pending.back());
    pending.pop_back();
    // Dropping the empty part after a trailing separator gives /a/b/ and /a/b the same result, so
    // later comparisons see one spelling.
    if (part.empty() || part == "." || part == part.root_path()) continue;
    if (part == "..") {
      // The links in done have been followed by now, so its parent is the real one; the parent of
      // / is / again.
      done = done.parent_path();
      continue;
    }
    fs::path next = done / part;
    struct stat info {};
    if (::lstat(next.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      done = std::move(next);
      continue;
    }
    std::error_code error;
    const fs::path target = fs::read_symlink(next, error);
    if (error || ++links > kMaxLinks) return normal;  // opening it fails the same way
    // A relative target starts from the folder holding the link, which done still names.
    if (target.is_absolute()) done = target.root_path();
    const fs::path relative = target.relative_path();
    std::vector<fs::path> parts(relative.begin(), relative.end());
    pending.insert(pending.end(), parts.rbegin(), parts.rend());
  }
  return done;
}

namespace {

fs::path resolved(const fs::path& path) { return resolve_links(path); }

// Compares whole parts, so /a/bc is not within /a/b, while a folder counts as within itself. It
// looks at the text alone, so links must have been followed beforehand.
bool is_within(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty() && std::next(f) == folder.end()) return true;  // trailing separator
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

}  // namespace

// Returns the reason for a refusal, or nothing. The order of the tests matters: home and the
// folders above it are refused first, then whatever lies below home passes before the system
// folders are tried. With home at /root, /root/docs passes although /root is on the list.
std::optional<std::string> broad_folder(const fs::path& path, const UserFolders& folders) {
  const fs::path home = folders.home.empty() ? fs::path() : resolved(folders.home);
  if (path == path.root_path()) return std::string("the root folder");
  if (!home.empty() && is_within(home, path)) {
    return std::string("the home folder or a folder holding it");
  }
  // A home at / would hold every path and let /etc through here, so it earns no exemption.
  if (!home.empty() && home != home.root_path() && is_within(path, home)) return std::nullopt;
  for (const auto system : kSystemFolders) {
    if (is_within(path, fs::path(system))) return std::string("a system folder");
  }
  return std::nullopt;
}

// An absolute path ignores the base and is only tidied. A relative one needs a base and must stay
// below it: a/../b becomes b and is joined, while a/../../b becomes ../b, takes the depth to -1
// and is refused.
std::optional<fs::path> normalize_path(const fs::path& path, const fs::path& base) {
  if (path.empty()) return std::nullopt;
  if (path.is_absolute()) return path.lexically_normal();
  if (base.empty()) return std::nullopt;
  // Walk the relative part alone, so ".." can be caught before it leaves the base folder.
  int depth = 0;
  for (const auto& part : path.lexically_normal()) {
    if (part == "..") {
      if (--depth < 0) return std::nullopt;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
  }
  return (base / path).lexically_normal();
}

namespace {

// "$APPDATA/**" and the like, with the variable replaced by its folder.
FileScope::Entry entry_of(const ScopePattern& pattern, const UserFolders& folders) {
  const std::map<std::string, fs::path> variables{
      {"$APPCONFIG", folders.config},
      {"$APPDATA", folders.data},
      {"$APPLOCALDATA", folders.local_data},
      {"$APPCACHE", folders.cache},
      {"$APPLOG", folders.log},
      {"$HOME", folders.home},
  };
  std::string text = pattern.path;
  for (const auto& [name, folder] : variables) {
    // The name must be the whole text or end at a slash, so $APPDATAX/f is left alone.
    if (text == name || text.starts_with(name + "/")) {
      text = folder.string() + text.substr(name.size());
      break;
    }
  }
  FileScope::Entry entry;
  if (text.ends_with("/**")) {
    entry.recursive = true;
    text.resize(text.size() - 3);
  }
  // The entry keeps the target its links have at this moment; a link changed later does not move
  // it.
  entry.path = resolved(fs::path(text).lexically_normal());
  return entry;
}

bool covers(const FileScope::Entry& entry, const fs::path& path) {
  return path == entry.path || (entry.recursive && is_within(path, entry.path));
}

}  // namespace

FileScope::FileScope(const FileAccessScope& patterns, const UserFolders& folders)
    : folders_(folders) {
  for (const auto& pattern : patterns.allow) entries_.push_back(entry_of(pattern, folders));
  for (const auto& pattern : patterns.deny) denied_.push_back(entry_of(pattern, folders));
}

bool FileScope::allows(const fs::path& path) const {
  if (!path.is_absolute() || unusable_path_text(path.native())) return false;
  return matches(resolved(path.lexically_normal()));
}

// Looks the other way from allows(): it asks whether a denied entry lies at or below this folder.
// With /home/u/data/keys denied, the answer for /home/u/data is true.
bool FileScope::holds_denied(const fs::path& path) const {
  if (!path.is_absolute()) return false;
  // Such a path is never allowed; counted as holding a denied one, it is refused here too.
  if (unusable_path_text(path.native())) return true;
  const auto folder = resolved(path);
  std::lock_guard lock(mutex_);
  return std::ranges::any_of(denied_,
                             [&](const Entry& entry) { return is_within(entry.path, folder); });
}

void FileScope::deny(const Entry& entry) {
  // Links are followed before the lock is taken, so other threads do not wait for the disk.
  Entry resolved_entry{resolved(entry.path), entry.recursive};
  std::lock_guard lock(mutex_);
  denied_.push_back(std::move(resolved_entry));
}

bool FileScope::matches(const fs::path& path) const {
  LiveEntries live;
  {
    std::lock_guard lock(mutex_);
    // A denied path stays denied, whatever allows it.
    if (std::ranges::any_of(denied_, [&](const Entry& entry) { return covers(entry, path); })) {
      return false;
    }
    if (std::ranges::any_of(entries_, [&](const Entry& entry) { return covers(entry, path); })) {
      return true;
    }
    live = live_;
  }
  // Asked outside the lock: the program's answer may take its own locks.
  if (!live) return false;
  // Unlike stored entries, live ones are checked and resolved afresh for each question, so a
  // changed link takes effect at once.
  return std::ranges::any_of(live(), [&](const Entry& entry) {
    const auto admitted = admissible(entry);
    return admitted && covers(*admitted, path);
  });
}

std::optional<FileScope::Entry> FileScope::admissible(const Entry& entry) const {
  // A path the system calls would read differently from every comparison never enters.
  if (!entry.path.is_absolute() || unusable_path_text(entry.path.native())) return std::nullopt;
  // Links are followed before the broad check, so a link to / is judged as /, not by where the
  // link sits.
  Entry resolved_entry{resolved(entry.path.lexically_normal()), entry.recursive};
  if (entry.recursive) {
    if (auto broad = broad_folder(resolved_entry.path, folders_)) {
      std::fprintf(stderr, "file scope: not opening %s with everything below it: %s\n",
                   valid_utf8(resolved_entry.path.native()).c_str(), broad->c_str());
      return std::nullopt;
    }
  }
  return resolved_entry;
}

namespace {

// Where `path` lies among `granted`: the deepest folder granted as a whole that holds it, else
// the entry that names it.
std::optional<FileScope::Placement> placement_among(const std::vector<FileScope::Entry>& granted,
                                                    const fs::path& path) {
  const FileScope::Entry* folder = nullptr;
  bool named = false;
  for (const auto& entry : granted) {
    if (!covers(entry, path)) continue;
    if (!entry.recursive || entry.path == path) named = true;
    if (entry.recursive && entry.path != path &&
        (folder == nullptr || std::distance(entry.path.begin(), entry.path.end()) >
                                  std::distance(folder->path.begin(), folder->path.end()))) {
      folder = &entry;
    }
  }
  if (folder != nullptr) {
    return FileScope::Placement{folder->path, path.lexically_relative(folder->path), true};
  }
  if (named) return FileScope::Placement{path.parent_path(), path.filename(), false};
  return std::nullopt;
}

}  // namespace

std::optional<FileScope::Placement> FileScope::place(const fs::path& resolved_path) const {
  if (!resolved_path.is_absolute() || unusable_path_text(resolved_path.native())) {
    return std::nullopt;
  }
  const fs::path path = resolved_path.lexically_normal();
  LiveEntries live;
  {
    std::lock_guard lock(mutex_);
    if (std::ranges::any_of(denied_, [&](const Entry& entry) { return covers(entry, path); })) {
      return std::nullopt;
    }
    // A stored entry that fits settles the matter, even when a live one would name a deeper
    // folder.
    if (auto placed = placement_among(entries_, path)) return placed;
    live = live_;
  }
  // Only then the entries asked for at every check (the storage root in force, which reads the
  // settings): as in matches(), outside the lock, and not for the program's own folders.
  if (!live) return std::nullopt;
  std::vector<Entry> granted;
  for (const auto& entry : live()) {
    if (auto admitted = admissible(entry)) granted.push_back(std::move(*admitted));
  }
  return placement_among(granted, path);
}

// The listener hears only of admitted entries, and gets them as given, not resolved. It is called
// after the lock is released, so it may call back into this scope.
void FileScope::allow(const Entry& entry) {
  if (!admissible(entry)) return;
  restore(entry);
  ExtensionListener listener;
  {
    std::lock_guard lock(mutex_);
    listener = listener_;
  }
  if (listener) listener(entry);
}

// Adds an entry as allow() does, but without telling the listener.
void FileScope::restore(const Entry& entry) {
  auto admitted = admissible(entry);
  if (!admitted) return;
  std::lock_guard lock(mutex_);
  entries_.push_back(std::move(*admitted));
}

// There is one source at a time: a new one replaces the last, and an empty function leaves just
// the stored entries.
void FileScope::follow(LiveEntries live) {
  std::lock_guard lock(mutex_);
  live_ = std::move(live);
}

// Remembers the pick but grants nothing, as no entry is added.
void FileScope::note_folder_pick(const fs::path& folder) {
  if (!folder.is_absolute() || unusable_path_text(folder.native())) return;
  auto real = resolved(folder.lexically_normal());
  std::lock_guard lock(mutex_);
  folder_picks_.push_back(std::move(real));
}

// Asks for that exact folder; one below a picked folder does not count.
bool FileScope::folder_picked(const fs::path& folder) const {
  if (!folder.is_absolute() || unusable_path_text(folder.native())) return false;
  const auto real = resolved(folder.lexically_normal());
  std::lock_guard lock(mutex_);
  return std::ranges::find(folder_picks_, real) != folder_picks_.end();
}

void FileScope::on_extension(ExtensionListener listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

}  // namespace shell
