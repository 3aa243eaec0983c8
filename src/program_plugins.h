// The plugins the program's page can call, in the order the shell initialises them.
#pragma once

#include <memory>
#include <vector>

#include "shell/application.h"

namespace korvan {

std::vector<std::unique_ptr<shell::Plugin>> program_plugins();

}  // namespace korvan
