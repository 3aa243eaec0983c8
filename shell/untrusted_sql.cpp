#include "shell/untrusted_sql.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/sqlite_handle.h"

namespace shell {
namespace {

thread_local std::string refused_because;

bool same_name(const char* name, std::string_view expected) {
  return name != nullptr &&
         sqlite3_strnicmp(name, expected.data(), static_cast<int>(expected.size())) == 0 &&
         name[expected.size()] == '\0';
}

// SQLite's own functions that take no pointer, read no file and load nothing, sorted. Left out:
// load_extension, fts3_tokenizer (hands out and takes native pointers), the full-text and
// r-tree helpers (fts5, matchinfo, snippet, offsets, highlight, bm25, rtreenode, rtreecheck,
// rtreedepth), and the rest the program has no use for. The sqlite_rename_* and
// sqlite_drop_column functions are SQLite's own for ALTER TABLE and cannot be called directly.
// clang-format off
constexpr auto kFunctions = std::to_array<std::string_view>({
    "->", "->>", "abs", "acos", "acosh", "asin", "asinh", "atan", "atan2", "atanh", "avg", "ceil",
    "ceiling", "changes", "char", "coalesce", "cos", "cosh", "count", "cume_dist", "current_date",
    "current_time", "current_timestamp", "date", "datetime", "degrees", "dense_rank", "exp",
    "first_value", "floor", "format", "glob", "group_concat", "hex", "ifnull", "iif", "instr",
    "json", "json_array", "json_array_length", "json_extract", "json_group_array",
    "json_group_object", "json_insert", "json_object", "json_patch", "json_quote", "json_remove",
    "json_replace", "json_set", "json_type", "json_valid", "julianday", "lag", "last_insert_rowid",
    "last_value", "lead", "length", "like", "likelihood", "likely", "ln", "log", "log10", "log2",
    "lower", "ltrim", "max", "min", "mod", "nth_value", "ntile", "nullif", "percent_rank", "pi",
    "pow", "power", "printf", "quote", "radians", "random", "randomblob", "rank", "replace",
    "round", "row_number", "rtrim", "sign", "sin", "sinh", "soundex", "sqlite_drop_column",
    "sqlite_rename_column", "sqlite_rename_quotefix", "sqlite_rename_table", "sqlite_rename_test",
    "sqlite_source_id", "sqlite_version", "sqrt", "strftime", "substr", "substring", "sum", "tan",
    "tanh", "time", "total", "total_changes", "trim", "trunc", "typeof", "unicode", "unixepoch",
    "unlikely", "upper", "zeroblob",
});
// clang-format on
static_assert(std::ranges::is_sorted(kFunctions), "looked up by binary search");

bool allowed_function(const char* name) {
  if (name == nullptr) return false;
  std::string lower(name);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return std::ranges::binary_search(kFunctions, std::string_view(lower));
}

int refuse(std::string why) {
  refused_because = "not authorized: " + std::move(why);
  return SQLITE_DENY;
}

// The page's statements reach its own database file and no other: attaching one (VACUUM INTO
// attaches its target too) or pointing SQLite's temporary files elsewhere would read or write
// any file the process may. Plain VACUUM attaches an unnamed temporary database, which stays.
// The settings made at open stay made: the pragmas that would undo them are refused. No virtual
// table module is used by the program; each one is code the page could reach with crafted data.
int authorize(void*, int action, const char* first, const char* second, const char*, const char*) {
  switch (action) {
    case SQLITE_ATTACH:
      if (first == nullptr || *first == '\0') return SQLITE_OK;
      return refuse("ATTACH and VACUUM INTO are refused");
    case SQLITE_DETACH: return refuse("DETACH is refused");
    case SQLITE_PRAGMA:
      if (same_name(first, "temp_store_directory") || same_name(first, "data_store_directory")) {
        return refuse(std::string("PRAGMA ") + first + " is refused");
      }
      if (second != nullptr &&
          (same_name(first, "trusted_schema") || same_name(first, "writable_schema"))) {
        return refuse(std::string("PRAGMA ") + first + " is refused");
      }
      return SQLITE_OK;
    case SQLITE_FUNCTION:
      // The function's name comes second; the first is always null.
      if (allowed_function(second)) return SQLITE_OK;
      return refuse(std::string("function ") + (second != nullptr ? second : "") + " is refused");
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
      return refuse(std::string("virtual table module ") + (second != nullptr ? second : "") +
                    " is refused");
    default: return SQLITE_OK;
  }
}

}  // namespace

namespace {

// Whether this SQLite runs the program's own schema with an untrusted schema: its CHECK
// constraints and triggers call the JSON functions, which SQLite marks innocuous only from
// later versions on (3.40 refuses them there as "unsafe use of json_valid()").
bool schema_runs_untrusted() {
  static const bool runs = [] {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close(raw);
      return false;
    }
    SqliteDatabase probe(raw);
    int now = -1;
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &now);
    return now == 0 && sqlite3_exec(raw,
                                    "CREATE TABLE t(a CHECK (json_valid(a) AND "
                                    "json_type(json_extract(json_remove(a, '$.x'), '$')) "
                                    "IS NOT NULL));"
                                    "INSERT INTO t VALUES ('{}')",
                                    nullptr, nullptr, nullptr) == SQLITE_OK;
  }();
  return runs;
}

