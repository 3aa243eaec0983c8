/*
 * Builds a new collection file by replaying the embedded schema steps on its own SQLite
 * connection. The steps, the settings change and the version stamp run inside one transaction,
 * whose COMMIT comes last. A step either carries SQL, which schema_step_sql fills in, or names a
 * column to add; a step of any other form is passed over but still counts towards the version.
 */
#include "database/schema.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>
#include <string>

#include "database/schema_step_sql.h"
#include "database/schema_steps.h"
#include "shell/sqlite_handle.h"

namespace korvan::database {
namespace {

const nlohmann::json& steps() {
  static const nlohmann::json parsed = nlohmann::json::parse(kSchemaStepsJson);
  return parsed;
}

Result<void> exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return {};
  // sqlite3_exec may leave no message, for instance when memory runs out; the connection's last
  // error stands in then. The text is copied before sqlite3_free releases the buffer.
  std::string text = error != nullptr ? error : sqlite3_errmsg(db);
  sqlite3_free(error);
  return Error{"Leere Datenbank konnte nicht angelegt werden: " + text};
}

bool has_column(sqlite3* db, const std::string& table, const std::string& column) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2", -1, &raw,
                         nullptr) != SQLITE_OK) {
    return false;
  }
  shell::SqliteStatement statement(raw);
  sqlite3_bind_text(raw, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(raw, 2, column.c_str(), -1, SQLITE_TRANSIENT);
  return sqlite3_step(raw) == SQLITE_ROW;
}

// ALTER TABLE takes names as SQL text, not as bound values, so just ASCII letters, digits and
// underscores pass, without a leading digit: note_id passes, 2nd and a-b do not.
bool is_identifier(const std::string& text) {
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
  for (char c : text) {
    const bool plain =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!plain) return false;
  }
  return true;
}

}  // namespace

int known_schema_version() { return static_cast<int>(steps().size()); }

Result<void> create_collection_database(const std::filesystem::path& path) {
  sqlite3* raw = nullptr;
  const int opened =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite can hand out a handle even when opening fails, so the handle gets its owner before the
  // result is checked.
  shell::SqliteDatabase db(raw);
  if (opened != SQLITE_OK) {
    return Error{"Leere Datenbank konnte nicht angelegt werden: " +
                 std::string(raw != nullptr ? sqlite3_errmsg(raw) : "out of memory")};
  }
  if (auto begun = exec(raw, "BEGIN"); !begun) return begun;
  for (const auto& step : steps()) {
    if (step.contains("sql")) {
      if (auto done = exec(raw, schema_step_sql(step["sql"].get<std::string>())); !done) {
        return done;
      }
    } else if (step.contains("addColumn")) {
      const auto& add = step["addColumn"];
      const auto table = add["table"].get<std::string>();
      const auto column = add["column"].get<std::string>();
      if (!is_identifier(table) || !is_identifier(column)) {
        return Error{"Leere Datenbank konnte nicht angelegt werden: " + table + "." + column};
      }
      // ADD COLUMN fails on a name the table already has, for example when an earlier step's
      // CREATE TABLE includes the column.
      if (has_column(raw, table, column)) continue;
      if (auto done = exec(raw, "ALTER TABLE " + table + " ADD COLUMN " + column + " " +
                                    add["type"].get<std::string>());
          !done) {
        return done;
      }
    }
    // The legacy-card step has nothing to do in a new file.
  }
  // sqlite3_exec stops at the first failing statement, so COMMIT is reached only once the UPDATE
  // and the stamp have succeeded. An UPDATE that matches no row is no error: the steps must have
  // inserted settings row 1 by now.
  if (auto done = exec(raw,
                       "UPDATE app_settings SET onboarding_completed = 1 WHERE id = 1; "
                       "PRAGMA user_version = " +
                           std::to_string(known_schema_version()) + "; COMMIT");
      !done) {
    return done;
  }
  return {};
}

}  // namespace korvan::database
