#include "app.h"

#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "access/path_checks.h"
#include "access/storage_layout.h"
#include "context/application_context.h"
#include "context/storage_scope.h"
#include "dispatcher.h"
#include "orphan_images.h"
#include "program_plugins.h"
#include "shell/plugins/deep_link.h"
#include "work_files.h"

namespace korvan {
namespace {

constexpr std::size_t kContextStackBytes = 8 * 1024 * 1024;
constexpr int kFailureStatus = 101;

[[noreturn]] void fail(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  std::_Exit(kFailureStatus);
}

struct ContextBuild {
  std::optional<shell::ApplicationContext> context;
  std::string panic;
  ContextFactory factory;
};

// The context is built on its own thread with a large stack while the main thread waits.
shell::ApplicationContext build_context_on_thread(ContextFactory build_context) {
  ContextBuild build{.context = std::nullopt, .panic = {}, .factory = build_context};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kContextStackBytes);
  pthread_t thread;
  const int started = pthread_create(
      &thread, &attributes,
      [](void* data) -> void* {
        auto& result = *static_cast<ContextBuild*>(data);
        pthread_setname_np(pthread_self(), "context");
        try {
          result.context = result.factory();
        } catch (const std::exception& error) {
          result.panic = error.what();
        } catch (...) {
          result.panic = "unknown error";
        }
        return nullptr;
      },
      &build);
  pthread_attr_destroy(&attributes);
  if (started != 0) fail("unable to create thread with 8MiB stack");
  pthread_join(thread, nullptr);
  if (!build.context) fail("the application context panicked during creation: " + build.panic);
  return std::move(*build.context);
}

// The command line as the kernel keeps it, so `run` needs no arguments of its own.
std::vector<std::string> command_line_args() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> args;
  for (std::string arg; std::getline(file, arg, '\0');) args.push_back(arg);
  if (!args.empty()) args.erase(args.begin());  // the program name
  return args;
}

shell::LaunchInfo launch_info() {
  shell::LaunchInfo launch;
  launch.args = command_line_args();
  std::error_code error;
  launch.cwd = std::filesystem::current_path(error).string();
  launch.program_path = std::filesystem::read_symlink("/proc/self/exe", error).string();
  const char* automation = std::getenv("KORVAN_DEDOD_AUTOMATION");
  launch.automation = automation != nullptr && std::string_view(automation) == "1";
  return launch;
}

// A restore or storage move killed half-way leaves its working files beside the data (the
// database's folder, the images' folder, the chosen storage folder); they go at the next start.
void remove_leftovers_at_start(const shell::UserFolders& folders) {
  const auto defaults = access::default_layout(folders);
  std::vector<std::filesystem::path> searched = {defaults.database.parent_path(),
                                                 defaults.media.parent_path()};
  if (auto root = access::stored_data_root(folders).root) searched.push_back(*root);
  for (const auto& removed : remove_leftovers(searched)) {
    std::fprintf(stderr, "KORVAN Dedod: removed %s, left by an interrupted restore or move\n",
                 removed.c_str());
  }
}

// Image files a killed note save or cover pick left without a row. Files of the last ten
// minutes stay: another instance on the same folders may be between a file and its row.
void remove_orphan_images_at_start(const shell::UserFolders& folders) {
  constexpr std::chrono::minutes kSettled{10};
  for (const auto& removed : remove_orphan_images(access::current_layout(folders), kSettled)) {
    std::fprintf(stderr, "KORVAN Dedod: removed %s, an image no card or deck names\n",
                 removed.c_str());
  }
}

}  // namespace

Result<void> setup_app(shell::Application& app) {
  auto* deep_link = app.plugin<shell::DeepLinkPlugin>();
  if (deep_link == nullptr) return Error{"the deep-link plugin is missing"};
  if (auto failure = deep_link->register_all()) return Error{std::move(*failure)};
  return {};
}

void run() { run_application(build_application_context, {}); }

void run_application(ContextFactory build_context, const shell::gtk::RunHooks& hooks) {
  shell::Builder builder;
  for (auto& plugin : program_plugins()) builder.plugin(std::move(plugin));
  builder
      .setup([](shell::Application& app) -> std::optional<std::string> {
        auto done = setup_app(app);
        if (!done) return done.error().text;
        return std::nullopt;
      })
      .command_handler(dispatch_command)
      .follow_scope(storage_folder_scope);

  auto context = build_context_on_thread(build_context);
  auto built = builder.build(std::move(context), launch_info());
  if (auto* stop = std::get_if<shell::ExitProcess>(&built)) std::exit(stop->status);
  if (auto* error = std::get_if<std::string>(&built)) {
    fail("error while running KORVAN Dedod: " + *error);
  }
  auto app = std::move(std::get<std::unique_ptr<shell::Application>>(built));
  remove_leftovers_at_start(app->folders());
  report_refused_storage_root(*app);
  remove_orphan_images_at_start(app->folders());
  // The backend's path checks measure against this application until it goes.
  const access::PageReach reach(*app);
  if (auto failure = shell::gtk::run_event_loop(*app, hooks)) fail(*failure);
}

}  // namespace korvan
