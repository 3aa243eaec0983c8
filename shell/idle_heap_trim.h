// Hands the C heap's free pages back to the system once the program has been quiet a while.
#pragma once

#include <glib.h>

#include <chrono>
#include <functional>

namespace shell {

// Returns the free pages of every malloc arena to the system.
void release_free_heap();

// Commands run on a pool of worker threads, each with its own malloc arena, and what a command
// frees stays in its arena for the next one: after a busy spell the program kept megabytes of
// free heap per thread. `poke` after each piece of work; `trim` runs once, on the main context,
// when `quiet` has passed without another poke. A pending run is dropped with the object.
class IdleHeapTrim {
 public:
  explicit IdleHeapTrim(std::chrono::milliseconds quiet,
                        std::function<void()> trim = release_free_heap);
  ~IdleHeapTrim();
  IdleHeapTrim(const IdleHeapTrim&) = delete;
  IdleHeapTrim& operator=(const IdleHeapTrim&) = delete;

  void poke();  // main thread only

 private:
  static gboolean fire(gpointer self);

  std::chrono::milliseconds quiet_;
  std::function<void()> trim_;
  guint source_ = 0;
};

}  // namespace shell
