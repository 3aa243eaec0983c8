#include "shell/plugins/sql.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "shell/path_text.h"
#include "shell/sqlite_handle.h"
#include "shell/text_codec.h"
#include "shell/untrusted_sql.h"

namespace shell {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

constexpr std::string_view kScheme = "sqlite:";
constexpr int kBusyTimeoutMs = 5000;

std::runtime_error sql_error(sqlite3* db) {
  return std::runtime_error(refusal_or(sqlite3_errcode(db), sqlite3_errmsg(db)));
}

std::string not_loaded(const std::string& db) { return "database " + db + " is not loaded"; }

// Stored TEXT need not be valid UTF-8; the page gets U+FFFD rather than no answer at all.
std::string to_text(const ordered_json& value) {
  return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// `$N` (or :N, @N, ?N) takes values[N-1] wherever it stands: SQLite numbers named parameters by
// first appearance, so "$2 … $1" would otherwise bind backwards. Other parameters take the value
// at their own index.
size_t value_index(sqlite3_stmt* stmt, int parameter) {
  const char* name = sqlite3_bind_parameter_name(stmt, parameter);
  const auto own_index = static_cast<size_t>(parameter - 1);
  if (name == nullptr) return own_index;
  const std::string_view digits(name + 1);
  size_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    return own_index;
  }
  return number == 0 ? std::numeric_limits<size_t>::max() : number - 1;
}

void bind_text(sqlite3* db, sqlite3_stmt* stmt, int parameter, const std::string& text) {
  if (sqlite3_bind_text64(stmt, parameter, text.data(), text.size(), SQLITE_TRANSIENT,
                          SQLITE_UTF8) != SQLITE_OK) {
    throw sql_error(db);
  }
}

void bind(sqlite3* db, sqlite3_stmt* stmt, const json& values) {
  const int count = sqlite3_bind_parameter_count(stmt);
  for (int parameter = 1; parameter <= count; ++parameter) {
    const size_t index = value_index(stmt, parameter);
    if (index >= values.size()) continue;  // a parameter without a value stays NULL
    const json& value = values[index];
    int rc = SQLITE_OK;
    switch (value.type()) {
      case json::value_t::null: rc = sqlite3_bind_null(stmt, parameter); break;
      case json::value_t::boolean:
        rc = sqlite3_bind_int(stmt, parameter, value.get<bool>() ? 1 : 0);
        break;
      case json::value_t::number_integer:
        rc = sqlite3_bind_int64(stmt, parameter, value.get<std::int64_t>());
        break;
      case json::value_t::number_unsigned: {
        // The parser gives every non-negative integer as unsigned; only those past int64 are real.
        const auto number = value.get<std::uint64_t>();
        rc = number <= std::uint64_t{std::numeric_limits<std::int64_t>::max()}
                 ? sqlite3_bind_int64(stmt, parameter, static_cast<std::int64_t>(number))
                 : sqlite3_bind_double(stmt, parameter, static_cast<double>(number));
        break;
      }
      case json::value_t::number_float:
        rc = sqlite3_bind_double(stmt, parameter, value.get<double>());
        break;
      case json::value_t::string:
        bind_text(db, stmt, parameter, value.get_ref<const std::string&>());
        break;
      default:  // arrays and objects are stored as their JSON text
        bind_text(db, stmt, parameter, value.dump());
        break;
    }
    if (rc != SQLITE_OK) throw sql_error(db);
  }
}

// Rows are written as JSON text directly: a tree of 10,000 row objects costs several times more.
void append_column(std::string& out, sqlite3_stmt* stmt, int column) {
  char number[32];
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: {
      const auto end =
          std::to_chars(number, number + sizeof number, sqlite3_column_int64(stmt, column));
      out.append(number, end.ptr);
      return;
    }
    case SQLITE_FLOAT: {
      const double value = sqlite3_column_double(stmt, column);
      if (!std::isfinite(value)) {
        out += "null";  // JSON has no infinities
        return;
      }
      const auto end = std::to_chars(number, number + sizeof number, value);
      out.append(number, end.ptr);
      return;
    }
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      const auto size = static_cast<size_t>(sqlite3_column_bytes(stmt, column));
      append_json_string(out, text != nullptr ? std::string_view(text, size) : std::string_view());
      return;
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
      const auto size = static_cast<size_t>(sqlite3_column_bytes(stmt, column));
      out += '"';
      out += encode_base64(bytes != nullptr ? std::string_view(bytes, size) : std::string_view());
      out += '"';
      return;
    }
    default: out += "null";
  }
}

