// The platform-neutral core of an application: its context, folders, launch data and plugins,
// assembled by a Builder. The GTK front (shell/gtk/) opens the window and runs the loop on it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/command.h"
#include "shell/context.h"
#include "shell/events.h"
#include "shell/file_scope.h"
#include "shell/router.h"
#include "shell/user_folders.h"

namespace shell {

class Application;

// How the process was started.
struct LaunchInfo {
  std::vector<std::string> args;  // without the program name
  std::string cwd;
  std::string program_path;  // absolute path of the running program file
  bool automation = false;   // driven by a WebDriver session (end-to-end tests)
};

// A plugin asks the process to end quietly, before any window exists.
struct ExitProcess {
  int status = 0;
};

using PluginInitResult = std::variant<std::monostate, ExitProcess, std::string>;

class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::string_view name() const = 0;
  // Runs while the application is built, in the order the plugins were added.
  virtual PluginInitResult initialize(Application&) { return std::monostate{}; }
};

// Runs once when the event loop is ready and the window exists; an error text stops the program.
using SetupHook = std::function<std::optional<std::string>(Application&)>;

class Application {
 public:
  Application(ApplicationContext context, LaunchInfo launch, SetupHook setup);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  const ApplicationContext& context() const { return context_; }
  const LaunchInfo& launch() const { return launch_; }
  const UserFolders& folders() const { return folders_; }
  // Keys the single-instance lock; automation sessions run apart from the user's instance.
  std::string instance_key() const;

  CommandRouter& router() { return router_; }
  FileScope& file_scope() { return file_scope_; }
  const FileScope& file_scope() const { return file_scope_; }
  EventHub& events() { return events_; }

  // The front reports every new page load of the main window; listeners of the old page go.
  void page_loaded() {
    ++page_loads_;
    events_.forget_listeners();
  }
  int page_loads() const { return page_loads_; }

  // Main thread: a call from the page, answered through `responder` exactly once.
  void handle_call(const Call& call, Responder responder) const { router_.route(call, responder); }

  template <typename T>
  T* plugin() const {
    for (const auto& plugin : plugins_) {
      if (auto* typed = dynamic_cast<T*>(plugin.get())) return typed;
    }
    return nullptr;
  }

  // Runs `task` on the thread of the default main loop; callable from any thread.
  static void post_to_main(std::function<void()> task);

  std::optional<std::string> run_setup_hook();

 private:
  friend class Builder;
  ApplicationContext context_;
  LaunchInfo launch_;
  UserFolders folders_;
  SetupHook setup_;
  CommandRouter router_;
  FileScope file_scope_;
  EventHub events_;
  int page_loads_ = 0;
  std::vector<std::unique_ptr<Plugin>> plugins_;
};

// Entries the program keeps in the file scope for as long as they serve (say, the storage folder
// in force), asked at every check (FileScope::follow).
using ScopeFollows = std::function<std::vector<FileScope::Entry>(const Application&)>;

using BuildResult = std::variant<std::unique_ptr<Application>, ExitProcess, std::string>;

class Builder {
 public:
  Builder& plugin(std::unique_ptr<Plugin> plugin);
  Builder& setup(SetupHook hook);
  Builder& command_handler(CommandHandler handler);
  Builder& follow_scope(ScopeFollows hook);
  // Adds the plugins to the application and initializes them in order; the first plugin that
  // fails or asks the process to end stops the build.
  BuildResult build(ApplicationContext context, LaunchInfo launch);

 private:
  std::vector<std::unique_ptr<Plugin>> plugins_;
  SetupHook setup_;
  CommandHandler command_handler_;
  ScopeFollows scope_follows_;
};

}  // namespace shell
