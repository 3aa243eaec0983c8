/*
 * Tests the reader that splits a page call into its command name, raw argument text, frame flag
 * and id, or answers with an error text instead. The arguments are only stepped over, so the cases
 * pin down which faults the reader reports itself, how deep nesting may go and how little time a
 * huge argument may take. The last test sends over-deep arguments through the plugin route, which
 * has to refuse them with its own wording.
 */
#include "shell/call_message.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <variant>

#include "shell/plugins/path.h"
#include "support/plugin_harness.h"
#include "support/temp_home.h"

namespace {

using shell::CallMessage;
using shell::read_call_message;

// Gives balanced arrays, so nested(2) is "[[]]" and the depth equals the argument.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(CallMessage, ReadsTheEnvelopeAndLeavesTheArgumentsAsText) {
  struct Case {
    std::string message;
    std::string name;
    std::string args;
    bool top_frame;
    std::string id;
  };
  // An absent field reads as empty text or false, and a numeric id comes back as its text. The
  // limit applies to the arguments by themselves: 512 levels pass here although the envelope's own
  // brace encloses them.
  const Case cases[] = {
      {R"({"cmd":"a","args":{"x":[1,{"y":"}]"}]},"topFrame":true})", "a", R"({"x":[1,{"y":"}]"}]})",
       true, ""},
      {R"( { "id" : 7 , "cmd" : "plugin:sql|load" } )", "plugin:sql|load", "", false, "7"},
      {R"({"cmd":"\u0061b\"c","topFrame":false,"other":[[]]})", "ab\"c", "", false, ""},
      {R"({"topFrame":"true","cmd":"a"})", "a", "", false, ""},  // only true itself counts
      // The arguments are not decoded here: their reader answers for a lone surrogate.
      {R"({"cmd":"a","args":{"front":"\ud800"}})", "a", R"({"front":"\ud800"})", false, ""},
      {R"({"cmd":"a","args":{"q":"\\\"}"}})", "a", R"({"q":"\\\"}"})", false, ""},
      {R"({"cmd":"a","args":)" + nested(512) + "}", "a", nested(512), false, ""},
  };
  for (const auto& c : cases) {
    const auto read = read_call_message(c.message);
    // The streamed std::get runs only when the assertion fails, that is, when the variant does
    // hold the error text; on success it would throw.
    ASSERT_TRUE(std::holds_alternative<CallMessage>(read))
        << c.message << ": " << std::get<std::string>(read);
    const auto& message = std::get<CallMessage>(read);
    EXPECT_EQ(message.name, c.name) << c.message;
    EXPECT_EQ(message.args, c.args) << c.message;
    EXPECT_EQ(message.top_frame, c.top_frame) << c.message;
    EXPECT_EQ(message.id, c.id) << c.message;
  }
}

TEST(CallMessage, RefusesWhatIsNotOneEnvelopeWithAPlainText) {
  const std::string malformed = R"(malformed call: expected a JSON object with a string "cmd")";
  const std::string too_deep = "malformed call: nested deeper than 512 levels";
  const struct {
    std::string message;
    std::string error;
  } cases[] = {
      {"", malformed},
      {"[object Object]", malformed},
      {R"({"args":{}})", malformed},
      {R"({"cmd":1})", malformed},
      {R"({"cmd":"a","cmd":"b"})", malformed},  // a later reader might take the other one
      {R"({"cmd":"a","args":{},"args":{"x":1}})", malformed},
      {R"({"cmd":"a","args":{"x":1})", malformed},
      {R"({"cmd":"a","args":{"x":[1}]})", malformed},
      {R"({"cmd":"a","args":"open)", malformed},
      {R"({"cmd":"a"} {})", malformed},
      {R"({"cmd":"\ud800"})", "malformed call: the command name is not a valid string"},
      {R"({"cmd":"a","args":)" + nested(513) + "}", too_deep},
      {R"({"cmd":"a","args":{"x":)" + nested(100'000) + "}}", too_deep},
      {R"({"cmd":"a","topFrame":)" + nested(100'000) + "}", too_deep},
  };
  for (const auto& c : cases) {
    const auto read = read_call_message(c.message);
    // Some messages hold 200,000 brackets, so failure output shows just the first 80 bytes.
    ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.message.substr(0, 80);
    EXPECT_EQ(std::get<std::string>(read), c.error) << c.message.substr(0, 80);
  }
}

TEST(CallMessage, StepsOverALargeArgumentWithoutDecodingIt) {
  // Guards against the main thread parsing and writing again a note of many megabytes.
  std::string front(50 << 20, 'x');
  // The inner ++i adds to the step, so escaped quotes start at 0, 1001, 2002 and so on. The last
  // starts at 52,428,376, which leaves room for its second byte within the 52,428,800.
  for (std::size_t i = 0; i < front.size(); i += 1000) front[i] = '\\', front[++i] = '"';
  const std::string args = R"({"front":")" + front + R"("})";
  const std::string message = R"({"cmd":"create_single_card_note","args":)" + args + "}";
  const auto started = std::chrono::steady_clock::now();
  const auto read = read_call_message(message);
  const auto took = std::chrono::steady_clock::now() - started;
  ASSERT_TRUE(std::holds_alternative<CallMessage>(read));
  EXPECT_EQ(std::get<CallMessage>(read).args.size(), args.size());
  EXPECT_LT(took, std::chrono::milliseconds(200));
}

TEST(CallMessage, DepthOfAWholeTextIsBoundedOutsideStrings) {
  EXPECT_TRUE(shell::json_depth_within(nested(512)));
  EXPECT_FALSE(shell::json_depth_within(nested(513)));
  // The 600 braces lie inside a string that also holds an escaped quote, so a counter that ignored
  // strings or ended them at that quote would go wrong.
  EXPECT_TRUE(shell::json_depth_within("[\"" + std::string(600, '{') + "\\\"\"]"));
  // Closing brackets without an opening one must not wrap the count round to a huge depth.
  EXPECT_TRUE(shell::json_depth_within(std::string(600, ']')));
}

bool echo_command(const shell::Call& call, shell::Responder responder) {
  // Returning false declines the call and leaves the responder unanswered.
  if (call.name != "echo") return false;
  responder.resolve(std::string(call.args_json.view()));
  return true;
}

TEST(CallMessage, ThePluginRouteRefusesDeepArgumentsAndGoesOn) {
  korvan::testing::TempHome home;
  korvan::testing::PluginHarness harness(korvan::testing::plugins<shell::PathPlugin>(),
                                         echo_command);
  const auto deep = harness.call("plugin:path|resolve_directory", R"({"x":)" + nested(513) + "}");
  EXPECT_FALSE(deep.ok);
  EXPECT_EQ(deep.body,
            "invalid args for command plugin:path|resolve_directory: nested deeper than 512 "
            "levels");
  // A second call on the same harness shows that the refusal did not stop it from serving.
  EXPECT_EQ(korvan::testing::value_of(harness.call("echo", "{}")), "{}");
}

}  // namespace