void refuse_call(sqlite3_context* context, int, sqlite3_value**) {
  const auto* name = static_cast<const std::string*>(sqlite3_user_data(context));
  sqlite3_result_error(context, ("not authorized: function " + *name + " is refused").c_str(), -1);
}

// Every function the connection has that is not on the list is replaced by one that refuses:
// the authorizer sees the page's statements and its triggers and views, but not a CHECK
// constraint or a column default of a crafted file, which a trusted schema would run.
int replace_unlisted_functions(sqlite3* db) {
  std::vector<std::pair<std::string, int>> unlisted;
  {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT DISTINCT name, narg FROM pragma_function_list", -1,
                                &raw, nullptr);
    SqliteStatement list(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(list.get())) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0));
      if (name != nullptr && !allowed_function(name)) {
        unlisted.emplace_back(name, sqlite3_column_int(list.get(), 1));
      }
    }
    if (rc != SQLITE_DONE) return rc;
  }
  if (unlisted.empty()) return SQLITE_ERROR;  // no list to go by: the connection is not used
  for (const auto& [name, arguments] : unlisted) {
    const int rc = sqlite3_create_function_v2(
        db, name.c_str(), arguments, SQLITE_UTF8, new std::string(name), refuse_call, nullptr,
        nullptr, [](void* text) { delete static_cast<std::string*>(text); });
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

}  // namespace

int guard_for_untrusted_sql(sqlite3* db) {
  const int trusted_schema = schema_runs_untrusted() ? 0 : 1;
  const std::array<std::pair<int, int>, 4> settings{{
      {SQLITE_DBCONFIG_DEFENSIVE, 1},
      {SQLITE_DBCONFIG_TRUSTED_SCHEMA, trusted_schema},
      {SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0},
      {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
  }};
  for (const auto& [option, value] : settings) {
    int now = -1;
    const int rc = sqlite3_db_config(db, option, value, &now);
    if (rc != SQLITE_OK) return rc;
    if (now != value) return SQLITE_ERROR;  // a library that ignores the setting is not used
  }
  // Virtual tables the page never uses are not there at all, so a table of a crafted file
  // (a full-text index with forged segments, say) cannot run their code either.
  const char* kept_modules[] = {"json_each", "json_tree", nullptr};
  if (const int rc = sqlite3_drop_modules(db, kept_modules); rc != SQLITE_OK) return rc;
  if (const int rc = replace_unlisted_functions(db); rc != SQLITE_OK) return rc;
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kUntrustedValueBytes);
  sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, kUntrustedStatementBytes);
  return sqlite3_set_authorizer(db, authorize, nullptr);
}

std::string take_refusal() { return std::exchange(refused_because, {}); }

std::string refusal_or(int code, std::string message) {
  auto why = take_refusal();
  // SQLite words a refused function in its own way ("not authorized to use function: …"),
  // with a plain error code.
  if (!why.empty() && (code == SQLITE_AUTH || message.starts_with("not authorized"))) return why;
  return message;
}

}  // namespace shell
