// The answers end-to-end tests script for the dialogs: the list as the environment gives it, and
// how the calls take its entries in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/dialog_answers.h"

namespace {

using shell::DialogAnswer;
using shell::DialogOutcome;
using shell::DialogRequest;
using shell::ScriptedDialogs;
using Kind = DialogAnswer::Kind;
using Request = DialogRequest::Kind;

struct ParseCase {
  const char* name;
  const char* text;
  std::vector<DialogAnswer> answers;  // when it parses
  const char* error = nullptr;        // a part of the error text otherwise
};

// Guards against a malformed list being read as fewer or other answers, which would send a test
// down another road than the one it describes.
TEST(DialogAnswers, ParsesTheListOrNamesTheFaultyEntry) {
  const std::vector<ParseCase> cases = {
      {"empty list", "[]", {}},
      {"every kind",
       R"([{"open": "/a b/ü.csv"}, {"open": ["/a", "/b"]}, {"folder": "/f"}, {"save": "/s.zip"},
           {"cancel": true}, {"message": true}, {"message": false}])",
       {{Kind::open, {"/a b/ü.csv"}, false},
        {Kind::open, {"/a", "/b"}, false},
        {Kind::folder, {"/f"}, false},
        {Kind::save, {"/s.zip"}, false},
        {Kind::cancel, {}, false},
        {Kind::message, {}, true},
        {Kind::message, {}, false}}},
      {"not JSON", "[{\"folder\": \"/f\"}", {}, "not valid JSON"},
      {"not a list", R"({"folder": "/f"})", {}, "must be a JSON array"},
      {"two keys", R"([{"folder": "/f", "save": "/s"}])", {}, "entry 1 must be an object"},
      {"empty entry", R"([{}])", {}, "entry 1 must be an object"},
      {"bare string", R"([{"cancel": true}, "/f"])", {}, "entry 2 must be an object"},
      {"unknown key", R"([{"pick": "/f"}])", {}, "unknown key \"pick\""},
      {"relative path", R"([{"folder": "f"}])", {}, "entry 1 needs an absolute path"},
      {"empty path", R"([{"save": ""}])", {}, "entry 1 needs an absolute path"},
      {"path not text", R"([{"save": 3}])", {}, "entry 1 needs an absolute path"},
      {"empty open list", R"([{"open": []}])", {}, "non-empty list"},
      {"relative path in list", R"([{"open": ["/a", "b"]}])", {}, "needs absolute paths"},
      {"folder list", R"([{"folder": ["/a"]}])", {}, "needs an absolute path"},
      {"cancel false", R"([{"cancel": false}])", {}, "{\"cancel\": true}"},
      {"message as text", R"([{"message": "ok"}])", {}, "needs true (OK/Yes) or false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = shell::parse_dialog_answers(c.text);
    if (c.error != nullptr) {
      ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
      EXPECT_NE(std::get<std::string>(parsed).find(c.error), std::string::npos)
          << std::get<std::string>(parsed);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<std::deque<DialogAnswer>>(parsed))
        << std::get<std::string>(parsed);
    const auto& answers = std::get<std::deque<DialogAnswer>>(parsed);
    ASSERT_EQ(answers.size(), c.answers.size());
    for (std::size_t i = 0; i < answers.size(); ++i) {
      EXPECT_EQ(answers[i].kind, c.answers[i].kind) << i;
      EXPECT_EQ(answers[i].paths, c.answers[i].paths) << i;
      EXPECT_EQ(answers[i].confirmed, c.answers[i].confirmed) << i;
    }
  }
}

struct Scope {
  std::string path;
  bool folder;  // noted as a folder pick, not opened
  bool operator==(const Scope&) const = default;
};

struct Step {
  DialogRequest request;
  const char* value = nullptr;    // the page's answer as JSON, when the call succeeds
  std::vector<Scope> scope = {};  // what the choice hands to the file scope
  const char* error = nullptr;    // a part of the error text otherwise
};

struct ScriptCase {
  const char* name;
  const char* list;
  std::vector<Step> steps;
};