// The statements of a query text, prepared one after another.
class Script {
 public:
  Script(sqlite3* db, const std::string& sql)
      : db_(db), rest_(sql.data()), end_(sql.data() + sql.size()) {}

  // Null once the text is used up; whitespace and comments give no statement. `sql` outlives
  // the script and ends in its NUL, as every std::string does.
  SqliteStatement next() {
    while (rest_ < end_) {
      sqlite3_stmt* raw = nullptr;
      const char* tail = nullptr;
      // The length counts the text's closing NUL, so SQLite holds each statement to its length
      // limit on its own, not the rest of a long script.
      take_refusal();  // a reason left from a statement that failed otherwise is no reason now
      const int rc =
          sqlite3_prepare_v2(db_, rest_, static_cast<int>(end_ - rest_) + 1, &raw, &tail);
      SqliteStatement stmt(raw);
      if (rc != SQLITE_OK) throw sql_error(db_);
      if (stmt) {
        rest_ = tail;
        return stmt;
      }
      if (tail == rest_) break;
      rest_ = tail;
    }
    return nullptr;
  }

 private:
  sqlite3* db_;
  const char* rest_;
  const char* end_;
};

void step_to_end(sqlite3* db, sqlite3_stmt* stmt) {
  int rc = SQLITE_ROW;
  while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) throw sql_error(db);
}

// Runs a statement that writes, through the plugin's write gate.
using Writing = std::function<std::string(const std::function<std::string()>&)>;

// Values bind to the first statement; the rest of a script (a schema, say) runs as written.
std::string run_script(sqlite3* db, const std::string& query, const json& values) {
  const bool outside_transaction = sqlite3_get_autocommit(db) != 0;
  try {
    Script script(db, query);
    std::int64_t rows_affected = 0;
    bool first = true;
    while (const auto stmt = script.next()) {
      if (first) bind(db, stmt.get(), values);
      first = false;
      const auto total_before = sqlite3_total_changes64(db);
      step_to_end(db, stmt.get());
      // sqlite3_changes keeps the count of the last INSERT/UPDATE/DELETE across other statements.
      if (sqlite3_total_changes64(db) != total_before) rows_affected += sqlite3_changes64(db);
    }
    return to_text(
        {{"rowsAffected", rows_affected}, {"lastInsertId", sqlite3_last_insert_rowid(db)}});
  } catch (const std::exception&) {
    // A script that failed after its own BEGIN must not leave the connection in a transaction.
    if (outside_transaction && sqlite3_get_autocommit(db) == 0) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    throw;
  }
}

// An execute: its whole script runs through the write gate.
std::string run_execute(sqlite3* db, const std::string& query, const json& values,
                        const Writing& writing) {
  return writing([&] { return run_script(db, query, values); });
}

// A select buffer up to this size (the list of a deck of some 50,000 cards) stays with its worker.
constexpr std::size_t kKeptSelectBuffer = std::size_t{16} << 20;

// The rows of a select's statement, as objects keyed by column name in column order.
std::string select_rows(sqlite3* db, sqlite3_stmt* statement, const json& values) {
  bind(db, statement, values);
  const int columns = sqlite3_column_count(statement);
  std::vector<std::string> keys(columns);  // `"name":`, written once
  for (int column = 0; column < columns; ++column) {
    const char* name = sqlite3_column_name(statement, column);
    append_json_string(keys[column], name != nullptr ? name : "");
    keys[column] += ':';
  }
  // Rows are written into the worker's own buffer, whose memory stays with it from one answer
  // to the next, and the answer is copied out once at its size: a string grown afresh for an
  // answer of megabytes spends most of its time having new memory mapped in.
  thread_local std::string out;
  out.assign(1, '[');
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    if (out.size() > 1) out += ',';
    out += '{';
    for (int column = 0; column < columns; ++column) {
      if (column > 0) out += ',';
      out += keys[column];
      append_column(out, statement, column);
    }
    out += '}';
  }
  if (rc != SQLITE_DONE) throw sql_error(db);
  out += ']';
  std::string answer(out);
  if (out.capacity() > kKeptSelectBuffer) std::string().swap(out);
  return answer;
}

// Rows of the first statement (see select_rows). A statement that writes (one with RETURNING,
// say) passes the write gate like an execute.
std::string run_select(sqlite3* db, const std::string& query, const json& values,
                       const Writing& writing) {
  Script script(db, query);
  const auto stmt = script.next();
  if (!stmt) return "[]";
  if (sqlite3_stmt_readonly(stmt.get()) == 0) {
    return writing([&] { return select_rows(db, stmt.get(), values); });
  }
  return select_rows(db, stmt.get(), values);
}

