#include "shell/file_scope.h"

#include <algorithm>
#include <map>

namespace shell {
namespace {

namespace fs = std::filesystem;

// Resolves symbolic links as far as the path exists.
fs::path resolved(const fs::path& path) {
  std::error_code error;
  fs::path result = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal() : result;
}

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
  if (!path.is_absolute()) return false;
  return matches(resolved(path.lexically_normal()));
}

bool FileScope::matches(const fs::path& path) const {
  std::lock_guard lock(mutex_);
  // A denied path stays denied, whatever allows it.
  if (std::ranges::any_of(denied_, [&](const Entry& entry) { return covers(entry, path); })) {
    return false;
  }
  return std::ranges::any_of(entries_, [&](const Entry& entry) { return covers(entry, path); });
}

void FileScope::allow(const Entry& entry) {
  restore(entry);
  ExtensionListener listener;
  {
    std::lock_guard lock(mutex_);
    listener = listener_;
  }
  if (listener) listener(entry);
}

void FileScope::restore(const Entry& entry) {
  Entry resolved_entry{resolved(entry.path.lexically_normal()), entry.recursive};
  std::lock_guard lock(mutex_);
  entries_.push_back(std::move(resolved_entry));
}

void FileScope::on_extension(ExtensionListener listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

}  // namespace shell
