#include <cstdlib>

#include "app.h"

int main() {
  // Settings for the JavaScript engine of WebKit's web process, which inherits the environment
  // (a value set before the start, a developer's own, stays):
  // - The page's scripts are short bursts of UI work that the baseline JIT serves well; the
  //   optimizing tiers gain them little, and the code they keep grows the process by tens of
  //   megabytes over a study session.
  // - The idle-time full collection gives up when much of the heap looks paged out, and the
  //   engine takes the pages its allocator has handed back for paged-out ones; it then never
  //   runs, and garbage of earlier screens and cards stays until the heap has grown a lot.
  setenv("JSC_useDFGJIT", "0", 0);
  setenv("JSC_customFullGCCallbackBailThreshold", "1", 0);
  korvan::run();
  return 0;
}
