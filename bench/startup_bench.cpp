// Time from process start to the first paint: the real page against a bare one-line page,
// alternating runs in one session, each variant with its own warm HOME. Prints both medians and
// their ratio. Needs a display (make bench provides one).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
                                    {"XDG_CACHE_HOME", ".cache"}, {"XDG_RUNTIME_DIR", "run"}}) {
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

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const fs::path probe = fs::canonical("/proc/self/exe").parent_path() / "startup_probe";
  const fs::path base = fs::temp_directory_path() / ("korvan-startup-bench-" + std::to_string(getpid()));
  const struct {
    const char* name;
    fs::path home;
  } variants[] = {{"real", base / "real"}, {"bare", base / "bare"}};
  for (const auto& variant : variants) {
    fs::create_directories(variant.home / "run");
    fs::permissions(variant.home / "run", fs::perms::owner_all);
    time_start(probe, variant.name, variant.home);  // warm-up: first start, caches filled
  }

  std::vector<double> real, bare;
  for (int i = 0; i < runs; ++i) {
    for (auto* times : {&real, &bare}) {
      const auto& variant = variants[times == &real ? 0 : 1];
      const double ms = time_start(probe, variant.name, variant.home);
      if (ms < 0) {
        std::fprintf(stderr, "the %s page never reported its first paint\n", variant.name);
        return 1;
      }
      times->push_back(ms);
    }
  }
  fs::remove_all(base);
  const double real_ms = median(real), bare_ms = median(bare);
  std::printf("start-up to first paint, median of %d runs\n", runs);
  std::printf("  real page: %8.1f ms\n  bare page: %8.1f ms\n  ratio:     %8.2f (goal <= 1.3)\n",
              real_ms, bare_ms, real_ms / bare_ms);
  return 0;
}
