#include <cstdlib>

#include "app.h"

int main() {
  // WebKit's web process inherits the environment (a value set before the start stays). Its
  // JavaScript engine's idle-time full collection gives up when much of the heap looks paged
  // out, and it takes the pages its allocator has handed back for paged-out ones: the
  // collection then never ran, and the garbage of earlier screens and cards stayed until the
  // heap had grown several times over.
  setenv("JSC_customFullGCCallbackBailThreshold", "1", 0);
  // The page's scripts answer clicks and keys, in bursts too short to gain from the engine's
  // top compiler tier (no screen, key or rating measured slower without it); its compilations
  // of the study screen's hot paths kept tens of megabytes in the web process. The tiers
  // below it stay.
  setenv("JSC_useFTLJIT", "0", 0);
  korvan::run();
  return 0;
}
