// Gives memory back once the program has been quiet a while.
#pragma once

#include <glib.h>

#include <chrono>
#include <functional>

namespace shell {

// Returns the free pages of every malloc arena to the system. Commands run on a pool of worker
// threads, each with its own malloc arena, and what a command frees stays in its arena for the
// next one: after a busy spell the program kept megabytes of free heap per thread.
void release_free_heap();

// `poke` after each piece of work; `release` runs once, on the main context, when `quiet` has
// passed without another poke. A pending run is dropped with the object.
class IdleRelease {
 public:
  IdleRelease(std::chrono::milliseconds quiet, std::function<void()> release);
  ~IdleRelease();
  IdleRelease(const IdleRelease&) = delete;
  IdleRelease& operator=(const IdleRelease&) = delete;

  void poke();  // main thread only

 private:
  static gboolean fire(gpointer self);

  std::chrono::milliseconds quiet_;
  std::function<void()> release_;
  guint source_ = 0;
};

}  // namespace shell
