#include "orphan_images.h"

#include <sqlite3.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "database/collection_check.h"
#include "shell/sqlite_handle.h"

namespace korvan {
namespace {

namespace fs = std::filesystem;

// "8-4-4-4-12" hexadecimal digits, then ".png", ".jpg" or ".webp": how the page names a file
// it stores.
bool is_own_image_name(std::string_view name) {
  const auto dot = name.find('.');
  if (dot != 36) return false;
  const auto extension = name.substr(dot);
  if (extension != ".png" && extension != ".jpg" && extension != ".webp") return false;
  for (std::size_t i = 0; i < 36; ++i) {
    const char c = name[i];
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (dash ? c != '-' : !hex) return false;
  }
  return true;
}

// ".<own image name>.<pid>-<number>.tmp": the file_io writer's temporary file of an image,
// left by a process killed before it renamed it.
bool is_own_temporary_name(std::string_view name) {
  constexpr std::string_view kSuffix = ".tmp";
  if (!name.starts_with('.') || !name.ends_with(kSuffix)) return false;
  const auto inner = name.substr(1, name.size() - 1 - kSuffix.size());
  const auto dot = inner.rfind('.');
  if (dot == std::string_view::npos || !is_own_image_name(inner.substr(0, dot))) return false;
  const auto counter = inner.substr(dot + 1);
  const auto dash = counter.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == counter.size()) return false;
  for (std::size_t i = 0; i < counter.size(); ++i) {
    if (i != dash && (counter[i] < '0' || counter[i] > '9')) return false;
  }
  return true;
}

// The last part of every image path the database names. Null when it cannot be read whole: then
// nothing may be taken for unnamed.
std::optional<std::set<std::string>> named_images(const fs::path& database) {
  std::error_code error;
  if (!fs::is_regular_file(database, error)) return std::nullopt;
  if (database::check_collection_file(database)) return std::nullopt;
  sqlite3* raw = nullptr;
  // Read-write, though it only reads: a save killed half-way leaves a journal that only a
  // writer may roll back, and the check above has made sure the file may be opened so.
  const int opened = sqlite3_open_v2(database.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  shell::SqliteDatabase db(raw);
  if (opened != SQLITE_OK) return std::nullopt;
  sqlite3_busy_timeout(raw, 5000);
  sqlite3_stmt* statement_raw = nullptr;
  if (sqlite3_prepare_v2(raw,
                         "SELECT relative_path FROM card_media UNION "
                         "SELECT relative_path FROM note_media UNION "
                         "SELECT cover_path FROM decks WHERE cover_path IS NOT NULL",
                         -1, &statement_raw, nullptr) != SQLITE_OK) {
    return std::nullopt;
  }
  shell::SqliteStatement statement(statement_raw);
  std::set<std::string> names;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(statement_raw)) == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(statement_raw, 0);
    if (text == nullptr) continue;
    const std::string path(reinterpret_cast<const char*>(text));
    // Named by its last part: a path written as "x.png" or "media/x.png" keeps the file alike.
    const auto slash = path.find_last_of("/\\");
    names.insert(slash == std::string::npos ? path : path.substr(slash + 1));
  }
  if (rc != SQLITE_DONE) return std::nullopt;
  return names;
}

}  // namespace

std::vector<fs::path> remove_orphan_images(const access::StorageLayout& layout,
                                           std::chrono::seconds min_age) {
  std::vector<fs::path> removed;
  const auto named = named_images(layout.database);
  if (!named) return removed;
  const auto newest = fs::file_time_type::clock::now() - min_age;
  for (const auto& folder : {layout.media, layout.covers}) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      const auto name = it->path().filename().string();
      const bool orphan =
          is_own_temporary_name(name) || (is_own_image_name(name) && !named->contains(name));
      if (!orphan) continue;
      std::error_code status_error;
      if (!it->is_regular_file(status_error) || it->is_symlink(status_error)) continue;
      const auto written = it->last_write_time(status_error);
      if (status_error || written > newest) continue;
      if (fs::remove(it->path(), status_error)) removed.push_back(it->path());
    }
  }
  return removed;
}

}  // namespace korvan
