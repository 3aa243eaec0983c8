/*
 * Each poke replaces the pending GLib timeout, so the callback waits for a full quiet interval;
 * source_ holds the pending timeout's id, or 0 for none.
 */
#include "shell/idle_heap_trim.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <utility>

namespace shell {

void release_free_heap() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

IdleHeapTrim::IdleHeapTrim(std::chrono::milliseconds quiet, std::function<void()> trim)
    : quiet_(quiet), trim_(std::move(trim)) {}

IdleHeapTrim::~IdleHeapTrim() {
  if (source_ != 0) g_source_remove(source_);
}

void IdleHeapTrim::poke() {
  if (source_ != 0) g_source_remove(source_);
  source_ = g_timeout_add(static_cast<guint>(quiet_.count()), &IdleHeapTrim::fire, this);
}

gboolean IdleHeapTrim::fire(gpointer self) {
  auto* trim = static_cast<IdleHeapTrim*>(self);
  // Cleared before the callback, so that a poke from inside it does not remove the running source.
  trim->source_ = 0;
  trim->trim_();
  return G_SOURCE_REMOVE;
}

}  // namespace shell
