/*
 * Builds a test database by running the JSON list of schema steps in order on one connection. SQL
 * steps pass through database::schema_step_sql first, column steps run only where the column is
 * absent, and a step of another kind is passed over.
 */
#include "support/schema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "database/schema_step_sql.h"

namespace korvan::testing {
namespace {

void exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    // The message belongs to SQLite, so it is copied before it is freed.
    const std::string text = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error(text + " in: " + sql);
  }
}

bool has_column(sqlite3* db, const std::string& table, const std::string& column) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, ("PRAGMA table_info(" + table + ")").c_str(), -1, &statement, nullptr);
  bool found = false;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    if (column == reinterpret_cast<const char*>(sqlite3_column_text(statement, 1))) found = true;
  }
  sqlite3_finalize(statement);
  return found;
}

}  // namespace

void create_schema(const std::filesystem::path& database) {
  std::ifstream file(KORVAN_SCHEMA_STEPS);
  const auto steps = nlohmann::json::parse(file);
  sqlite3* db = nullptr;
  if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) {
    // A failed open can still leave a handle that has to be closed.
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + database.string());
  }
  try {
    for (const auto& step : steps) {
      if (step.contains("sql")) {
        exec(db, database::schema_step_sql(step["sql"].get<std::string>()));
      } else if (step.contains("addColumn")) {
        const auto& add = step["addColumn"];
        const auto table = add["table"].get<std::string>();
        const auto column = add["column"].get<std::string>();
        // SQLite's ADD COLUMN has no IF NOT EXISTS; without this check a second run on the same
        // file would fail.
        if (!has_column(db, table, column)) {
          exec(db, "ALTER TABLE " + table + " ADD COLUMN " + column + " " +
                       add["type"].get<std::string>());
        }
      }
    }
  } catch (...) {
    // db is a plain pointer, so a step that throws needs this close before the exception goes on.
    sqlite3_close(db);
    throw;
  }
  sqlite3_close(db);
}

}  // namespace korvan::testing
