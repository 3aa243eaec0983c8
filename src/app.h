// The program's entry: assembles the shell with its plugins and runs the window.
#pragma once

#include "result.h"
#include "shell/application.h"
#include "shell/gtk/run.h"

namespace korvan {

// Registers the deep-link scheme with the desktop.
Result<void> setup_app(shell::Application& app);

// Builds and runs the application; does not return while the window is open. Every failure
// ends the process (status 101; a second instance ends with 0).
void run();

// `run` with another context or hooks into the window (benchmarks).
using ContextFactory = shell::ApplicationContext (*)();
void run_application(ContextFactory build_context, const shell::gtk::RunHooks& hooks);

}  // namespace korvan
