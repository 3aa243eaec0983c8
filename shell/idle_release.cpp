/*
 * Restarts a one-shot GLib timeout on each poke and calls release_ when it expires; source_ is
 * nonzero only while a timeout is pending.
 */
#include "shell/idle_release.h"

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

IdleRelease::IdleRelease(std::chrono::milliseconds quiet, std::function<void()> release)
    : quiet_(quiet), release_(std::move(release)) {}

IdleRelease::~IdleRelease() {
  if (source_ != 0) g_source_remove(source_);
}

void IdleRelease::poke() {
  if (source_ != 0) g_source_remove(source_);
  source_ = g_timeout_add(static_cast<guint>(quiet_.count()), &IdleRelease::fire, this);
}

gboolean IdleRelease::fire(gpointer self) {
  auto* idle = static_cast<IdleRelease*>(self);
  // Reset first: release_ may poke again, and the new id must not be overwritten afterwards.
  idle->source_ = 0;
  idle->release_();
  return G_SOURCE_REMOVE;
}

}  // namespace shell
