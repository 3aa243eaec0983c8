// Time from process start to the learner's first usable screen: the onboarding of a first start,
// and the dashboard with its figures for a returning user whose collection holds 100,000 cards
// and 1,000,000 reviews; against a bare one-line page started the same way, alternating runs in
// one session. Prints both medians and their ratio, the first paint of the mounted page (its
// spinner) as a second figure, and the memory of the program and its WebKit processes together
// once a first start has painted. Needs a display (make bench provides one).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "schema.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A started probe: its process and the read end of its output.
struct Probe {
  pid_t pid = -1;
  int output = -1;
};

Probe start_probe(const fs::path& probe, const char* variant, const fs::path& home,
                  bool hold = false) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    close(pipe_fds[0]);
    setenv("HOME", home.c_str(), 1);
    for (const auto& [name, sub] : {std::pair{"XDG_CONFIG_HOME", ".config"},
                                    {"XDG_DATA_HOME", ".local/share"},
                                    {"XDG_CACHE_HOME", ".cache"},
                                    {"XDG_RUNTIME_DIR", "run"}}) {
      setenv(name, (home / sub).c_str(), 1);
    }
    setenv("NO_AT_BRIDGE", "1", 1);
    execl(probe.c_str(), probe.c_str(), variant, hold ? "hold" : nullptr, nullptr);
    _exit(127);
  }
  close(pipe_fds[1]);
  return {child, pipe_fds[0]};
}

// Reads the probe's output until the line `word`; false if it ends without one.
bool wait_for_line(const Probe& probe, std::string_view word, std::string& output) {
  char buffer[256];
  ssize_t got;
  while (output.find(std::string(word) + "\n") == std::string::npos) {
    if ((got = read(probe.output, buffer, sizeof buffer)) <= 0) return false;
    output.append(buffer, static_cast<size_t>(got));
  }
  return true;
}

bool wait_for_paint(const Probe& probe) {
  std::string output;
  return wait_for_line(probe, "painted", output);
}

void finish(const Probe& probe) {
  close(probe.output);
  int status = 0;
  waitpid(probe.pid, &status, 0);
}

struct StartTimes {
  double painted_ms;  // the first paint of the mounted page
  double screen_ms;   // its first usable screen (the onboarding or the dashboard) painted
};

// Milliseconds from fork to the probe's "painted" and "screen" lines; nullopt on failure.
std::optional<StartTimes> time_start(const fs::path& probe, const char* variant,
                                     const fs::path& home) {
  const auto start = Clock::now();
  const auto since_start = [&start] {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  const Probe started = start_probe(probe, variant, home);
  if (started.pid < 0) return std::nullopt;
  std::string output;
  std::optional<StartTimes> times;
  if (wait_for_line(started, "painted", output)) {
    const double painted = since_start();
    if (wait_for_line(started, "screen", output)) times = StartTimes{painted, since_start()};
  }
  finish(started);
  return times;
}

// The process and every process it started (WebKit's network and web processes).
std::vector<pid_t> process_tree(pid_t root) {
  std::map<pid_t, pid_t> parents;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...: comm may hold spaces, so read after its closing parenthesis.
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    std::string state;
    pid_t parent = 0;
    rest >> state >> parent;
    parents[std::stoi(name)] = parent;
  }
  std::vector<pid_t> tree{root};
  for (size_t i = 0; i < tree.size(); ++i) {
    for (const auto& [pid, parent] : parents) {
      if (parent == tree[i]) tree.push_back(pid);
    }
  }
  return tree;
}

// Proportional set size of one process in MB (shared pages split among their users); and its
// name. Zero if it has ended.
std::pair<std::string, double> proportional_size(pid_t pid) {
  const fs::path dir = fs::path("/proc") / std::to_string(pid);
  std::string name;
  std::getline(std::ifstream(dir / "comm"), name);
  std::ifstream rollup(dir / "smaps_rollup");
  std::string line;
  while (std::getline(rollup, line)) {
    if (line.starts_with("Pss:")) return {name, std::stod(line.substr(4)) / 1024};
  }
  return {name, 0};
}

