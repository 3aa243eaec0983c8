// Runs a piece of work in a forked child and kills it at a chosen moment: how the kill tests
// stop a writer half-way, as a crash or a closed laptop would.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace korvan::testing {

// Runs `work` (returning true on success) in a child and kills it after `delay` unless it ended
// first. True when it ran to its end on its own and succeeded.
template <typename Work>
bool run_in_child_killed_after(Work&& work, std::chrono::microseconds delay) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(work() ? 0 : 1);
  const auto deadline = std::chrono::steady_clock::now() + delay;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace korvan::testing
