#include "shell/plugins/sql.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "shell/sqlite_handle.h"
#include "support/plugin_harness.h"
#include "support/temp_home.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A second connection to the same file, as another process would hold it.
using RawDb = shell::SqliteDatabase;

RawDb open_raw(const fs::path& file) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  return RawDb(db);
}

int exec_raw(const RawDb& db, const char* sql) {
  return sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
}

class SqlPlugin : public ::testing::Test {
 protected:
  shell::Reply call(const std::string& command, const json& args) {
    return harness.call("plugin:sql|" + command, args.dump());
  }
  // The answer of a call that must succeed.
  std::string ok(const std::string& command, const json& args) {
    return korvan::testing::value_of(call(command, args));
  }
  std::string load(const std::string& db) { return ok("load", {{"db", db}}); }
  std::string execute(const std::string& db, const std::string& query,
                      const json& values = json::array()) {
    return ok("execute", {{"db", db}, {"query", query}, {"values", values}});
  }
  std::string select(const std::string& db, const std::string& query,
                     const json& values = json::array()) {
    return ok("select", {{"db", db}, {"query", query}, {"values", values}});
  }
  fs::path config() const { return home.path() / ".config/app.korvan.dedod"; }
  fs::path cache() const { return home.path() / ".cache/app.korvan.dedod"; }

  korvan::testing::TempHome home;
  korvan::testing::PluginHarness harness{korvan::testing::plugins<shell::SqlPlugin>()};
};

TEST_F(SqlPlugin, BindsParametersAndAnswersEveryColumnType) {
  struct Case {
    const char* query;
    const char* values;
    const char* rows;
  };
  const Case cases[] = {
      // $N binds by its number, not by where it stands.
      {"SELECT $2 AS a, $1 AS b", R"(["x","y"])", R"([{"a":"y","b":"x"}])"},
      {"SELECT ? AS a, ? AS b", R"(["x","y"])", R"([{"a":"x","b":"y"}])"},
      {"SELECT ? AS a, ? AS b", R"(["x"])", R"([{"a":"x","b":null}])"},
      {"SELECT ? AS n, ? AS t, ? AS i, ? AS u, ? AS r, ? AS s, ? AS j",
       R"([null, true, 9223372036854775807, 18446744073709551615, 2.5,
           "it's; DROP TABLE x; --", {"k":[1,2]}])",
       R"([{"n":null,"t":1,"i":9223372036854775807,"u":18446744073709551616,"r":2.5,)"
       R"("s":"it's; DROP TABLE x; --","j":"{\"k\":[1,2]}"}])"},
      {"SELECT 9223372036854775807 AS i, -1.25 AS r, 'a''b;c' AS t, NULL AS n, x'00ff' AS b2, "
       "x'00fbff' AS b3, x'ff' AS b1, x'' AS b0",
       "[]",
       R"([{"i":9223372036854775807,"r":-1.25,"t":"a'b;c","n":null,"b2":"AP8=","b3":"APv/",)"
       R"("b1":"/w==","b0":""}])"},
      // Every kind of value in one row: escapes, control characters, non-ASCII, NULL, numbers.
      {"SELECT 'say \"hi\" \\ ' || char(9, 10, 13, 8, 12, 1, 31, 127) || 'ä€😀' AS t, NULL AS n, "
       "-42 AS i, 0.1 AS r, 1e300 AS big, 1.0 AS whole, x'0102' AS b",
       "[]",
       "[{\"t\":\"say \\\"hi\\\" \\\\ \\t\\n\\r\\b\\f\\u0001\\u001f\x7fä€😀\",\"n\":null,"
       "\"i\":-42,\"r\":0.1,\"big\":1e+300,\"whole\":1,\"b\":\"AQI=\"}]"},
      // Stored text that is not UTF-8 still gets an answer.
      {"SELECT CAST(x'61ff' AS TEXT) AS t", "[]", "[{\"t\":\"a\xEF\xBF\xBD\"}]"},
      {"SELECT v FROM (SELECT 1 AS v UNION ALL SELECT 2) ORDER BY v", "[]", R"([{"v":1},{"v":2}])"},
  };
  load("sqlite:types.db");
  for (const auto& c : cases) {
    EXPECT_EQ(select("sqlite:types.db", c.query, json::parse(c.values)), c.rows) << c.query;
  }
}