// Guards against: answers taken out of order, a wrong-kind answer accepted (a test would then
// pass on a road the user cannot take), the scope not taking what a real choice hands it (the
// page could not touch the chosen file, a move could not use the chosen folder) or taking
// anything on cancel, and an empty list falling back to something other than a refusal.
TEST(DialogAnswers, CallsTakeTheAnswersInOrder) {
  const DialogRequest open_one{Request::open_file, false, false};
  const DialogRequest open_many{Request::open_file, true, false};
  const DialogRequest folder_deep{Request::open_folder, false, true};
  const DialogRequest folder_flat{Request::open_folder, false, false};
  const DialogRequest folders{Request::open_folder, true, true};
  const DialogRequest save{Request::save, false, false};
  const DialogRequest message{Request::message, false, false};
  const std::vector<ScriptCase> cases = {
      {"the moves of a storage location",
       R"([{"folder": "/t/ziel"}, {"message": true}, {"message": false}])",
       {{folder_deep, R"("/t/ziel")", {{"/t/ziel", true}}},
        {message, "true"},
        {message, "false"},
        {message, nullptr, {}, "none left for a message box"}}},
      {"a folder without its contents",
       R"([{"folder": "/t"}])",
       {{folder_flat, R"("/t")", {{"/t", true}}}}},
      {"a folder where several may be chosen",
       R"([{"folder": "/t"}])",
       {{folders, R"(["/t"])", {{"/t", true}}}}},
      {"one file, and one file where several may be chosen",
       R"([{"open": "/a.csv"}, {"open": "/b.csv"}, {"open": ["/c", "/d"]}])",
       {{open_one, R"("/a.csv")", {{"/a.csv", false}}},
        {open_many, R"(["/b.csv"])", {{"/b.csv", false}}},
        {open_many, R"(["/c","/d"])", {{"/c", false}, {"/d", false}}}}},
      {"several files for a dialog of one",
       R"([{"open": ["/c", "/d"]}, {"save": "/e"}])",
       {{open_one, nullptr, {}, "2 paths"}, {save, R"("/e")", {{"/e", false}}}}},
      {"cancel in every file dialog, not in a message box",
       R"([{"cancel": true}, {"cancel": true}, {"cancel": true}, {"cancel": true}])",
       {{open_one, "null"},
        {folder_deep, "null"},
        {save, "null"},
        {message, nullptr, {}, "the next answer is \"cancel\", but the page opened a message"}}},
      {"a wrong kind is used up",
       R"([{"save": "/s"}, {"folder": "/f"}])",
       {{folder_deep, nullptr, {}, "is \"save\", but the page opened a folder dialog"},
        {folder_deep, R"("/f")", {{"/f", true}}}}},
      {"a message answer for a file dialog",
       R"([{"message": true}])",
       {{open_one, nullptr, {}, "is \"message\", but the page opened a file dialog"}}},
      {"an empty list", "[]", {{save, nullptr, {}, "none left for a save dialog"}}},
      {"path text kept as given",
       R"([{"save": "/t/a \"b\"/ü #?%.zip"}])",
       {{save, R"("/t/a \"b\"/ü #?%.zip")", {{"/t/a \"b\"/ü #?%.zip", false}}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parsed = shell::parse_dialog_answers(c.list);
    ASSERT_TRUE(std::holds_alternative<std::deque<DialogAnswer>>(parsed));
    ScriptedDialogs dialogs(std::get<std::deque<DialogAnswer>>(std::move(parsed)));
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("call " + std::to_string(i + 1));
      const Step& step = c.steps[i];
      const auto outcome = dialogs.next(step.request);
      if (step.error != nullptr) {
        ASSERT_TRUE(std::holds_alternative<std::string>(outcome));
        EXPECT_NE(std::get<std::string>(outcome).find(step.error), std::string::npos)
            << std::get<std::string>(outcome);
        continue;
      }
      ASSERT_TRUE(std::holds_alternative<DialogOutcome>(outcome)) << std::get<std::string>(outcome);
      const auto& chosen = std::get<DialogOutcome>(outcome);
      EXPECT_EQ(chosen.value_json, step.value);
      std::vector<Scope> scope;
      for (const auto& path : chosen.paths) scope.push_back({path, chosen.folders});
      EXPECT_EQ(scope, step.scope);
    }
    EXPECT_EQ(dialogs.remaining(), 0u);
  }
}

}  // namespace
