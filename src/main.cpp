#include <cstdlib>

#include "app.h"

int main() {
  // WebKit's web process inherits the environment (a value set before the start stays). Its
  // JavaScript engine's idle-time full collection gives up when much of the heap looks paged
  // out, and it takes the pages its allocator has handed back for paged-out ones: the
  // collection then never ran, and the garbage of earlier screens and cards stayed until the
  // heap had grown several times over.
  setenv("JSC_customFullGCCallbackBailThreshold", "1", 0);
  korvan::run();
  return 0;
}
