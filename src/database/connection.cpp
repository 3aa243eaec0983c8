/*
 * Wraps SQLite connections, statements and transactions so that failures come back as Result
 * values. connect_database opens an existing file and yields a Connection, which prepares
 * Statements; these bind values, step through rows and read typed columns. A Transaction keeps the
 * connection's raw handle, so the database must stay open until it is committed or rolled back. A
 * statement must be reset before it is bound again, which bind, run and run_bound each take care
 * of at their own point.
 */
#include "database/connection.h"

#include <climits>
#include <filesystem>
#include <system_error>

namespace korvan::database {
namespace {

// How long SQLite retries on a lock held by another connection before it reports busy: 5 seconds.
constexpr int kBusyTimeoutMs = 5000;

// SQLite keeps only the latest message per connection, so this must be called before any further
// call on db.
Error last_error(sqlite3* db) { return {sqlite3_errmsg(db), Error::Kind::statement}; }

std::string_view storage_class_name(int type) {
  switch (type) {
    case SQLITE_INTEGER: return "INTEGER";
    case SQLITE_FLOAT: return "REAL";
    case SQLITE_BLOB: return "BLOB";
    case SQLITE_NULL: return "NULL";
    default: return "TEXT";
  }
}

}  // namespace

// Resets first, because SQLite refuses to bind while a statement is partway through its rows, and
// clears old values so that parameters not given now are NULL. SQLITE_TRANSIENT makes SQLite copy
// the texts, so they may go once this returns.
Result<void> Statement::bind(std::initializer_list<Value> values) {
  sqlite3_reset(statement_.get());
  sqlite3_clear_bindings(statement_.get());
  return bind_at(1, values, SQLITE_TRANSIENT);
}

// SQLite keeps only pointers to the texts, so they must outlive the run. Nothing is reset or
// cleared here, so several calls can fill one statement: first = 3 with two values sets ?3 and ?4.
// run_bound then executes it.
Result<void> Statement::bind_borrowed(int first, std::initializer_list<Value> values) {
  return bind_at(first, values, SQLITE_STATIC);
}

Result<void> Statement::bind_at(int first, std::initializer_list<Value> values,
                                sqlite3_destructor_type lifetime) {
  int index = first;
  for (const auto& value : values) {
    int rc = SQLITE_OK;
    if (const auto* text = std::get_if<std::string_view>(&value)) {
      // 64-bit length: texts have no size limit of their own; SQLite's is reported as its error.
      rc = sqlite3_bind_text64(statement_.get(), index, text->data(), text->size(), lifetime,
                               SQLITE_UTF8);
    } else if (const auto* integer = std::get_if<std::int64_t>(&value)) {
      rc = sqlite3_bind_int64(statement_.get(), index, *integer);
    } else {
      rc = sqlite3_bind_null(statement_.get(), index);
    }
    // Values bound before the failing one stay bound.
    if (rc != SQLITE_OK) return last_error(db_);
    ++index;
  }
  return {};
}

Result<bool> Statement::step() {
  const int rc = sqlite3_step(statement_.get());
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return last_error(db_);
}

// Steps to the end and discards rows. After an error the statement is not reset here; the next
// bind does that.
Result<void> Statement::run(std::initializer_list<Value> values) {
  if (auto bound = bind(values); !bound) return bound;
  while (true) {
    auto row = step();
    if (!row) return row.error();
    if (!row.value()) break;
  }
  sqlite3_reset(statement_.get());
  return {};
}

// Runs what bind_borrowed has set. row keeps the error from step while the statement is reset and
// cleared on success and failure alike, so no pointer to a borrowed text remains bound.
Result<void> Statement::run_bound() {
  Result<bool> row = true;
  while (row && row.value()) row = step();
  sqlite3_reset(statement_.get());
  sqlite3_clear_bindings(statement_.get());
  if (!row) return row.error();
  return {};
}

std::string Statement::column_name(int column) const {
  const char* name = sqlite3_column_name(statement_.get(), column);
  return name != nullptr ? name : "?";
}

// Gives, for example, "column `n` holds TEXT, expected INTEGER".
Error Statement::column_error(int column, std::string_view found, std::string_view expected) const {
  return {"column `" + column_name(column) + "` holds " + std::string(found) + ", expected " +
              std::string(expected),
          Error::Kind::column};
}

Result<std::int64_t> Statement::integer(int column) const {
  // The type is tested first because SQLite would otherwise convert silently and read the text
  // "abc" as 0.
  const int type = sqlite3_column_type(statement_.get(), column);
  if (type != SQLITE_INTEGER) return column_error(column, storage_class_name(type), "INTEGER");
  return static_cast<std::int64_t>(sqlite3_column_int64(statement_.get(), column));
}

Result<std::string> Statement::text(int column) const {
  const int type = sqlite3_column_type(statement_.get(), column);
  if (type != SQLITE_TEXT) return column_error(column, storage_class_name(type));
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
  // Asked after sqlite3_column_text, so it is the length of the UTF-8 form. Using it keeps NUL
  // characters inside the text.
  const int size = sqlite3_column_bytes(statement_.get(), column);
  return std::string(data != nullptr ? data : "", static_cast<std::size_t>(size));
}

Result<std::optional<std::string>> Statement::optional_text(int column) const {
  if (sqlite3_column_type(statement_.get(), column) == SQLITE_NULL) {
    return std::optional<std::string>();
  }
  auto value = text(column);
  if (!value) return value.error();
  return std::optional<std::string>(std::move(value).value());
}

// The length is passed because a string_view need not end in NUL. Only the first statement in sql
// is compiled; no tail is requested, so text after it is ignored.
Result<Statement> Connection::prepare(std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  const int rc =
      sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
  StatementHandle statement(raw);
  if (rc != SQLITE_OK) return last_error(db_.get());
  return Statement(db_.get(), std::move(statement));
}

Result<void> Connection::execute(std::string_view sql, std::initializer_list<Value> values) {
  auto statement = prepare(sql);
  if (!statement) return statement.error();
  return statement.value().run(values);
}

// Plain BEGIN takes no lock yet, so a conflict with another connection appears only at a later
// read or write.
Result<Transaction> Transaction::begin(Connection& connection) {
  if (auto begun = connection.execute("BEGIN"); !begun) return begun.error();
  return Transaction(connection.handle());
}

// Takes the write lock at once, so a competing writer is met here, before any work is done.
Result<Transaction> Transaction::begin_immediate(Connection& connection) {
  if (auto begun = connection.execute("BEGIN IMMEDIATE"); !begun) return begun.error();
  return Transaction(connection.handle());
}

Result<void> Transaction::commit() {
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return last_error(db_);  // still open: the destructor rolls it back
  }
  // Marks the transaction as finished, which turns a later rollback into a no-op.
  db_ = nullptr;
  return {};
}