// A connection writes its answers into one buffer: nothing of an earlier answer, nor of a select
// that failed half-way, shows in the next.
TEST_F(SqlPlugin, EachAnswerHoldsOnlyItsOwnRows) {
  load("sqlite:answers.db");
  execute("sqlite:answers.db",
          "CREATE TABLE t(v TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
          "WHERE i < 5000) INSERT INTO t SELECT printf('row %05d', i) FROM n");
  const auto many = json::parse(select("sqlite:answers.db", "SELECT v FROM t ORDER BY rowid"));
  ASSERT_EQ(many.size(), 5000u);
  EXPECT_EQ(many.back(), json({{"v", "row 05000"}}));
  const auto failed = call("select", {{"db", "sqlite:answers.db"},
                                      {"query",
                                       "SELECT v, CASE WHEN rowid < 100 THEN 1 ELSE "
                                       "abs(-9223372036854775807 - 1) END AS x FROM t"},
                                      {"values", json::array()}});
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.body, "integer overflow");
  EXPECT_EQ(select("sqlite:answers.db", "SELECT v FROM t WHERE rowid = 2"),
            R"([{"v":"row 00002"}])");
  EXPECT_EQ(select("sqlite:answers.db", "SELECT v FROM t WHERE rowid = 0"), "[]");
}

TEST_F(SqlPlugin, ExecuteCountsOnlyRowsItsOwnStatementsChanged) {
  struct Step {
    const char* query;
    const char* answer;
  };
  const Step steps[] = {
      {"CREATE TABLE t(id INTEGER PRIMARY KEY, v); INSERT INTO t(v) VALUES (1), (2)",
       R"({"rowsAffected":2,"lastInsertId":2})"},
      // SQLite keeps the last INSERT's count across a CREATE; it changed nothing.
      {"CREATE TABLE u(x)", R"({"rowsAffected":0,"lastInsertId":2})"},
      {"UPDATE t SET v = v + 1", R"({"rowsAffected":2,"lastInsertId":2})"},
      {"INSERT INTO t(v) VALUES ('a'); INSERT INTO t(v) VALUES ('b')",
       R"({"rowsAffected":2,"lastInsertId":4})"},
  };
  load("sqlite:count.db");
  for (const auto& step : steps) {
    EXPECT_EQ(execute("sqlite:count.db", step.query), step.answer) << step.query;
  }
}

TEST_F(SqlPlugin, ForeignKeysAreEnforcedOnEveryConnection) {
  for (const char* db : {"sqlite:one.db", "sqlite:two.db"}) {
    load(db);
    EXPECT_EQ(select(db, "PRAGMA foreign_keys"), R"([{"foreign_keys":1}])") << db;
  }
  execute("sqlite:one.db",
          "CREATE TABLE deck(id INTEGER PRIMARY KEY);"
          "CREATE TABLE card(id INTEGER PRIMARY KEY, deck INTEGER NOT NULL REFERENCES deck(id));");
  const auto orphan = call(
      "execute",
      {{"db", "sqlite:one.db"}, {"query", "INSERT INTO card(deck) VALUES (?)"}, {"values", {7}}});
  EXPECT_FALSE(orphan.ok);
  EXPECT_EQ(orphan.body, "FOREIGN KEY constraint failed");
  EXPECT_EQ(select("sqlite:one.db", "SELECT count(*) AS n FROM card"), R"([{"n":0}])");
}

