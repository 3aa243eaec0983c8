#include "shell/plugins/persisted_scope.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>

#include "shell/file_io.h"
#include "shell/path_text.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

void warn(const fs::path& file, const std::string& reason) {
  std::fprintf(stderr, "persisted-scope: ignoring %s: %s\n", file.c_str(), reason.c_str());
}

// The file's JSON; nullopt (with a warning) when it is unreadable or not JSON, and quietly when
// it does not exist.
std::optional<json> read_json(const fs::path& file) {
  try {
    const auto text = read_file_if_present(file);
    if (!text) return std::nullopt;
    json value = json::parse(*text, nullptr, false);
    if (value.is_discarded()) {
      warn(file, "not valid JSON");
      return std::nullopt;
    }
    return value;
  } catch (const FileError& error) {
    warn(file, error.what());
    return std::nullopt;
  }
}

bool same(const FileScope::Entry& a, const FileScope::Entry& b) {
  return a.path == b.path && a.recursive == b.recursive;
}

}  // namespace

struct PersistedScopePlugin::Saved {
  std::mutex mutex;
  fs::path file;
  std::vector<FileScope::Entry> entries;

  void load() {
    const auto saved = read_json(file);
    if (!saved) return;
    if (!saved->is_array()) {
      warn(file, "not a list of scope entries");
      return;
    }
    for (const auto& item : *saved) {
      const auto path = item.is_object() ? item.value("path", json()) : json();
      if (!path.is_string() || !fs::path(path.get<std::string>()).is_absolute() ||
          unusable_path_text(path.get_ref<const std::string&>())) {
        continue;
      }
      const auto recursive = item.find("recursive");
      entries.push_back(
          {fs::path(path.get<std::string>()).lexically_normal(),
           recursive != item.end() && recursive->is_boolean() && recursive->get<bool>()});
    }
  }

  void add(FileScope::Entry entry) {
    entry.path = entry.path.lexically_normal();
    std::lock_guard lock(mutex);
    if (std::ranges::any_of(entries, [&](const auto& known) { return same(known, entry); })) {
      return;
    }
    entries.push_back(std::move(entry));
    write();
  }

  // Keeps only the entries that still serve; the file follows when any went.
  template <typename Predicate>
  void keep_only(Predicate serves) {
    std::lock_guard lock(mutex);
    const auto dropped = std::erase_if(entries, [&](const auto& entry) { return !serves(entry); });
    if (dropped > 0) write();
  }

  // Under the lock.
  void write() {
    json list = json::array();
    for (const auto& known : entries) {
      list.push_back({{"path", known.path.string()}, {"recursive", known.recursive}});
    }
    try {
      std::error_code ignored;  // a folder that cannot be made fails the write, which says why
      fs::create_directories(file.parent_path(), ignored);
      write_file_atomically(file, list.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
    } catch (const std::exception& error) {
      // The extension still holds for this run; a later one retries the whole list.
      std::fprintf(stderr, "persisted-scope: %s\n", error.what());
    }
  }
};

PersistedScopePlugin::PersistedScopePlugin(StillServes still_serves)
    : saved_(std::make_shared<Saved>()), still_serves_(std::move(still_serves)) {}
PersistedScopePlugin::~PersistedScopePlugin() = default;

PluginInitResult PersistedScopePlugin::initialize(Application& app) {
  auto& scope = app.file_scope();
  saved_->file = app.folders().data / kPersistedScopeFile;
  // The page must not widen its own scope for the next run by writing this file.
  scope.deny({saved_->file, false});
  saved_->load();
  // A broad folder saved with everything below it (by an older version) never serves.
  saved_->keep_only([&](const FileScope::Entry& entry) {
    if (entry.recursive && broad_folder(resolve_links(entry.path), app.folders())) return false;
    return !still_serves_ || still_serves_(app, entry);
  });
  for (const auto& entry : saved_->entries) scope.restore(entry);
  scope.on_extension([saved = saved_](const FileScope::Entry& entry) { saved->add(entry); });
  return std::monostate{};
}

}  // namespace shell
