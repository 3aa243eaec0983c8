/*
 * Turns a collection's SQLite file and image folders into strings and maps, so that a test can
 * compare two states with ==. Each function that reads the database opens its own read-only
 * connection and sends its SQL through rows(), which puts a storage-class tag before every
 * non-null value; code that needs the bare text takes the tag off again. Nothing is kept between
 * calls, so each result shows the files as they are at that moment. A failed open, prepare or step
 * throws std::runtime_error.
 */
#include "support/collection_state.h"

#include <sqlite3.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace korvan::testing {
namespace fs = std::filesystem;
namespace {

// sqlite3_close_v2 puts the close off while a statement is still open, where sqlite3_close would
// refuse with SQLITE_BUSY.
struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct Finalize {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

std::unique_ptr<sqlite3, CloseDb> open_read_only(const fs::path& path) {
  sqlite3* raw = nullptr;
  // Without SQLITE_OPEN_CREATE a wrong path fails here; it does not leave a new, empty database
  // that would compare as a valid state.
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  // SQLite usually gives back a handle even when the open fails, so it is owned before rc is
  // looked at and the throw below still closes it.
  std::unique_ptr<sqlite3, CloseDb> db(raw);
  if (rc != SQLITE_OK) throw std::runtime_error("cannot open " + path.string());
  return db;
}

// Rows of a query, each value written with its storage class.
std::vector<std::vector<std::string>> rows(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
    throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in " + sql);
  }
  // Only owns the statement; the loop goes on using raw. A failed prepare leaves raw null, so the
  // throw above has nothing to finalize.
  std::unique_ptr<sqlite3_stmt, Finalize> statement(raw);
  std::vector<std::vector<std::string>> out;
  int rc = 0;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int i = 0; i < sqlite3_column_count(raw); ++i) {
      // The tags keep apart values that would print alike: integer 1 is "i:1", real 1 is
      // "f:1.000000", text 1 is "t:1", and the text NULL is "t:NULL" while a real null is the bare
      // "NULL".
      switch (sqlite3_column_type(raw, i)) {
        case SQLITE_NULL: row.push_back("NULL"); break;
        case SQLITE_INTEGER:
          row.push_back("i:" + std::to_string(sqlite3_column_int64(raw, i)));
          break;
        case SQLITE_FLOAT:
          row.push_back("f:" + std::to_string(sqlite3_column_double(raw, i)));
          break;
        // Takes text and blobs. The byte count is passed along so that a value with a NUL inside
        // is not cut short.
        default:
          row.push_back("t:" +
                        std::string(reinterpret_cast<const char*>(sqlite3_column_text(raw, i)),
                                    static_cast<std::size_t>(sqlite3_column_bytes(raw, i))));
      }
    }
    out.push_back(std::move(row));
  }
  // The loop ends on any code but SQLITE_ROW. Only SQLITE_DONE means that all rows were read;
  // without this check an error midway would pass for a shorter result.
  if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
  return out;
}

// A file that cannot be opened gives an empty string, not an error, so callers check for a regular
// file first.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

std::string database_dump(const fs::path& database) {
  auto db = open_read_only(database);
  std::string out;
  for (const char* table :
       {"subject_areas", "decks", "card_notes", "cards", "reviews", "card_review_summary",
        "card_media", "note_media", "app_settings", "learning_hub_preferences"}) {
    // A table that does not exist leaves no heading, while an empty one leaves its heading alone,
    // so the two states differ in the dump.
    if (rows(db.get(), std::string("SELECT 1 FROM sqlite_master WHERE name = '") + table + "'")
            .empty()) {
      continue;
    }
    out += std::string("[") + table + "]\n";
    // Every table's first column is its key.
    for (const auto& row : rows(db.get(), std::string("SELECT * FROM ") + table + " ORDER BY 1")) {
      // A row of 1, 'x' and null becomes "i:1 | t:x | NULL | ". SELECT * takes in every column, so
      // a column added to the schema changes the dump too.
      for (const auto& value : row) out += value + " | ";
      out += "\n";
    }
  }
  return out;
}