// One database file: its handle, used only by the connection's own worker thread, which runs the
// queued jobs in call order and answers each through its responder.
class Connection {
 public:
  struct Job {
    Responder responder;
    std::function<std::string(Connection&)> work;  // the answer's JSON text, or throws its error
  };

  Connection(std::filesystem::path file, bool make_folder)
      : file_(std::move(file)), make_folder_(make_folder), worker_([this] { run(); }) {}
  ~Connection() {
    stop();
    worker_.join();
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void post(Job job) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

  // The worker finishes the queued jobs, closes the database and ends.
  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
  }

  bool finished() const { return finished_; }

  // Worker thread only from here on.
  sqlite3* db() const { return db_.get(); }

  // Throws SQLite's error; a failed open stays failed for the jobs already queued behind it.
  void open() {
    if (db_) return;
    if (open_error_) throw std::runtime_error(*open_error_);
    if (make_folder_) {
      std::error_code ignored;  // a folder that cannot be made shows as SQLite's error below
      std::filesystem::create_directories(file_.parent_path(), ignored);
    }
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    SqliteDatabase db(raw);
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    if (rc == SQLITE_OK)
      rc = sqlite3_exec(db.get(), "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = guard_for_untrusted_sql(db.get());
    if (rc != SQLITE_OK) {
      open_error_ = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
      throw std::runtime_error(*open_error_);
    }
    db_ = std::move(db);
  }

  bool close() {
    const bool was_open = db_ != nullptr;
    db_.reset();
    return was_open;
  }

 private:
  void run() {
    for (;;) {
      std::optional<Job> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) break;
        job.emplace(std::move(queue_.front()));
        queue_.pop_front();
      }
      try {
        job->responder.resolve(job->work(*this));
      } catch (const std::exception& error) {
        job->responder.reject(error.what());
      }
    }
    db_.reset();
    finished_ = true;
  }

  const std::filesystem::path file_;
  const bool make_folder_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  SqliteDatabase db_;
  std::optional<std::string> open_error_;
  std::atomic<bool> finished_{false};
  std::thread worker_;  // last: starts once everything above exists
};

struct Target {
  std::filesystem::path file;
  bool in_config = false;
};

json values_of(const json& args) {
  const auto values = args.find("values");
  if (values == args.end() || values->is_null()) return json::array();
  if (!values->is_array()) throw std::invalid_argument("values must be an array");
  return *values;
}

}  // namespace

// Commands arrive on the main thread. The lock guards the maps against a worker that retires its
// own connection after a failed open; lock order is always this mutex, then a connection's.
struct SqlPlugin::Connections {
  std::filesystem::path config;
  const Application* app = nullptr;
  DatabaseGate gate;
  WriteGate write_gate;
  std::mutex mutex;
  std::map<std::filesystem::path, std::unique_ptr<Connection>> open;
  std::vector<std::unique_ptr<Connection>> closing;  // stopped; reaped once their worker ended

  ~Connections() {
    decltype(open) all;
    decltype(closing) ending;
    {
      std::lock_guard lock(mutex);
      all.swap(open);
      ending.swap(closing);
    }
    // Joined outside the lock, which a worker whose open fails still takes to retire itself.
    for (auto& [file, connection] : all) connection->stop();
  }

  // "sqlite:<file>": a bare or relative file name lives in the configuration folder.
  std::optional<Target> resolve(const std::string& db) const {
    if (!db.starts_with(kScheme) || unusable_path_text(db.substr(kScheme.size()))) {
      return std::nullopt;
    }
    const std::filesystem::path file(db.substr(kScheme.size()));
    if (file.is_absolute()) return Target{file.lexically_normal(), false};
    return Target{(config / file).lexically_normal(), true};
  }

  static std::string bad_name(const std::string& db) {
    if (db.starts_with(kScheme)) {
      if (auto unusable = unusable_path_text(db.substr(kScheme.size()))) return *unusable;
    }
    return "invalid database \"" + valid_utf8(db) +
           "\": expected \"sqlite:\" followed by a file name or an absolute path";
  }

  void reap() {
    std::lock_guard lock(mutex);
    std::erase_if(closing, [](const auto& connection) { return connection->finished(); });
  }

  // Worker thread of `connection`, after its open failed: later loads start afresh.
  void retire(Connection& connection) {
    std::lock_guard lock(mutex);
    for (auto entry = open.begin(); entry != open.end(); ++entry) {
      if (entry->second.get() != &connection) continue;
      connection.stop();
      closing.push_back(std::move(entry->second));
      open.erase(entry);
      return;
    }
  }

