// The backend commands' own SQLite connection: one per command, opened on an existing file
// only, foreign keys on, 5 s busy wait. Statements bind every value; nothing is spliced into
// SQL text.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "result.h"
#include "shell/sqlite_handle.h"

namespace korvan::database {

// A database call's error is SQLite's own text, of kind statement; a column value of the wrong
// type is of kind column (the callers answer those in different words).
using ConnectionHandle = shell::SqliteDatabase;
using StatementHandle = shell::SqliteStatement;

// A bound value: text, a 64-bit integer, or NULL.
using Value = std::variant<std::string_view, std::int64_t, std::nullptr_t>;

class Statement {
 public:
  Statement(sqlite3* db, StatementHandle statement) : db_(db), statement_(std::move(statement)) {}

  // Resets the statement and binds `values` to ?1, ?2, … in order.
  Result<void> bind(std::initializer_list<Value> values);
  // The next row: true when one is ready, false when the statement is done.
  Result<bool> step();
  // bind, then step to the end; for statements that answer no rows.
  Result<void> run(std::initializer_list<Value> values);

  // For many rows in a row: binds `values` to ?first, ?first + 1, … without copying their
  // texts, which must therefore stay alive and unchanged until run_bound has returned.
  Result<void> bind_borrowed(int first, std::initializer_list<Value> values);
  // Steps what was bound to its end, then resets the statement and clears every binding.
  Result<void> run_bound();

  // A column of the current row that must hold text.
  Result<std::string> text(int column) const;
  // A column of the current row that holds text or NULL.
  Result<std::optional<std::string>> optional_text(int column) const;
  // A column of the current row that must hold an integer.
  Result<std::int64_t> integer(int column) const;
  // The name of a result column (for a `t.col` reference, `col`).
  std::string column_name(int column) const;

 private:
  Result<void> bind_at(int first, std::initializer_list<Value> values,
                       sqlite3_destructor_type lifetime);
  Error column_error(int column, std::string_view found, std::string_view expected = "TEXT") const;

  sqlite3* db_;  // owned by the Connection
  StatementHandle statement_;
};

class Connection {
 public:
  explicit Connection(ConnectionHandle db) : db_(std::move(db)) {}

  Result<Statement> prepare(std::string_view sql);
  // prepare + run, for a statement used once.
  Result<void> execute(std::string_view sql, std::initializer_list<Value> values = {});

  sqlite3* handle() const { return db_.get(); }
  // Whether a transaction is open: SQLite ends one by itself after some failures (a full
  // disk, an I/O error), and what runs after that would commit on its own.
  bool in_transaction() const { return sqlite3_get_autocommit(db_.get()) == 0; }

 private:
  ConnectionHandle db_;
};

// An open transaction on a connection; rolled back when it ends without a commit.
class Transaction {
 public:
  // A plain (deferred) BEGIN.
  static Result<Transaction> begin(Connection& connection);
  // BEGIN IMMEDIATE: takes the write lock at once, waiting out another writer for up to the
  // busy timeout. A deferred transaction that reads and then writes cannot wait: its upgrade
  // fails at once with "database is locked" while another connection writes.
  static Result<Transaction> begin_immediate(Connection& connection);

  Transaction(Transaction&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction() { rollback(); }

  Result<void> commit();

 private:
  explicit Transaction(sqlite3* db) : db_(db) {}
  // A failing ROLLBACK is dropped: the caller's answer is about what failed before it.
  void rollback();

  sqlite3* db_;  // null once committed or rolled back; owned by the Connection
};

// Opens the command's connection to an existing database file; never creates one. Errors are
// the answer texts "Datenbankdatei wurde nicht gefunden: {path}" and
// "SQLite-Verbindung fehlgeschlagen: {error}".
Result<Connection> connect_database(const std::string& path);

}  // namespace korvan::database
