#include <cstdlib>

#include "app.h"

int main() {
  // Settings for the JavaScript engine of WebKit's web process, which inherits the environment
  // (a value set before the start, a developer's own, stays):
  // - The page's scripts are short bursts of UI work that the baseline JIT serves well; the
  //   optimizing tiers gain them little, and the code they keep grows the process by tens of
  //   megabytes over a study session.
  // - Every collection is a full one. The page's heap holds about 10 MB that live; what a
  //   screen or a card leaves behind has mostly lived through a young-only collection, and the
  //   engine's full collections (by timer, or once the old objects have tripled) hardly ever
  //   came, so a study session piled up tens of megabytes of such garbage. A full collection
  //   of this heap pauses the page for a few milliseconds, now and then.
  setenv("JSC_useDFGJIT", "0", 0);
  setenv("JSC_useGenerationalGC", "0", 0);
  korvan::run();
  return 0;
}
