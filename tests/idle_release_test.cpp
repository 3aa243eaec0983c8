#include "shell/idle_release.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Runs the default main context until `done` or a generous deadline.
template <typename Done>
void run_main_context_until(Done done, std::chrono::seconds limit = 30s) {
  const auto deadline = Clock::now() + limit;
  while (!done() && Clock::now() < deadline) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
}

TEST(IdleRelease, RunsOnceAfterTheLastPokeOfABurst) {
  int trims = 0;
  Clock::time_point trimmed_at;
  shell::IdleRelease trim(100ms, [&] {
    ++trims;
    trimmed_at = Clock::now();
  });
  Clock::time_point last_poke;
  for (int i = 0; i < 5; ++i) {
    trim.poke();
    last_poke = Clock::now();
    run_main_context_until([] { return false; }, std::chrono::seconds(0));
  }
  run_main_context_until([&] { return trims > 0; });
  ASSERT_EQ(trims, 1);
  // A load can only delay the timer, never bring it forward.
  EXPECT_GE(trimmed_at - last_poke, 100ms);

  // A later burst runs it again.
  trim.poke();
  run_main_context_until([&] { return trims > 1; });
  EXPECT_EQ(trims, 2);
}

TEST(IdleRelease, APendingRunEndsWithItsOwner) {
  int trims = 0;
  {
    shell::IdleRelease trim(10ms, [&] { ++trims; });
    trim.poke();
  }
  const auto until = Clock::now() + 200ms;
  run_main_context_until([&] { return Clock::now() >= until; });
  EXPECT_EQ(trims, 0);
}

}  // namespace
