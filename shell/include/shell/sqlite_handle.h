// Owning handles for SQLite's connection and statement.
#pragma once

#include <sqlite3.h>

#include <memory>

namespace shell {

struct CloseSqliteDatabase {
  // With statements still unfinalized, the v2 close defers the real close, so a SqliteStatement
  // may outlive its SqliteDatabase.
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeSqliteStatement {
  // The ignored result repeats the statement's last evaluation error, not a failure to finalize.
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using SqliteDatabase = std::unique_ptr<sqlite3, CloseSqliteDatabase>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, FinalizeSqliteStatement>;

}  // namespace shell
