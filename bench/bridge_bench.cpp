// The bridge's cost: the median round trip of a small call from the page, and a select of
// 10,000 rows through the bridge against the same query run in C++ directly, in one run.
// Needs a display (make bench provides one).
#include <gtk/gtk.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app.h"
#include "context/application_context.h"

// Starts the real application on a throwaway home folder, injects a timing script into its page
// and compares the results with SQLite called directly. The script creates and fills the table,
// times its calls and posts one line of text, or an error. That message is stored in a string
// owned by main and ends the GTK loop, which lets main go on. Only then does main parse the times
// and run the same query on the database file the page left behind, so the two measurements never
// overlap.
std::span<const shell::EmbeddedAsset> korvan_bare_assets();

namespace {

namespace fs = std::filesystem;

// Put into the page script in place of ROWS, and checked against the row count on both sides.
constexpr int kRows = 10'000;

// Runs in the page once it has loaded; posts "<invoke medians…>|<select times…>".
constexpr const char* kMeasure = R"js(
(async () => {
  const shell = window.korvanShell;
  const post = (text) => window.webkit.messageHandlers.benchDone.postMessage(text);
  try {
    // Timers are coarse in the page: time batches of ten calls and take the median batch.
    const batches = [];
    for (let b = 0; b < 40; b++) {
      const start = performance.now();
      for (let i = 0; i < 10; i++) await shell.invoke('plugin:event|emit', { event: 'bench' });
      batches.push((performance.now() - start) / 10);
    }
    // The page may open only the storage location's database file.
    const db = 'sqlite:korvan-learn.db';
    await shell.invoke('plugin:sql|load', { db });
    await shell.invoke('plugin:sql|execute', { db, query:
      'CREATE TABLE cards (id TEXT PRIMARY KEY, front TEXT, back TEXT, due TEXT, stability REAL, reps INTEGER)' });
    await shell.invoke('plugin:sql|execute', { db, query:
      `INSERT INTO cards WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${ROWS})
       SELECT printf('card-%08d', i), 'What is the front of card ' || i || '?', 'The back of card ' || i,
              '2026-12-17T10:00:00.000Z', i * 0.37, i % 13 FROM n` });
    const selects = [];
    for (let i = 0; i < 9; i++) {
      const start = performance.now();
      const rows = await shell.invoke('plugin:sql|select', { db, query: 'SELECT * FROM cards', values: [] });
      if (rows.length !== ROWS) throw new Error('rows: ' + rows.length);
      selects.push(performance.now() - start);
    }
    post(batches.join(',') + '|' + selects.join(','));
  } catch (error) {
    post('error|' + String(error));
  }
})();
)js";

// Runs for a result and for an error alike, so the loop ends either way. The last argument is the
// address of main's string, given when the signal was connected.
void on_done(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer result) {
  // The returned text belongs to the caller: it is copied into the string before g_free.
  char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(message));
  *static_cast<std::string*>(result) = text;
  g_free(text);
  gtk_main_quit();
}

// Splits at commas, so "1.5,2" gives 1.5 and 2. An item that is no number makes std::stod throw.
std::vector<double> numbers(const std::string& list) {
  std::vector<double> values;
  std::stringstream stream(list);
  for (std::string item; std::getline(stream, item, ',');) values.push_back(std::stod(item));
  return values;
}