  void load(const json& args, Responder responder) {
    const auto db = args.at("db").get<std::string>();
    const auto target = resolve(db);
    if (!target) return responder.reject(bad_name(db));
    if (auto refused = gate(*app, target->file)) return responder.reject(*refused);
    reap();
    std::lock_guard lock(mutex);
    auto& connection = open[target->file];
    if (!connection) connection = std::make_unique<Connection>(target->file, target->in_config);
    connection->post({std::move(responder), [this, db](Connection& self) {
                        try {
                          self.open();
                        } catch (const std::exception&) {
                          retire(self);
                          throw;
                        }
                        return to_text(db);
                      }});
  }

  using Work =
      std::function<std::string(sqlite3*, const std::string&, const json&, const Writing&)>;

  void run_on_loaded(const json& args, Responder responder, Work work) {
    const auto db = args.at("db").get<std::string>();
    auto query = args.at("query").get<std::string>();
    auto values = values_of(args);
    const auto target = resolve(db);
    if (!target) return responder.reject(bad_name(db));
    reap();
    std::lock_guard lock(mutex);
    const auto found = open.find(target->file);
    if (found == open.end()) return responder.reject(not_loaded(db));
    found->second->post({std::move(responder),
                         [gate = write_gate, db, file = target->file, query = std::move(query),
                          values = std::move(values), work](Connection& self) {
                           if (self.db() == nullptr) throw std::runtime_error(not_loaded(db));
                           const Writing writing = [&](const std::function<std::string()>& write) {
                             return gate ? gate(file, write) : write();
                           };
                           return work(self.db(), query, values, writing);
                         }});
  }

  void close(const json& args, Responder responder) {
    reap();
    const auto db = args.find("db");
    if (db == args.end() || db->is_null()) return close_all(std::move(responder));
    const auto target = resolve(db->get<std::string>());
    std::lock_guard lock(mutex);
    const auto found = target ? open.find(target->file) : open.end();
    if (found == open.end()) return responder.resolve("false");
    found->second->post({std::move(responder), [](Connection& self) {
                           return std::string(self.close() ? "true" : "false");
                         }});
    stop(found);
  }

  void close_all(Responder responder) {
    std::lock_guard lock(mutex);
    if (open.empty()) return responder.resolve("true");
    // One answer, once the last connection has closed.
    auto left = std::make_shared<std::atomic<size_t>>(open.size());
    for (auto entry = open.begin(); entry != open.end();) {
      Responder one([left, responder](Reply) mutable {
        if (--*left == 0) responder.resolve("true");
      });
      entry->second->post({std::move(one), [](Connection& self) {
                             self.close();
                             return std::string("true");
                           }});
      entry = stop(entry);
    }
  }

  // Under the lock: the connection leaves the map and ends after its queued jobs.
  decltype(open)::iterator stop(decltype(open)::iterator entry) {
    entry->second->stop();
    closing.push_back(std::move(entry->second));
    return open.erase(entry);
  }
};

namespace {

std::optional<std::string> within_file_scope(const Application& app,
                                             const std::filesystem::path& file) {
  if (app.file_scope().allows(file)) return std::nullopt;
  return "forbidden path: " + valid_utf8(file.native());
}

}  // namespace

SqlPlugin::SqlPlugin(DatabaseGate gate, WriteGate write_gate)
    : connections_(std::make_unique<Connections>()) {
  connections_->gate = gate ? std::move(gate) : DatabaseGate(within_file_scope);
  connections_->write_gate = std::move(write_gate);
}

SqlPlugin::~SqlPlugin() = default;

PluginInitResult SqlPlugin::initialize(Application& app) {
  connections_->config = app.folders().config;
  connections_->app = &app;
  auto& router = app.router();
  Connections* connections = connections_.get();
  router.add_plugin_command("sql", "load", [connections](const json& args, Responder r) {
    connections->load(args, std::move(r));
  });
  router.add_plugin_command("sql", "execute", [connections](const json& args, Responder r) {
    connections->run_on_loaded(args, std::move(r), run_execute);
  });
  router.add_plugin_command("sql", "select", [connections](const json& args, Responder r) {
    connections->run_on_loaded(args, std::move(r), run_select);
  });
  router.add_plugin_command("sql", "close", [connections](const json& args, Responder r) {
    connections->close(args, std::move(r));
  });
  return std::monostate{};
}

}  // namespace shell
