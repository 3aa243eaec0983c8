// Time from process start to the first paint: the real page against a bare one-line page,
// alternating runs in one session. Prints both medians and their ratio, for a first start and
// for a returning user, when the real page's first screen is painted, and the memory of the program
// and its WebKit processes together once a first start has painted. Needs a display (make bench
// provides one).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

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
  double screen_ms;   // its first screen (the onboarding or the overview) painted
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

struct Medians {
  double real_ms;
  double bare_ms;
  double real_screen_ms;
};

// Alternates the two pages. A first start gets a new HOME every run; a returning start reuses
// one HOME per page, after a warm-up start.
std::optional<Medians> measure(const fs::path& probe, const fs::path& base, int runs,
                               bool returning) {
  const char* names[] = {"real", "bare"};
  std::vector<double> times[2];
  std::vector<double> real_screen;
  for (int page = 0; page < 2 && returning; ++page) {
    time_start(probe, names[page], make_home(base / names[page]));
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
      times[page].push_back(started->painted_ms);
      if (page == 0) real_screen.push_back(started->screen_ms);
    }
  }
  return Medians{median(times[0]), median(times[1]), median(real_screen)};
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

  std::printf("start-up to first paint of the mounted page, median of %d runs each\n", runs);
  std::printf("  first start: real %7.1f ms, bare %7.1f ms, ratio %.2f (goal <= 1.3)\n",
              first->real_ms, first->bare_ms, first->real_ms / first->bare_ms);
  // A returning user sees the animated splash from the first frame until the root mounts.
  std::printf(
      "  returning:   real %7.1f ms, bare %7.1f ms, ratio %.2f (goal <= 1.3, splash shown)\n",
      again->real_ms, again->bare_ms, again->real_ms / again->bare_ms);
  // Not a goal: shows that what the first paint leaves out does not come later for it.
  std::printf(
      "first screen (the onboarding, never completed here) painted: first start %.1f ms, "
      "returning %.1f ms\n",
      first->real_screen_ms, again->real_screen_ms);
  std::printf("memory after the first paint of a first start (proportional set size)\n");
  for (const auto& [name, mb] : memory->processes)
    std::printf("  %-16s %6.1f MB\n", name.c_str(), mb);
  std::printf("  together         %6.1f MB (goal <= 300)\n", memory->total_mb);
  return 0;
}