// Takes a copy, so sorting leaves the caller's list alone. The list must not be empty. The page's
// 40 batches give the mean of the 20th and 21st values, the nine selects the fifth.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The same query, stepped and read column by column in C++.
std::vector<double> select_directly(const fs::path& database) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::vector<double> times;
  // Nine runs, as many as the page makes, so both medians rest on equally many samples.
  for (int run = 0; run < 9; ++run) {
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt* statement = nullptr;
    // Preparing and finalizing lie inside the timed span, so each run pays for the whole query and
    // not just the stepping.
    sqlite3_prepare_v2(db, "SELECT * FROM cards", -1, &statement, nullptr);
    size_t bytes = 0;
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        if (sqlite3_column_type(statement, column) == SQLITE_TEXT) {
          // SQLite's text pointer holds only until the next step, so a reader that keeps the value
          // must copy it; the string makes that copy part of the cost.
          bytes +=
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)))
                  .size();
        } else {
          // Takes the REAL and the INTEGER column alike; the sum gives the values read a use in
          // the check below.
          bytes += static_cast<size_t>(sqlite3_column_double(statement, column));
        }
      }
      ++rows;
    }
    sqlite3_finalize(statement);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    // Comes after the time is taken, so it costs the measurement nothing. A mismatch is only
    // reported; its time stays in the list.
    if (rows != kRows || bytes == 0) std::fprintf(stderr, "unexpected rows: %d\n", rows);
  }
  sqlite3_close(db);
  return times;
}

}  // namespace

int main() {
  // The process id keeps runs at the same time in separate folders.
  const fs::path home =
      fs::temp_directory_path() / ("korvan-bridge-bench-" + std::to_string(getpid()));
  fs::create_directories(home / "run");
  // The XDG rules want the runtime folder open to its owner alone.
  fs::permissions(home / "run", fs::perms::owner_all);
  // Set before any GTK or GLib call, because GLib remembers these folders after first use. They
  // keep the benchmark out of the user's own collection.
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
  // Keeps GTK from connecting to the accessibility bus.
  setenv("NO_AT_BRIDGE", "1", 1);

  std::string result;  // written by the page's message, read after the loop ends
  shell::gtk::RunHooks hooks;
  // Holds a reference to result, which therefore has to outlive run_application.
  hooks.on_web_view_created = [&result](WebKitWebView* view) {
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
    // Connected before the handler is registered, so no message can arrive unheard. The name after
    // the colons must equal the registered one and the one the script posts to.
    g_signal_connect(content, "script-message-received::benchDone", G_CALLBACK(on_done), &result);
    webkit_user_content_manager_register_script_message_handler(content, "benchDone");
    std::string script = kMeasure;
    // The search goes on from the last replacement. The digits contain no ROWS, so it ends, and
    // the lower-case rows in the script are left alone.
    for (auto at = script.find("ROWS"); at != std::string::npos; at = script.find("ROWS", at)) {
      script.replace(at, 4, std::to_string(kRows));
    }
    WebKitUserScript* user_script =
        webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, user_script);
    // The content manager holds its own reference, so this one can go.
    webkit_user_script_unref(user_script);
  };
  // Blocks until on_done quits the loop.
  korvan::run_application([] { return korvan::make_application_context(korvan_bare_assets()); },
                          hooks);

  const auto separator = result.find('|');
  // An empty result has no separator, but an error message does have one, so its prefix needs a
  // test of its own.
  if (separator == std::string::npos || result.starts_with("error|")) {
    std::fprintf(stderr, "the page's measurement failed: %s\n", result.c_str());
    fs::remove_all(home);
    return 1;
  }
  const double invoke_ms = median(numbers(result.substr(0, separator)));
  const double bridge_ms = median(numbers(result.substr(separator + 1)));
  // The file the page opened as sqlite:korvan-learn.db, under the XDG_CONFIG_HOME set above. It
  // must be read before the folder is removed.
  const double direct_ms =
      median(select_directly(home / ".config/app.korvan.dedod/korvan-learn.db"));
  fs::remove_all(home);

  std::printf("bridge, medians\n");
  std::printf("  invoke round trip:      %8.3f ms (goal < 1 ms)\n", invoke_ms);
  std::printf("  select %d rows, bridge: %8.2f ms\n", kRows, bridge_ms);
  std::printf("  select %d rows, C++:    %8.2f ms\n", kRows, direct_ms);
  std::printf("  ratio:                  %8.2f (goal <= 3)\n", bridge_ms / direct_ms);
  return 0;
}
