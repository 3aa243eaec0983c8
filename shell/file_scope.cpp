#include "shell/file_scope.h"

#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

#include "shell/path_text.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// How many links one path may pass through, as the kernel allows.
constexpr int kMaxLinks = 40;

}  // namespace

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
    if (part.empty() || part == "." || part == part.root_path()) continue;
    if (part == "..") {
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
    if (target.is_absolute()) done = target.root_path();
    const fs::path relative = target.relative_path();
    std::vector<fs::path> parts(relative.begin(), relative.end());
    pending.insert(pending.end(), parts.rbegin(), parts.rend());
  }
  return done;
}

namespace {

fs::path resolved(const fs::path& path) { return resolve_links(path); }

bool is_within(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty() && std::next(f) == folder.end()) return true;  // trailing separator
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

}  // namespace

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
  entry.path = resolved(fs::path(text).lexically_normal());
  return entry;
}

bool covers(const FileScope::Entry& entry, const fs::path& path) {
  return path == entry.path || (entry.recursive && is_within(path, entry.path));
}

}  // namespace

FileScope::FileScope(const FileAccessScope& patterns, const UserFolders& folders) {
  for (const auto& pattern : patterns.allow) entries_.push_back(entry_of(pattern, folders));
  for (const auto& pattern : patterns.deny) denied_.push_back(entry_of(pattern, folders));
}

bool FileScope::allows(const fs::path& path) const {
  if (!path.is_absolute() || unusable_path_text(path.native())) return false;
  return matches(resolved(path.lexically_normal()));
}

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
  Entry resolved_entry{resolved(entry.path), entry.recursive};
  std::lock_guard lock(mutex_);
  denied_.push_back(std::move(resolved_entry));
}

bool FileScope::matches(const fs::path& path) const {
  std::lock_guard lock(mutex_);
  // A denied path stays denied, whatever allows it.
  if (std::ranges::any_of(denied_, [&](const Entry& entry) { return covers(entry, path); })) {
    return false;
  }
  return std::ranges::any_of(entries_, [&](const Entry& entry) { return covers(entry, path); });
}

std::optional<FileScope::Placement> FileScope::place(const fs::path& resolved_path) const {
  if (!resolved_path.is_absolute() || unusable_path_text(resolved_path.native())) {
    return std::nullopt;
  }
  const fs::path path = resolved_path.lexically_normal();
  std::lock_guard lock(mutex_);
  if (std::ranges::any_of(denied_, [&](const Entry& entry) { return covers(entry, path); })) {
    return std::nullopt;
  }
  const Entry* folder = nullptr;
  bool named = false;
  for (const auto& entry : entries_) {
    if (!covers(entry, path)) continue;
    if (!entry.recursive || entry.path == path) named = true;
    if (entry.recursive && entry.path != path &&
        (folder == nullptr || std::distance(entry.path.begin(), entry.path.end()) >
                                  std::distance(folder->path.begin(), folder->path.end()))) {
      folder = &entry;
    }
  }
  if (folder != nullptr) {
    return Placement{folder->path, path.lexically_relative(folder->path), true};
  }
  if (named) return Placement{path.parent_path(), path.filename(), false};
  return std::nullopt;
}

void FileScope::allow(const Entry& entry) {
  if (!entry.path.is_absolute() || unusable_path_text(entry.path.native())) return;
  restore(entry);
  ExtensionListener listener;
  {
    std::lock_guard lock(mutex_);
    listener = listener_;
  }
  if (listener) listener(entry);
}

void FileScope::restore(const Entry& entry) {
  // A path the system calls would read differently from every comparison never enters.
  if (!entry.path.is_absolute() || unusable_path_text(entry.path.native())) return;
  Entry resolved_entry{resolved(entry.path.lexically_normal()), entry.recursive};
  std::lock_guard lock(mutex_);
  entries_.push_back(std::move(resolved_entry));
}

void FileScope::on_extension(ExtensionListener listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

}  // namespace shell
