/*
 * Builds a real shell::Application around the given plugins and plays the page's part in the
 * test's own thread. A call enters through handle_call, then call_as turns the default GLib main
 * context by hand until the reply arrives there. Events sent to the page are gathered as text
 * along the way.
 */
#include "support/plugin_harness.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>

#include "context/application_context.h"
#include "context/storage_scope.h"
#include "support/temp_home.h"

namespace korvan::testing {

PluginHarness::PluginHarness(std::vector<std::unique_ptr<shell::Plugin>> plugins,
                             shell::CommandHandler program_commands) {
  shell::Builder builder;
  for (auto& plugin : plugins) builder.plugin(std::move(plugin));
  builder.command_handler(std::move(program_commands));
  builder.follow_scope(storage_folder_scope);
  auto built = builder.build(make_application_context({}), shell::LaunchInfo{});
  if (auto* error = std::get_if<std::string>(&built)) {
    // A constructor has no result to return, so the failure is recorded and app_ stays null; the
    // harness cannot be used after that.
    ADD_FAILURE() << "build failed: " << *error;
    return;
  }
  app_ = std::move(std::get<std::unique_ptr<shell::Application>>(built));
  reach_ = std::make_unique<access::PageReach>(*app_);
  // The sink holds this, so the harness must stay at the same address while the application can
  // send events.
  app_->events().set_page_sink([this](const std::string& event, const std::string& payload) {
    page_events_.push_back(event + " " + payload);
  });
}

void PluginHarness::choose(const std::filesystem::path& path, bool recursive) {
  app_->file_scope().allow({path, recursive});
}

// The path goes through nlohmann::json so that quotes and backslashes in it are escaped in the
// bootstrap file.
void PluginHarness::use_storage_root(const std::filesystem::path& root) {
  write_text(app_->folders().data / access::kStorageBootstrapFile,
             nlohmann::json{{"dataRoot", root.string()}}.dump());
  access::vouch_storage_root(root);
}

shell::Reply PluginHarness::call(const std::string& name, const std::string& args_json) {
  return call_as("main", shell::kOwnOrigin, name, args_json);
}

shell::Reply PluginHarness::call_as(const std::string& window, const std::string& origin,
                                    const std::string& name, const std::string& args_json) {
  // Shared with the responder, so a reply that comes after the time limit still has somewhere to
  // go once this function has returned.
  auto answer = std::make_shared<std::optional<shell::Reply>>();
  // As in the window: answers are taken on the main loop, whatever thread gives them.
  shell::Responder responder([answer](shell::Reply reply) {
    shell::Application::post_to_main(
        [answer, reply = std::move(reply)]() mutable { *answer = std::move(reply); });
  });
  app_->handle_call({name, window, origin, true, args_json}, std::move(responder));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!answer->has_value()) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << name << " was not answered within 30 s";
      return shell::Reply::error("no answer");
    }
    // FALSE keeps the iteration from blocking; a blocking one could wait for an event past the
    // deadline. The short sleep keeps the loop from spinning.
    g_main_context_iteration(nullptr, FALSE);
    if (!answer->has_value()) g_usleep(200);
  }
  return std::move(**answer);
}

std::string value_of(const shell::Reply& reply) {
  // EXPECT lets the test go on, so the error text is marked to keep it from passing for a value.
  EXPECT_TRUE(reply.ok) << reply.body;
  return reply.ok ? reply.body : "ERROR: " + reply.body;
}

}  // namespace korvan::testing