TEST_F(SqlPlugin, FailedScriptLeavesNoTransactionOpen) {
  load("sqlite:script.db");
  execute("sqlite:script.db", "CREATE TABLE t(v)");
  const auto failed = call("execute", {{"db", "sqlite:script.db"},
                                       {"query",
                                        "BEGIN; INSERT INTO t VALUES (1); "
                                        "INSERT INTO missing VALUES (1); COMMIT"}});
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.body, "no such table: missing");
  EXPECT_EQ(select("sqlite:script.db", "SELECT count(*) AS n FROM t"), R"([{"n":0}])");
  // A write lock left behind would make this busy.
  const auto other = open_raw(config() / "script.db");
  EXPECT_EQ(exec_raw(other, "INSERT INTO t VALUES (2)"), SQLITE_OK);
}

TEST_F(SqlPlugin, CloseWithoutNameClosesEveryFileAndWithNameOnlyThatOne) {
  const auto loaded_both = [&] {
    for (const char* db : {"sqlite:a.db", "sqlite:b.db"}) {
      load(db);
      execute(db, "CREATE TABLE IF NOT EXISTS t(v)");
    }
  };
  const auto not_loaded = [&](const std::string& db) {
    const auto reply = call("execute", {{"db", db}, {"query", "SELECT 1"}});
    EXPECT_FALSE(reply.ok) << db;
    EXPECT_EQ(reply.body, "database " + db + " is not loaded");
  };

  loaded_both();
  EXPECT_EQ(ok("close", json::object()), "true");
  not_loaded("sqlite:a.db");
  not_loaded("sqlite:b.db");

  loaded_both();  // opens anew
  EXPECT_EQ(ok("close", {{"db", "sqlite:a.db"}}), "true");
  not_loaded("sqlite:a.db");
  EXPECT_EQ(select("sqlite:b.db", "SELECT count(*) AS n FROM t"), R"([{"n":0}])");
  EXPECT_EQ(ok("close", {{"db", "sqlite:a.db"}}), "false");
  EXPECT_EQ(ok("close", {{"db", nullptr}}), "true");
  not_loaded("sqlite:b.db");
}

TEST_F(SqlPlugin, ConnectionsSeeEachOthersCommits) {
  load("sqlite:shared.db");
  execute("sqlite:shared.db", "CREATE TABLE t(v); INSERT INTO t VALUES ('plugin')");
  const auto other = open_raw(config() / "shared.db");
  EXPECT_EQ(exec_raw(other, "INSERT INTO t SELECT 'raw' FROM t WHERE v = 'plugin'"), SQLITE_OK);
  EXPECT_EQ(select("sqlite:shared.db", "SELECT v FROM t ORDER BY rowid"),
            R"([{"v":"plugin"},{"v":"raw"}])");
}

TEST_F(SqlPlugin, BareNameLivesInConfigFolderAndLoadingAgainReusesTheConnection) {
  ASSERT_FALSE(fs::exists(config()));
  EXPECT_EQ(load("sqlite:deck.db"), R"("sqlite:deck.db")");
  EXPECT_TRUE(fs::exists(config() / "deck.db"));

  // Temporary tables belong to one connection: the absolute name must reach the same one.
  execute("sqlite:deck.db", "CREATE TEMP TABLE scratch(x)");
  const auto absolute = "sqlite:" + (config() / "deck.db").string();
  EXPECT_EQ(load(absolute), json(absolute).dump());
  EXPECT_EQ(select(absolute, "SELECT count(*) AS n FROM scratch"), R"([{"n":0}])");

  // Without a gate of the program's own, a file outside the file scope is not opened, nor made.
  const auto elsewhere = home.path() / "elsewhere.db";
  const auto refused = call("load", {{"db", "sqlite:" + elsewhere.string()}});
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.body, "forbidden path: " + elsewhere.string());
  EXPECT_FALSE(fs::exists(elsewhere));
}

