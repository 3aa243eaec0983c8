/*
 * Checks who may call a command, how a refused or unknown one is answered, and how deep links get
 * to the page. Most tests go through the plugin harness with the deep link plugin as the one
 * plugin handed in, some adding a small echo command as the program's own. The last test builds an
 * application itself, because it needs launch arguments and control over page loads. Links take
 * two paths: forwarded ones become events, launch ones are fetched with get_current.
 */
#include <gtest/gtest.h>

#include "context/application_context.h"
#include "shell/plugins/deep_link.h"
#include "support/plugin_harness.h"
#include "support/temp_home.h"

namespace {

using korvan::testing::PluginHarness;
using korvan::testing::TempHome;

// A program command that answers its arguments back.
bool echo_command(const shell::Call& call, shell::Responder responder) {
  // Returning false leaves the call unclaimed, which is how the tests below get a "not found"
  // answer for other program commands.
  if (call.name != "echo") return false;
  responder.resolve(std::string(call.args_json.view()));
  return true;
}

// Window and origin must both match: each row breaks at least one of them, and an empty origin
// counts as foreign. The closing echo through the plain call succeeds, so the refusals come from
// the caller and not from the command.
TEST(CommandRouter, OnlyTheOwnPageInTheMainWindowMayCall) {
  TempHome home;
  PluginHarness harness(korvan::testing::plugins<shell::DeepLinkPlugin>(), echo_command);
  const struct {
    const char* window;
    const char* origin;
    const char* command;
  } refused[] = {
      {"main", "https://example.com", "plugin:deep-link|get_current"},
      {"main", "https://example.com", "echo"},  // program commands take paths: refused too
      {"other", "app://localhost", "plugin:deep-link|get_current"},
      {"other", "app://localhost", "echo"},
      {"main", "", "echo"},
  };
  for (const auto& c : refused) {
    const auto reply = harness.call_as(c.window, c.origin, c.command, "{}");
    EXPECT_FALSE(reply.ok) << c.window << " " << c.origin;
    EXPECT_NE(reply.body.find(c.command), std::string::npos) << reply.body;
    EXPECT_NE(reply.body.find("not allowed"), std::string::npos) << reply.body;
  }
  EXPECT_EQ(korvan::testing::value_of(harness.call("echo", R"({"a":1})")), R"({"a":1})");
}

// The permission check comes before the lookup. Neither the opener nor the sql plugin is handed to
// this harness, yet the ungranted open_url is "not allowed" while the granted sql load gets as far
// as "not found".
TEST(CommandRouter, AllowListAndUnknownNames) {
  TempHome home;
  PluginHarness harness(korvan::testing::plugins<shell::DeepLinkPlugin>(), echo_command);
  const struct {
    const char* command;
    const char* error;
  } cases[] = {
      {"plugin:opener|open_url",
       "Command plugin:opener|open_url not allowed by the permissions of window main"},
      {"plugin:shell|execute",
       "Command plugin:shell|execute not allowed by the permissions of window main"},
      // Granted, but no plugin serves it in this harness.
      {"plugin:sql|load", "Command plugin:sql|load not found"},
      {"create_cloze_note", "Command create_cloze_note not found"},
      {"Echo", "Command Echo not found"},  // names match exactly
  };
  for (const auto& c : cases) {
    const auto reply = harness.call(c.command, "{}");
    EXPECT_FALSE(reply.ok) << c.command;
    EXPECT_EQ(reply.body, c.error);
  }
  // Arguments of the wrong type must fail with an error that names the command, here a number
  // where the event name belongs.
  const auto bad_args = harness.call("plugin:event|listen", R"({"event": 5})");
  EXPECT_FALSE(bad_args.ok);
  EXPECT_NE(bad_args.body.find("plugin:event|listen"), std::string::npos) << bad_args.body;
}

TEST(Events, KeptUntilTheFirstListenerThenDeliveredOnce) {
  TempHome home;
  PluginHarness harness(korvan::testing::plugins<shell::DeepLinkPlugin>());
  auto* deep_link = harness.app().plugin<shell::DeepLinkPlugin>();
  // Only the link among these arguments may reach the event; the option and the plain "x" are
  // dropped. The next call holds no link and must add no event, hence the single one expected
  // after listening.
  deep_link->handle_forwarded({"--automation", "korvan-learn://card-transfer/abc_123", "x"});
  deep_link->handle_forwarded({"no links here"});
  EXPECT_TRUE(harness.page_events().empty());  // nobody listens yet

  korvan::testing::value_of(
      harness.call("plugin:event|listen", R"({"event":"deep-link://new-url","handler":7})"));
  ASSERT_EQ(harness.page_events().size(), 1u);
  EXPECT_EQ(harness.page_events()[0],
            R"(deep-link://new-url ["korvan-learn://card-transfer/abc_123"])");

  // The scheme is matched without regard to case, and with a listener present the event arrives at
  // once, raising the count from 1 to 2.
  deep_link->handle_forwarded({"KORVAN-LEARN://card-transfer/second"});
  EXPECT_EQ(harness.page_events().size(), 2u);
  // The event id given here is the handler number passed to listen.
  korvan::testing::value_of(
      harness.call("plugin:event|unlisten", R"({"event":"deep-link://new-url","eventId":7})"));
  deep_link->handle_forwarded({"korvan-learn://card-transfer/third"});
  EXPECT_EQ(harness.page_events().size(), 2u);  // kept for the next listener
}

TEST(DeepLink, CurrentLinksBelongToTheFirstPageLoadOnly) {
  TempHome home;
  shell::Builder builder;
  builder.plugin(std::make_unique<shell::DeepLinkPlugin>());
  shell::LaunchInfo launch;
  // Only the first argument is a link; the file path must not show up in the answer.
  launch.args = {"korvan-learn://card-transfer/abc_123", "/some/file"};
  auto context = korvan::make_application_context({});
  auto built = builder.build(std::move(context), launch);
  auto& app = *std::get<std::unique_ptr<shell::Application>>(built);

  // The answer is returned as soon as handle_call comes back, so this relies on get_current
  // replying within the call.
  const auto current = [&app] {
    std::string answer;
    app.handle_call({"plugin:deep-link|get_current", "main", shell::kOwnOrigin, true, "{}"},
                    shell::Responder([&answer](shell::Reply reply) { answer = reply.body; }));
    return answer;
  };
  // The launch links belong to the load counted here; the second page_loaded below ends their
  // life, and get_current then answers null.
  app.page_loaded();
  EXPECT_EQ(current(), R"(["korvan-learn://card-transfer/abc_123"])");
  EXPECT_EQ(current(), R"(["korvan-learn://card-transfer/abc_123"])");  // same load
  app.page_loaded();                                                    // location.reload()
  EXPECT_EQ(current(), "null");
}

}  // namespace
