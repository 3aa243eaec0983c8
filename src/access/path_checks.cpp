/*
 * Measures paths against one shared state: the attached file scope, its user folders and the
 * storage roots vouched for. PageReach fills that state and puts the former one back when it goes;
 * the checks read it under a shared lock. A path passes plain_path first, on its text alone, and
 * is then compared with the files of the default and current layouts or put to the file scope. The
 * page's database gate stands apart, as it takes its folders from the application it is given.
 */
#include "access/path_checks.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>

#include "database/collection_check.h"
#include "shell/file_scope.h"
#include "shell/path_text.h"
#include "shell/text_codec.h"

namespace korvan::access {
namespace {

namespace fs = std::filesystem;

// The scope is borrowed, so it must outlive the PageReach that set it; a null scope means nothing
// is attached. The mutex guards the other members and is not recursive: a function holding it must
// not call another that locks it.
struct Attached {
  std::shared_mutex mutex;
  const shell::FileScope* scope = nullptr;
  shell::UserFolders folders;
  std::vector<fs::path> vouched_roots;  // links resolved
};

Attached& attached() {
  static Attached state;
  return state;
}

Error refused(const std::string& text) { return Error{text, Error::Kind::refused}; }

std::string shown(const std::string& path) { return shell::valid_utf8(path); }

const char* const kNotAttached = "forbidden path: no storage layout is known";

enum class Part { database, media, covers };

const fs::path& part_of(const StorageLayout& layout, Part part) {
  switch (part) {
    case Part::database: return layout.database;
    case Part::media: return layout.media;
    case Part::covers: return layout.covers;
  }
  return layout.database;
}

const char* part_name(Part part) {
  switch (part) {
    case Part::database: return "database file";
    case Part::media: return "media folder";
    case Part::covers: return "deck cover folder";
  }
  return "";
}

// `path` when it names `part` of the default layout, or (unless `default_only`) of the current
// one; links resolved on both sides.
Result<fs::path> layout_part(const std::string& path, Part part, bool default_only) {
  auto plain = plain_path(path);
  if (!plain) return plain;
  auto& state = attached();
  std::shared_lock lock(state.mutex);
  if (state.scope == nullptr) return refused(kNotAttached);
  const auto real = shell::resolve_links(plain.value());
  const auto names = [&](const StorageLayout& layout) {
    return real == shell::resolve_links(part_of(layout, part));
  };
  // The default layout is tried first, so its files pass even while a chosen root is in force.
  // With `default_only` the current layout is not looked at, and a file below the chosen root is
  // refused.
  if (!names(default_layout(state.folders)) &&
      (default_only || !names(current_layout(state.folders)))) {
    return refused("forbidden path: " + shown(path) + " (not the " +
                   (default_only ? std::string("default ") : std::string()) +
                   "storage location's " + part_name(part) + ")");
  }
  // The path goes back as it was given; the resolved form served only for the comparison.
  return plain;
}

}  // namespace

PageReach::PageReach(const shell::Application& app) : PageReach(app.file_scope(), app.folders()) {}

PageReach::PageReach(const shell::FileScope& scope, const shell::UserFolders& folders) {
  auto& state = attached();
  std::unique_lock lock(state.mutex);
  // The former state is kept here and restored by the destructor, so nested objects must end in
  // the reverse order of their making.
  previous_scope_ = state.scope;
  previous_folders_ = state.folders;
  previous_vouched_ = std::move(state.vouched_roots);
  state.scope = &scope;
  state.folders = folders;
  state.vouched_roots.clear();
  // Only the root accepted at this moment is vouched for. One that the settings name later is not,
  // until vouch_storage_root adds it.
  if (auto root = stored_data_root(folders).root) {
    state.vouched_roots.push_back(shell::resolve_links(*root));
  }
}

PageReach::~PageReach() {
  auto& state = attached();
  std::unique_lock lock(state.mutex);
  state.scope = previous_scope_;
  state.folders = previous_folders_;
  state.vouched_roots = std::move(previous_vouched_);
}

Result<fs::path> plain_path(const std::string& path) {
  // Comes before the path is built or quoted in a message, so the refusals below deal with usable
  // text only.
  if (auto unusable = shell::unusable_path_text(path)) return refused(*unusable);
  const fs::path given(path);
  if (!given.is_absolute()) return refused("forbidden path: " + shown(path) + " (not absolute)");
  // Whole parts are compared: "/a/../b" is refused, while "/a/..b" is an ordinary name. Nothing is
  // normalized away, so the caller gets either the path it sent or a refusal.
  for (const auto& part : given) {
    if (part == "." || part == "..") {
      return refused("forbidden path: " + shown(path) + " (has a \".\" or \"..\" part)");
    }
  }
  return given;
}

Result<fs::path> layout_database(const std::string& path) {
  return layout_part(path, Part::database, false);
}
Result<fs::path> layout_media_folder(const std::string& path) {
  return layout_part(path, Part::media, false);
}
Result<fs::path> layout_cover_folder(const std::string& path) {
  return layout_part(path, Part::covers, false);
}
Result<fs::path> default_database(const std::string& path) {
  return layout_part(path, Part::database, true);
}
Result<fs::path> default_media_folder(const std::string& path) {
  return layout_part(path, Part::media, true);
}
Result<fs::path> default_cover_folder(const std::string& path) {
  return layout_part(path, Part::covers, true);
}

Result<fs::path> media_folder_of_database(const std::string& database_path) {
  // Takes and drops the lock itself, so it has to run before the lock below is taken.
  auto database = layout_database(database_path);
  if (!database) return database;
  auto& state = attached();
  std::shared_lock lock(state.mutex);
  const auto real = shell::resolve_links(database.value());
  const auto current = current_layout(state.folders);
  // The current layout is asked first; any other file that got past layout_database is taken for
  // the default one. Without a chosen root both are the same folder.
  if (real == shell::resolve_links(current.database)) return current.media;
  return default_layout(state.folders).media;
}

bool custom_layout_in_force() {
  auto& state = attached();
  std::shared_lock lock(state.mutex);
  // Reads the settings anew on each call, so a root that is refused, or whose folder has gone,
  // counts as no custom layout.
  return state.scope != nullptr && stored_data_root(state.folders).root.has_value();
}

std::optional<std::string> page_database_gate(const shell::Application& app, const fs::path& file) {
  // The answer is the reason for refusing; nullopt lets the file be opened.
  const auto real = shell::resolve_links(file);
  for (const auto& layout : {default_layout(app.folders()), current_layout(app.folders())}) {
    if (real != shell::resolve_links(layout.database)) continue;
    // A damaged collection is opened by nothing that could write over it.
    if (auto found = database::check_collection_file(real)) {
      return "Die Sammlung ist beschaedigt und wird nicht geoeffnet (" +
             database::collection_problem_name(found->problem) + "): " + shown(file.native());
    }
    return std::nullopt;
  }
  return "forbidden path: " + shown(file.native()) +
         " (only the storage location's database file can be opened)";
}

Result<fs::path> reachable_path(const std::string& path) {
  auto plain = plain_path(path);
  if (!plain) return plain;
  const shell::FileScope* scope = nullptr;
  {
    // Released before the scope is asked: its live entries take this lock themselves.
    auto& state = attached();
    std::shared_lock lock(state.mutex);
    scope = state.scope;
  }
  if (scope == nullptr) return refused(kNotAttached);
  // Asked about the path as given, which need not exist yet.
  if (!scope->allows(plain.value())) {
    return refused("forbidden path: " + shown(path) +
                   " (neither chosen in a dialog nor in the program's folders)");
  }
  return plain;
}

Result<fs::path> move_target(const std::string& path) {
  auto plain = plain_path(path);
  if (!plain) return plain;
  {
    auto& state = attached();
    std::shared_lock lock(state.mutex);
    if (state.scope == nullptr) return refused(kNotAttached);
    // Only the direct parent counts: with "/mnt/disk" picked, "/mnt/disk/new" passes here, but
    // "/mnt/disk/a/new" goes on to the general check.
    if (plain.value().has_parent_path() &&
        state.scope->folder_picked(plain.value().parent_path())) {
      return plain;
    }
  }
  // The block above has ended and given up its lock, which reachable_path takes again.
  return reachable_path(path);
}

void vouch_storage_root(const fs::path& root) {
  // Normalized and resolved just as storage_root_vouched does it; the two must stay alike, or a
  // vouched root would not be found again.
  auto real = shell::resolve_links(root.lexically_normal());
  auto& state = attached();
  std::unique_lock lock(state.mutex);
  // Stays until the PageReach now attached ends and puts the earlier list back. A root vouched for
  // twice is merely listed twice.
  state.vouched_roots.push_back(std::move(real));
}

bool storage_root_vouched(const fs::path& root) {
  const auto real = shell::resolve_links(root.lexically_normal());
  auto& state = attached();
  std::shared_lock lock(state.mutex);
  return std::ranges::find(state.vouched_roots, real) != state.vouched_roots.end();
}

}  // namespace korvan::access