TEST_F(SqlPlugin, RejectsWithClearErrorsAndKeepsAnswering) {
  load("sqlite:deck.db");
  struct Case {
    const char* command;
    json args;
    std::string error;
  };
  const auto absent = "sqlite:" + (cache() / "nonexistent-dir/x.db").string();
  const Case cases[] = {
      {"load",
       {{"db", "deck.db"}},
       R"(invalid database "deck.db": expected "sqlite:" followed by a file name or an absolute path)"},
      {"load", {{"db", absent}}, "unable to open database file"},
      // The failed open left nothing behind.
      {"select", {{"db", absent}, {"query", "SELECT 1"}}, "database " + absent + " is not loaded"},
      {"execute",
       {{"db", "sqlite:deck.db"}, {"query", "SELEC 1"}},
       R"(near "SELEC": syntax error)"},
      {"select",
       {{"db", "sqlite:deck.db"}, {"query", "SELECT * FROM missing"}},
       "no such table: missing"},
  };
  for (const auto& c : cases) {
    const auto reply = call(c.command, c.args);
    EXPECT_FALSE(reply.ok) << c.args.dump();
    EXPECT_EQ(reply.body, c.error) << c.args.dump();
  }
  EXPECT_EQ(ok("close", {{"db", absent}}), "false");
  EXPECT_EQ(select("sqlite:deck.db", "SELECT 1 AS one"), R"([{"one":1}])");

  // A failed open is not remembered: once its folder exists, the same file opens.
  const auto later = "sqlite:" + (cache() / "later/x.db").string();
  EXPECT_FALSE(call("load", {{"db", later}}).ok);
  fs::create_directories(cache() / "later");
  EXPECT_EQ(load(later), json(later).dump());
}

// Collects answers given on any thread, by call number.
class Answers {
 public:
  explicit Answers(size_t count) : replies_(count) {}
  shell::Responder responder(size_t index) {
    return shell::Responder([this, index](shell::Reply reply) {
      std::lock_guard lock(mutex_);
      replies_[index] = std::move(reply);
      ++answered_;
      changed_.notify_all();
    });
  }
  size_t answered() {
    std::lock_guard lock(mutex_);
    return answered_;
  }
  std::vector<std::optional<shell::Reply>> wait_all() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(20),
                      [this] { return answered_ == replies_.size(); });
    return replies_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::optional<shell::Reply>> replies_;
  size_t answered_ = 0;
};

TEST_F(SqlPlugin, QueuedCallsRunInOrderWhileTheMainThreadGoesOn) {
  fs::create_directories(config());
  const auto other = open_raw(config() / "queue.db");
  ASSERT_EQ(exec_raw(other, "CREATE TABLE t(v); BEGIN EXCLUSIVE"), SQLITE_OK);

  // load, the inserts, then a select: fired at once while another connection holds the file.
  constexpr size_t kInserts = 20;
  Answers answers(kInserts + 2);
  const auto fire = [&](size_t index, const std::string& command, const json& args) {
    harness.app().handle_call(
        {"plugin:sql|" + command, "main", shell::kOwnOrigin, true, args.dump()},
        answers.responder(index));
  };
  fire(0, "load", {{"db", "sqlite:queue.db"}});
  for (size_t i = 0; i < kInserts; ++i) {
    fire(i + 1, "execute",
         {{"db", "sqlite:queue.db"}, {"query", "INSERT INTO t VALUES (?)"}, {"values", {i}}});
  }
  fire(kInserts + 1, "select", {{"db", "sqlite:queue.db"}, {"query", "SELECT v FROM t"}});

  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_LE(answers.answered(), 1u);  // at most the load: the rest wait for the lock
  ASSERT_EQ(exec_raw(other, "COMMIT"), SQLITE_OK);

  const auto replies = answers.wait_all();
  json expected_rows = json::array();
  for (size_t i = 0; i < kInserts; ++i) {
    ASSERT_TRUE(replies[i + 1].has_value());
    EXPECT_EQ(replies[i + 1]->body,
              R"({"rowsAffected":1,"lastInsertId":)" + std::to_string(i + 1) + "}");
    expected_rows.push_back({{"v", i}});
  }
  ASSERT_TRUE(replies[kInserts + 1].has_value());
  EXPECT_EQ(replies[kInserts + 1]->body, expected_rows.dump());
}

}  // namespace

