// The web UI's schema steps (ui/data/schema-steps.json) applied to a new database file, and
// the few SQLite calls the benchmarks share.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "database/schema_step_sql.h"
#include "shell/sqlite_handle.h"

namespace bench {

namespace fs = std::filesystem;

using Db = shell::SqliteDatabase;
using Statement = shell::SqliteStatement;

// Creates the file if it does not exist. The handle goes into db before the result is checked,
// because sqlite3_open usually hands one back even on failure and it still has to be released.
inline Db open(const fs::path& path) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open(path.c_str(), &raw);
  Db db(raw);
  if (rc != SQLITE_OK) throw std::runtime_error("cannot open " + path.string());
  return db;
}

// Accepts several statements separated by semicolons and stops at the first that fails; earlier
// ones stay in effect unless the SQL opened a transaction.
inline void exec(sqlite3* db, const std::string& sql) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in: " + sql);
  }
}

// Compiles only the first statement in sql. Declare the result after its Db, so that it is
// destroyed before the connection.
inline Statement prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(db));
  }
  return Statement(raw);
}

// Applies the steps in file order. The steps are parsed before the database is opened, so
// unreadable JSON throws without creating a file.
inline void create_schema(const fs::path& path) {
  std::ifstream file(KORVAN_SCHEMA_STEPS);
  const auto steps = nlohmann::json::parse(file);
  Db db = open(path);
  for (const auto& step : steps) {
    if (step.contains("sql")) {
      exec(db.get(), korvan::database::schema_step_sql(step["sql"].get<std::string>()));
    } else if (step.contains("addColumn")) {
      const auto& add = step["addColumn"];
      const auto table = add["table"].get<std::string>();
      const auto column = add["column"].get<std::string>();
      // SQLite has no IF NOT EXISTS for ADD COLUMN, so the column is looked up first; that lets
      // this step run again on a file that already has it.
      auto info = prepare(db.get(), ("PRAGMA table_info(" + table + ")").c_str());
      bool found = false;
      while (sqlite3_step(info.get()) == SQLITE_ROW) {
        // Field 1 of a table_info row is the column's name.
        found =
            found || column == reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1));
      }
      if (!found) {
        exec(db.get(), "ALTER TABLE " + table + " ADD COLUMN " + column + " " +
                           add["type"].get<std::string>());
      }
    }
    // The legacy-card migration has nothing to do on a new file.
  }
}

}  // namespace bench