void Transaction::rollback() {
  if (db_ == nullptr) return;
  // Only while SQLite still has the transaction open: a failed statement may already have
  // ended it, and ROLLBACK without one would only fail.
  if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  db_ = nullptr;
}

Result<Connection> connect_database(const std::string& path) {
  const Error not_found{"Datenbankdatei wurde nicht gefunden: " + path};
  // A NUL inside the text would make every file call below see a shorter, different path.
  if (path.find('\0') != std::string::npos) return not_found;
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) return not_found;

  // Without SQLITE_OPEN_CREATE SQLite never makes the file. A name starting with "file:" would
  // be taken as a URI (whose options may ask for creation) where URIs are on by default, so
  // such a relative name is passed as "./file:…", the same file.
  const std::string name = path.starts_with("file:") ? "./" + path : path;
  sqlite3* raw = nullptr;
  // SQLITE_OPEN_NOMUTEX leaves out SQLite's own locking, so two threads must not use this
  // connection at the same time.
  const int rc =
      sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  ConnectionHandle db(raw);
  const auto failed = [&](std::string text) {
    return Error{"SQLite-Verbindung fehlgeschlagen: " + std::move(text)};
  };
  if (rc != SQLITE_OK) {
    // The handle is null when SQLite could not allocate it; the message then comes from the code
    // alone.
    return failed(db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc));
  }
  int foreign_keys = 0;
  // Foreign keys are set per connection. The value read back is checked as well, since a
  // successful call alone does not show that they are on.
  if (sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_FKEY, 1, &foreign_keys) != SQLITE_OK ||
      foreign_keys != 1) {
    return failed("foreign keys cannot be enabled");
  }
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  return Connection(std::move(db));
}

}  // namespace korvan::database