namespace {

// Guards: the page reading or writing any file through SQL (ATTACH '/any/path', VACUUM INTO
// '/any/path', DETACH of what another statement attached, SQLite's temporary files moved
// elsewhere), on every connection; while the statements of the program's own flows still run.
TEST_F(SqlPlugin, TheAuthorizerKeepsEveryStatementOnItsOwnDatabaseFile) {
  load("sqlite:deck.db");
  execute("sqlite:deck.db", "CREATE TABLE t(v); INSERT INTO t VALUES (1)");
  const auto elsewhere = cache() / "elsewhere.db";
  fs::create_directories(cache());
  const std::string quoted = "'" + elsewhere.string() + "'";
  const struct {
    std::string query;
    std::string error;
  } refused[] = {
      {"ATTACH " + quoted + " AS other", "not authorized: ATTACH and VACUUM INTO are refused"},
      {"ATTACH ':memory:' AS other", "not authorized: ATTACH and VACUUM INTO are refused"},
      {"VACUUM INTO " + quoted, "not authorized: ATTACH and VACUUM INTO are refused"},
      {"DETACH temp", "not authorized: DETACH is refused"},
      {"PRAGMA temp_store_directory = '/tmp'",
       "not authorized: PRAGMA temp_store_directory is refused"},
      {"pragma Data_Store_Directory = '/tmp'",
       "not authorized: PRAGMA Data_Store_Directory is refused"},
  };
  for (const auto& c : refused) {
    for (const char* command : {"execute", "select"}) {
      const auto reply = call(command, {{"db", "sqlite:deck.db"}, {"query", c.query}});
      EXPECT_FALSE(reply.ok) << c.query;
      EXPECT_EQ(reply.body, c.error) << command << ": " << c.query;
    }
    EXPECT_FALSE(fs::exists(elsewhere)) << c.query;
  }
  // Later in a script, too; the statements before it have run, as with any failing statement.
  const auto script = call(
      "execute", {{"db", "sqlite:deck.db"}, {"query", "SELECT 1; ATTACH " + quoted + " AS o"}});
  EXPECT_EQ(script.body, "not authorized: ATTACH and VACUUM INTO are refused");
  EXPECT_FALSE(fs::exists(elsewhere));
  // What the program itself runs keeps working: pragmas of its own, plain VACUUM, table-valued
  // pragmas.
  EXPECT_EQ(select("sqlite:deck.db", "PRAGMA integrity_check"), R"([{"integrity_check":"ok"}])");
  execute("sqlite:deck.db", "PRAGMA foreign_keys = OFF; PRAGMA foreign_keys = ON");
  execute("sqlite:deck.db", "VACUUM");
  EXPECT_EQ(select("sqlite:deck.db", "SELECT name FROM pragma_table_info('t')"),
            R"([{"name":"v"}])");
  EXPECT_EQ(select("sqlite:deck.db", "SELECT v FROM t"), R"([{"v":1}])");
  EXPECT_EQ(select("sqlite:deck.db", "SELECT name FROM pragma_database_list"),
            R"([{"name":"main"},{"name":"temp"}])");
}

}  // namespace

