// Time from process start to the first paint: the real page against a bare one-line page,
// alternating runs in one session. Prints both medians and their ratio, for a first start and
// for a returning user. Needs a display (make bench provides one).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Milliseconds from fork to the probe's "painted" line; negative on failure.
double time_start(const fs::path& probe, const char* variant, const fs::path& home) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return -1;
  const auto start = Clock::now();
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
    execl(probe.c_str(), probe.c_str(), variant, nullptr);
    _exit(127);
  }
  close(pipe_fds[1]);
  std::string output;
  char buffer[256];
  ssize_t got;
  double elapsed = -1;
  while ((got = read(pipe_fds[0], buffer, sizeof buffer)) > 0) {
    output.append(buffer, static_cast<size_t>(got));
    if (output.find("painted") != std::string::npos) {
      elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
  }
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return elapsed;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

fs::path make_home(const fs::path& path) {
  fs::remove_all(path);
  fs::create_directories(path / "run");
  fs::permissions(path / "run", fs::perms::owner_all);
  return path;
}

struct Medians {
  double real_ms;
  double bare_ms;
};

// Alternates the two pages. A first start gets a new HOME every run; a returning start reuses
// one HOME per page, after a warm-up start.
std::optional<Medians> measure(const fs::path& probe, const fs::path& base, int runs,
                               bool returning) {
  const char* names[] = {"real", "bare"};
  std::vector<double> times[2];
  for (int page = 0; page < 2 && returning; ++page) {
    time_start(probe, names[page], make_home(base / names[page]));
  }
  for (int i = 0; i < runs; ++i) {
    for (int page = 0; page < 2; ++page) {
      const fs::path home =
          returning ? base / names[page] : make_home(base / (std::string(names[page]) + "-fresh"));
      const double ms = time_start(probe, names[page], home);
      if (ms < 0) {
        std::fprintf(stderr, "the %s page never reported its first paint\n", names[page]);
        return std::nullopt;
      }
      times[page].push_back(ms);
    }
  }
  return Medians{median(times[0]), median(times[1])};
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
  fs::remove_all(base);
  if (!again) return 1;

  std::printf("start-up to first paint of the mounted page, median of %d runs each\n", runs);
  std::printf("  first start: real %7.1f ms, bare %7.1f ms, ratio %.2f (goal <= 1.3)\n",
              first->real_ms, first->bare_ms, first->real_ms / first->bare_ms);
  // A returning user sees the animated splash from the first frame until the root mounts.
  std::printf("  returning:   real %7.1f ms, bare %7.1f ms, ratio %.2f (splash shown)\n",
              again->real_ms, again->bare_ms, again->real_ms / again->bare_ms);
  return 0;
}
