// A step of a benchmark run in a process of its own, so that its peak memory is its own: this
// program again, started with other arguments, or a shell command. The step prints the seconds
// it took as the first thing on its output (a command is timed from outside).
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

struct Measured {
  double seconds = 0;
  long peak_kib = 0;  // the most resident memory the process ever had
};

namespace detail {

inline std::string run_child(const std::vector<std::string>& argv, long& peak_kib) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::dup2(pipe_fds[1], 1);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  ::close(pipe_fds[0]);
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(argv.back() + " failed: " + out);
  }
  peak_kib = usage.ru_maxrss;
  return out;
}

}  // namespace detail

// This program with `args`; it prints its own time.
inline Measured run_self(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"/proc/self/exe"};
  argv.insert(argv.end(), args.begin(), args.end());
  Measured measured;
  const std::string out = detail::run_child(argv, measured.peak_kib);
  measured.seconds = std::stod(out);
  return measured;
}

// `command` in /bin/sh, which it should `exec` into so that the peak is the command's own.
inline Measured run_command(const std::string& command) {
  Measured measured;
  const auto start = std::chrono::steady_clock::now();
  detail::run_child({"/bin/sh", "-c", command}, measured.peak_kib);
  measured.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return measured;
}

inline double mib(long kib) { return static_cast<double>(kib) / 1024.0; }

}  // namespace bench