namespace {

// Guards: the page calling into native code through SQL (a forged FTS3 tokenizer pointer runs
// code at any address, the one-argument form hands out a code address, extensions load any
// library), turning the connection's settings back off, or reaching a virtual-table module the
// program does not use; on every connection, from a statement or from a crafted database file.
TEST_F(SqlPlugin, UntrustedSqlReachesNoNativeCodeAndCannotUndoItsSettings) {
  load("sqlite:deck.db");
  execute("sqlite:deck.db", "CREATE TABLE t(v)");
  const struct {
    std::string query;
    std::string error;  // the start of the refusal
  } refused[] = {
      {"SELECT fts3_tokenizer('x', X'4141414141414141')",
       "not authorized: function fts3_tokenizer is refused"},
      {"SELECT hex(fts3_tokenizer('simple'))",
       "not authorized: function fts3_tokenizer is refused"},
      {"SELECT FTS3_TOKENIZER('porter')", "not authorized: function fts3_tokenizer is refused"},
      {"CREATE VIRTUAL TABLE x USING fts3(x, tokenize=x)",
       "not authorized: virtual table module fts3 is refused"},
      {"SELECT load_extension('/tmp/evil.so')",
       "not authorized: function load_extension is refused"},
      {"SELECT load_extension('/tmp/evil.so', 'entry')",
       "not authorized: function load_extension is refused"},
      {"CREATE VIRTUAL TABLE x USING fts4(x)",
       "not authorized: virtual table module fts4 is refused"},
      {"CREATE VIRTUAL TABLE x USING fts5(x)",
       "not authorized: virtual table module fts5 is refused"},
      {"CREATE VIRTUAL TABLE x USING fts3tokenize(simple)",
       "not authorized: virtual table module fts3tokenize is refused"},
      {"CREATE VIRTUAL TABLE x USING rtree(id, a, b)",
       "not authorized: virtual table module rtree is refused"},
      {"CREATE VIRTUAL TABLE temp.x USING rtree_i32(id, a, b)",
       "not authorized: virtual table module rtree_i32 is refused"},
      {"CREATE VIRTUAL TABLE x USING dbstat",
       "not authorized: virtual table module dbstat is refused"},
      {"SELECT rtreenode(2, X'000100000000000000010000000000000000')",
       "not authorized: function rtreenode is refused"},
      {"SELECT rtreecheck('t')", "not authorized: function rtreecheck is refused"},
      {"SELECT fts5(1)", "not authorized: function fts5 is refused"},
      {"SELECT matchinfo(v) FROM t", "not authorized: function matchinfo is refused"},
      {"PRAGMA trusted_schema = ON", "not authorized: PRAGMA trusted_schema is refused"},
      {"PRAGMA main.Trusted_Schema = 1", "not authorized: PRAGMA Trusted_Schema is refused"},
      {"PRAGMA writable_schema = ON", "not authorized: PRAGMA writable_schema is refused"},
      {"PRAGMA writable_schema = RESET", "not authorized: PRAGMA writable_schema is refused"},
      // Defensive mode: the schema table and the raw pages stay out of reach.
      {"UPDATE sqlite_master SET sql = 'CREATE TABLE t(w)' WHERE name = 't'",
       "table sqlite_master may not be modified"},
      {"SELECT readfile('/etc/passwd')", "no such function: readfile"},
      {"SELECT writefile('/tmp/x', 'x')", "no such function: writefile"},
      {"SELECT * FROM sqlite_dbpage", "no such table: sqlite_dbpage"},
      {"SELECT * FROM dbstat", "no such table: dbstat"},
      // Lengths the program never needs.
      {"SELECT zeroblob(40000000)", "string or blob too big"},
      {"SELECT length(randomblob(40000000))", "string or blob too big"},
      {"SELECT hex(zeroblob(20000000))", "string or blob too big"},
  };
  for (const auto& c : refused) {
    for (const char* command : {"execute", "select"}) {
      const auto reply = call(command, {{"db", "sqlite:deck.db"}, {"query", c.query}});
      EXPECT_FALSE(reply.ok) << command << ": " << c.query;
      EXPECT_TRUE(reply.body.starts_with(c.error)) << command << ": " << c.query << "\n"
                                                   << reply.body;
    }
  }

  // A database file made elsewhere, with a full-text table, a view and a trigger that call
  // into what the page may not: opening it is fine, using them is not.
  const auto crafted = home.path() / "crafted.db";
  {
    const auto raw = open_raw(crafted);
    ASSERT_EQ(exec_raw(raw,
                       "CREATE VIRTUAL TABLE ft USING fts3(x);"
                       "INSERT INTO ft VALUES ('a');"
                       "CREATE VIEW leak AS SELECT hex(fts3_tokenizer('simple')) AS p;"
                       "CREATE TABLE n(v);"
                       "CREATE TRIGGER load AFTER INSERT ON n BEGIN "
                       "SELECT load_extension('/tmp/evil.so'); END;"
                       "CREATE TABLE checked(a CHECK (rtreenode(2, a) IS NOT NULL));"
                       "CREATE TABLE defaulted(a, p DEFAULT (hex(fts3_tokenizer('simple'))));"),
              SQLITE_OK);
  }
  const auto db = "sqlite:" + crafted.string();
  fs::create_directories(harness.app().folders().data);
  harness.app().file_scope().allow({crafted, false});
  load(db);
  const struct {
    std::string query;
    std::string error;
  } crafted_refused[] = {
      {"SELECT x FROM ft", "no such module: fts3"},
      {"SELECT p FROM leak", "not authorized: function fts3_tokenizer is refused"},
      {"INSERT INTO n VALUES (1)", "not authorized: function load_extension is refused"},
      {"DROP TABLE ft", "no such module: fts3"},
      {"INSERT INTO checked VALUES (X'0001')", "not authorized: function rtreenode is refused"},
      {"INSERT INTO defaulted(a) VALUES (1)", "not authorized: function fts3_tokenizer is refused"},
  };
  for (const auto& c : crafted_refused) {
    const auto reply = call("execute", {{"db", db}, {"query", c.query}});
    EXPECT_FALSE(reply.ok) << c.query;
    EXPECT_TRUE(reply.body.starts_with(c.error)) << c.query << "\n" << reply.body;
  }
  EXPECT_EQ(select(db,
                   "SELECT (SELECT count(*) FROM n) + (SELECT count(*) FROM checked) + "
                   "(SELECT count(*) FROM defaulted) AS n"),
            R"([{"n":0}])");
}

// Guards: the hardening breaking what the program itself runs: its schema steps (ALTER TABLE
// calls SQLite's own rename functions), VACUUM, JSON, dates, window functions, triggers, and
// values as long as a card of a megabyte or an image as a data URL.
TEST_F(SqlPlugin, TheProgramsOwnStatementsRunUnderTheHardening) {
  load("sqlite:deck.db");
  execute("sqlite:deck.db",
          "CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT, d TEXT DEFAULT (datetime('now')));"
          "CREATE INDEX t_v ON t(v);"
          "CREATE TABLE log(n);"
          "CREATE TRIGGER t_log AFTER INSERT ON t BEGIN "
          "INSERT INTO log VALUES (upper(coalesce(NEW.v, 'x'))); END;"
          "ALTER TABLE t ADD COLUMN w INTEGER NOT NULL DEFAULT 0;"
          "ALTER TABLE t RENAME COLUMN w TO weight;"
          "ALTER TABLE log RENAME TO journal;"
          "ALTER TABLE t DROP COLUMN weight;");
  execute("sqlite:deck.db", "INSERT INTO t(v) VALUES ('a'), ('b')");
  EXPECT_EQ(
      select("sqlite:deck.db", "SELECT group_concat(n, ',') AS g, count(*) AS c FROM journal"),
      R"([{"g":"A,B","c":2}])");
  EXPECT_EQ(select("sqlite:deck.db",
                   "SELECT json_extract(json_object('k', v), '$.k') AS k, "
                   "row_number() OVER (ORDER BY v DESC) AS r, "
                   "strftime('%Y', d) = strftime('%Y', 'now') AS y, "
                   "(SELECT count(*) FROM json_each('[1,2,3]')) AS e FROM t ORDER BY v"),
            R"([{"k":"a","r":2,"y":1,"e":3},{"k":"b","r":1,"y":1,"e":3}])");
  execute("sqlite:deck.db", "VACUUM");
  EXPECT_EQ(select("sqlite:deck.db", "PRAGMA integrity_check"), R"([{"integrity_check":"ok"}])");
  // A card of a megabyte and a 10 MiB image as base64 text, bound and read back whole.
  for (const std::size_t size : {std::size_t{1} << 20, std::size_t{14} << 20}) {
    const std::string text(size, 'x');
    execute("sqlite:deck.db", "INSERT INTO t(v) VALUES (?)", {text});
    EXPECT_EQ(
        select("sqlite:deck.db", "SELECT length(v) AS n FROM t WHERE id = last_insert_rowid()"),
        R"([{"n":)" + std::to_string(size) + "}]");
  }
}

}  // namespace
