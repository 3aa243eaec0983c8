#include "app.h"

int main() {
  korvan::run();
  return 0;
}