// Recounts each summary in SQL and lets EXCEPT find the rows that differ. EXCEPT compares by
// position, so each recount must list its columns in the order of the stored side, above all where
// that side is SELECT *.
std::string review_summary_differences(const fs::path& database) {
  auto db = open_read_only(database);
  const auto has_table = [&](const char* name) {
    return !rows(db.get(), std::string("SELECT 1 FROM sqlite_master WHERE name = '") + name + "'")
                .empty();
  };
  // Each summary as the reviews give it, against the stored one, both ways.
  std::vector<std::tuple<std::string, std::string, std::string>> summaries = {
      {"",
       "SELECT card_id, count(*), sum(rating >= 3), sum(rating = 1), sum(rating = 2), "
       "sum(rating = 3), sum(rating = 4), (SELECT rating FROM reviews AS l WHERE l.card_id = "
       "r.card_id ORDER BY reviewed_at DESC, id DESC LIMIT 1) FROM reviews AS r GROUP BY card_id",
       "SELECT card_id, review_count, successful_count, again_count, hard_count, good_count, "
       "easy_count, latest_rating FROM card_review_summary"}};
  // A quarter is whole seconds since 1970 divided by 900: 1970-01-01T00:30:00.000Z is 1800 / 900 =
  // 2. The strftime round trip catches what the GLOB lets through, such as month 19, for which it
  // gives null; such times are counted together under quarter -1.
  if (has_table("review_quarter_hours")) {
    summaries.emplace_back(
        "quarter hour ",
        "SELECT CASE WHEN typeof(reviewed_at) = 'text' AND reviewed_at >= '1970' AND "
        "reviewed_at GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:"
        "[0-5][0-9].[0-9][0-9][0-9]Z' AND strftime('%Y-%m-%dT%H:%M:%fZ', reviewed_at) = "
        "reviewed_at THEN unixepoch(reviewed_at) / 900 ELSE -1 END AS quarter, count(*), "
        "sum(rating >= 3), sum(rating = 1), sum(rating = 2), sum(rating = 3), sum(rating = 4) "
        "FROM reviews GROUP BY quarter",
        "SELECT * FROM review_quarter_hours");
  }
  // Summed from the stored per-card summary, not from the reviews, so this compares the two
  // summaries with each other; the first pair above ties the per-card one to the reviews.
  if (has_table("deck_review_summary")) {
    // A deck whose reviewed cards all went keeps a row of zeros.
    summaries.emplace_back(
        "deck ",
        "SELECT c.deck_id, sum(s.review_count), sum(s.successful_count) FROM "
        "card_review_summary AS s JOIN cards AS c ON c.id = s.card_id GROUP BY c.deck_id",
        "SELECT * FROM deck_review_summary WHERE review_count <> 0 OR successful_count <> 0");
  }
  std::string out;
  for (const auto& [kind, recounted, stored] : summaries) {
    // A row with a wrong number shows up twice: a card with three reviews stored as two is
    // "missing" with i:3 and "stale" with i:2. A row that only one side has shows up once.
    for (const auto& [label, sql] : {std::pair{"missing: ", recounted + " EXCEPT " + stored},
                                     std::pair{"stale: ", stored + " EXCEPT " + recounted}}) {
      for (const auto& row : rows(db.get(), sql)) {
        out += kind + label;
        for (const auto& value : row) out += value + " | ";
        out += "\n";
      }
    }
  }
  return out;
}

std::map<std::string, std::string> folder_files(const fs::path& folder) {
  std::map<std::string, std::string> out;
  std::error_code error;
  // The error_code overload answers false for a folder that is not there, where the other could
  // throw.
  if (!fs::is_directory(folder, error)) return out;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Only regular files are recorded, so an empty subfolder leaves no trace. Keys are relative,
    // which lets copies under different roots compare equal.
    if (entry.is_regular_file()) {
      out[fs::relative(entry.path(), folder).string()] = read_file(entry.path());
    }
  }
  return out;
}

std::map<std::string, std::string> referenced_images(const fs::path& database,
                                                     const fs::path& media,
                                                     const fs::path& covers) {
  auto db = open_read_only(database);
  std::map<std::string, std::string> out;
  const auto add = [&](const fs::path& folder, const std::string& prefix, std::string value) {
    // Paths are accepted with or without the folder prefix: "media/a.png" and "a.png" both lead to
    // a.png in the folder and to the key "media:a.png".
    if (value.starts_with(prefix + "/")) value.erase(0, prefix.size() + 1);
    const fs::path path = folder / value;
    std::error_code error;
    out[prefix + ":" + value] = fs::is_regular_file(path, error) ? read_file(path) : "<missing>";
  };
  // UNION drops duplicates, so an image that a card and a note share is read once.
  for (const auto& row : rows(db.get(),
                              "SELECT relative_path FROM card_media UNION "
                              "SELECT relative_path FROM note_media")) {
    // substr(2) takes off the "t:" that rows() put before the text.
    add(media, "media", row[0].substr(2));
  }
  // Null covers are left out in SQL because "NULL" carries no tag for substr(2) to remove.
  for (const auto& row :
       rows(db.get(), "SELECT cover_path FROM decks WHERE cover_path IS NOT NULL")) {
    add(covers, "deck-covers", row[0].substr(2));
  }
  return out;
}

}  // namespace korvan::testing
