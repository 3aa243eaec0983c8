#include <cstdlib>

#include "app.h"

int main() {
  // The page's scripts are short bursts of UI work that the baseline JIT serves well; the
  // optimizing tiers gain them little, and the code they keep grows the web process by tens of
  // megabytes over a study session. WebKit's processes inherit the environment; a value set
  // before the start (a developer's own) stays.
  setenv("JSC_useDFGJIT", "0", 0);
  korvan::run();
  return 0;
}
