#include "shell/application.h"

#include <glib.h>

#include "shell/plugins/event.h"

namespace shell {

Application::Application(ApplicationContext context, LaunchInfo launch, SetupHook setup)
    : context_(std::move(context)),
      launch_(std::move(launch)),
      folders_(resolve_user_folders(context_.identifier)),
      setup_(std::move(setup)),
      router_(context_),
      file_scope_(context_.file_scope, folders_) {}

Application::~Application() {
  // Plugins go in reverse order, so a later plugin never outlives one it may use.
  while (!plugins_.empty()) plugins_.pop_back();
}

std::string Application::instance_key() const {
  return launch_.automation ? context_.identifier + ".automation" : context_.identifier;
}

void Application::post_to_main(std::function<void()> task) {
  // Always queued, never run in place: the caller may be a worker while the main thread is
  // between iterations, or the main thread in the middle of something the task touches.
  auto boxed = std::make_unique<std::function<void()>>(std::move(task));
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        try {
          (*static_cast<std::function<void()>*>(data))();
        } catch (const std::exception& error) {
          // Nothing may unwind through GLib; the task's caller has its answer or a rejection.
          g_warning("main-loop task failed: %s", error.what());
        }
        return G_SOURCE_REMOVE;
      },
      boxed.release(), [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

std::optional<std::string> Application::run_setup_hook() {
  return setup_ ? setup_(*this) : std::nullopt;
}

Builder& Builder::plugin(std::unique_ptr<Plugin> plugin) {
  plugins_.push_back(std::move(plugin));
  return *this;
}

Builder& Builder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

Builder& Builder::command_handler(CommandHandler handler) {
  command_handler_ = std::move(handler);
  return *this;
}

Builder& Builder::follow_scope(ScopeFollows hook) {
  scope_follows_ = std::move(hook);
  return *this;
}

BuildResult Builder::build(ApplicationContext context, LaunchInfo launch) {
  auto app =
      std::make_unique<Application>(std::move(context), std::move(launch), std::move(setup_));
  app->router_.set_program_handler(std::move(command_handler_));
  // The shell's own parts come before the plugins.
  plugins_.insert(plugins_.begin(), std::make_unique<EventPlugin>());
  for (auto& plugin : plugins_) {
    app->plugins_.push_back(std::move(plugin));
    auto outcome = app->plugins_.back()->initialize(*app);
    if (auto* stop = std::get_if<ExitProcess>(&outcome)) return *stop;
    if (auto* error = std::get_if<std::string>(&outcome)) {
      return std::string(app->plugins_.back()->name()) + ": " + *error;
    }
  }
  plugins_.clear();
  if (scope_follows_) {
    app->file_scope_.follow([hook = std::move(scope_follows_), &app = *app] { return hook(app); });
  }
  return app;
}

}  // namespace shell