struct Footprint {
  std::vector<std::pair<std::string, double>> processes;
  double total_mb = 0;
};

// The whole program's memory right after the first paint of a first start.
std::optional<Footprint> measure_memory(const fs::path& probe, const fs::path& home) {
  const Probe started = start_probe(probe, "real", home, true);
  if (started.pid < 0) return std::nullopt;
  std::optional<Footprint> footprint;
  if (wait_for_paint(started)) {
    footprint.emplace();
    for (const pid_t pid : process_tree(started.pid)) {
      auto [name, mb] = proportional_size(pid);
      if (mb <= 0) continue;
      if (pid == started.pid) name = "program";
      footprint->total_mb += mb;
      footprint->processes.emplace_back(std::move(name), mb);
    }
  }
  kill(started.pid, SIGTERM);
  finish(started);
  return footprint;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

fs::path make_home(const fs::path& path) {
  fs::remove_all(path);
  // The folders a desktop session has, so nothing in the program complains of their absence.
  for (const char* sub : {".config", ".local/share", ".cache"}) fs::create_directories(path / sub);
  fs::create_directories(path / "run");
  fs::permissions(path / "run", fs::perms::owner_all);
  return path;
}

// The collection of a returning learner in the program's default storage under `home`: the
// onboarding done, 40 decks, 100,000 cards (a tenth never scheduled, the rest due from five days
// ago to eighteen days ahead) and 1,000,000 reviews on every day of the last two years.
constexpr int kDecks = 40;
constexpr int kCards = 100'000;
constexpr int kReviews = 1'000'000;
constexpr const char* kCardState =
    R"('{"due":"2026-12-20T10:00:00.000Z","stability":12.3,"difficulty":5.4,"elapsed_days":3,)"
    R"("scheduled_days":12,"learning_steps":0,"reps":7,"lapses":1,"state":2,)"
    R"("last_review":"2026-12-08T10:00:00.000Z"}')";
constexpr const char* kReviewLog =
    R"('{"rating":3,"state":2,"due":"2026-12-20T10:00:00.000Z","stability":12.3,)"
    R"("difficulty":5.4,"elapsed_days":3,"last_elapsed_days":2,"scheduled_days":12,)"
    R"("learning_steps":0,"review":"2026-12-08T10:00:00.000Z"}')";

// bench/large_collection.sql with the values above in place of its names.
std::string collection_sql() {
  std::ifstream file(KORVAN_COLLECTION_SQL, std::ios::binary);
  std::string sql((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (sql.empty()) throw std::runtime_error("cannot read " KORVAN_COLLECTION_SQL);
  const std::pair<std::string, std::string> values[] = {{"{decks}", std::to_string(kDecks)},
                                                        {"{cards}", std::to_string(kCards)},
                                                        {"{reviews}", std::to_string(kReviews)},
                                                        {"{card_state}", kCardState},
                                                        {"{review_log}", kReviewLog}};
  for (const auto& [name, value] : values) {
    for (size_t at = sql.find(name); at != std::string::npos; at = sql.find(name, at)) {
      sql.replace(at, name.size(), value);
      at += value.size();
    }
  }
  return sql;
}

// The indexes and triggers of cards and reviews go while the rows go in (kept during a million
// inserts in random order, they take many minutes); the schema steps, run once more as every
// start of the program runs them, make them again and fill what they derive from the reviews.
void fill_collection(const fs::path& home) {
  const fs::path file = home / ".config" / "app.korvan.dedod" / "korvan-learn.db";
  fs::create_directories(file.parent_path());
  bench::create_schema(file);
  {
    bench::Db db = bench::open(file);
    std::string drops;
    auto objects = bench::prepare(db.get(),
                                  "SELECT type, name FROM sqlite_master WHERE tbl_name IN "
                                  "('cards', 'reviews') AND type IN ('index', 'trigger') AND "
                                  "sql IS NOT NULL");
    while (sqlite3_step(objects.get()) == SQLITE_ROW) {
      const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(objects.get(), 0));
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(objects.get(), 1));
      drops += std::string("DROP ") + (std::string_view(type) == "index" ? "INDEX " : "TRIGGER ") +
               name + ";\n";
    }
    bench::exec(db.get(), "BEGIN;\n" + drops + collection_sql() +
                              "UPDATE app_settings SET onboarding_completed = 1 WHERE id = 1;\n"
                              "COMMIT;");
  }
  bench::create_schema(file);
}

struct Medians {
  double real_screen_ms;   // the real page's first usable screen
  double real_painted_ms;  // its first paint (the spinner)
  double bare_ms;          // the bare page's first paint
};

// Alternates the two pages. A first start gets a new HOME every run; a returning start reuses
// one HOME per page, after a warm-up start, the real page's holding the large collection.
std::optional<Medians> measure(const fs::path& probe, const fs::path& base, int runs,
                               bool returning) {
  const char* names[] = {"real", "bare"};
  std::vector<double> screen[2];
  std::vector<double> real_painted;
  for (int page = 0; page < 2 && returning; ++page) {
    const fs::path home = make_home(base / names[page]);
    if (page == 0) fill_collection(home);
    time_start(probe, names[page], home);
  }
  for (int i = 0; i < runs; ++i) {
    for (int page = 0; page < 2; ++page) {
      const fs::path home =
          returning ? base / names[page] : make_home(base / (std::string(names[page]) + "-fresh"));
      const auto started = time_start(probe, names[page], home);
      if (!started) {
        std::fprintf(stderr, "the %s page never reported its first paint and screen\n",
                     names[page]);
        return std::nullopt;
      }
      screen[page].push_back(started->screen_ms);
      if (page == 0) real_painted.push_back(started->painted_ms);
    }
  }
  return Medians{median(screen[0]), median(real_painted), median(screen[1])};
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const fs::path probe = fs::canonical("/proc/self/exe").parent_path() / "startup_probe";
  const fs::path base =
      fs::temp_directory_path() / ("korvan-startup-bench-" + std::to_string(getpid()));
  const auto first = measure(probe, base, runs, false);
  if (!first) return 1;
  const auto again = measure(probe, base, runs, true);
  if (!again) return 1;
  const auto memory = measure_memory(probe, make_home(base / "memory"));
  fs::remove_all(base);
  if (!memory) {
    std::fprintf(stderr, "the real page never reported its first paint\n");
    return 1;
  }

  std::printf(
      "start-up to the first usable screen painted (two frames after its content is in place) "
      "against the bare page's first paint, median of %d runs each\n",
      runs);
  std::printf(
      "  first start, onboarding:      real %7.1f ms, bare %7.1f ms, ratio %.2f (goal <= 1.3)\n",
      first->real_screen_ms, first->bare_ms, first->real_screen_ms / first->bare_ms);
  std::printf(
      "  returning, dashboard figures: real %7.1f ms, bare %7.1f ms, ratio %.2f (goal <= 1.5; "
      "%d cards, %d reviews)\n",
      again->real_screen_ms, again->bare_ms, again->real_screen_ms / again->bare_ms, kCards,
      kReviews);
  // A returning user sees the animated splash from the first frame until the root mounts.
  std::printf(
      "first paint of the mounted page (its spinner): first start %.1f ms (ratio %.2f), "
      "returning %.1f ms (ratio %.2f)\n",
      first->real_painted_ms, first->real_painted_ms / first->bare_ms, again->real_painted_ms,
      again->real_painted_ms / again->bare_ms);
  std::printf("memory after the first paint of a first start (proportional set size)\n");
  for (const auto& [name, mb] : memory->processes)
    std::printf("  %-16s %6.1f MB\n", name.c_str(), mb);
  std::printf("  together         %6.1f MB (goal <= 300)\n", memory->total_mb);
  return 0;
}
