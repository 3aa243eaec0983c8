/*
 * Sends commands of a small table through the dispatcher and checks which text comes back and on
 * which thread the work was done. Calls go in by two roads: through a PluginHarness, or directly
 * with a Responder that fulfils a promise and records the answering thread. The bodies leave their
 * traces in the fixture (thread ids, a run counter, a count of started bodies), and the tests read
 * these only once the answer is there. GoogleTest builds a new fixture for each test, so the
 * counts start at zero.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dispatcher.h"
#include "json/writer.h"
#include "shell/router.h"
#include "support/plugin_harness.h"
#include "support/temp_home.h"

namespace {

using korvan::CommandEntry;
using korvan::CommandKind;
using korvan::Error;
using korvan::Result;
using korvan::with_arguments;
using korvan::testing::PluginHarness;
using shell::Reply;

// The answer of command `counted`.
struct Counted {
  std::string path;
  std::int64_t sort_order;
  std::optional<std::string> deck;
  // An empty deck is written as null rather than left out, so the page sees the same three keys
  // either way.
  std::string to_json() const {
    return korvan::json::ObjectWriter()
        .text("path", path)
        .integer("sortOrder", sort_order)
        .optional_text("deckId", deck)
        .finish();
  }
};

// Commands of the tests' own, dispatched by the same function as the program's table.
class DispatchCommand : public ::testing::Test {
 protected:
  // The handler holds a bare pointer to the fixture and looks into table_ at the time of the call,
  // so it must not outlive the test.
  shell::CommandHandler handler() {
    return [this](const shell::Call& call, shell::Responder responder) {
      return korvan::dispatch_command_with(table_, call, std::move(responder));
    };
  }

  Reply call(const std::string& name, const std::string& args) {
    PluginHarness harness({}, handler());
    return harness.call(name, args);
  }

  struct Answer {
    Reply reply;
    std::thread::id thread;
  };

  // Dispatches without a main loop: the answer and the thread that gave it.
  std::future<Answer> call_direct(const std::string& name, const std::string& args) {
    // The lambda shares ownership of the promise, because the answer may come after this function
    // has returned with only the future.
    auto promise = std::make_shared<std::promise<Answer>>();
    auto future = promise->get_future();
    shell::Responder responder([promise](Reply reply) {
      // The id is taken inside the callback, so it names the thread that answers, not the one that
      // dispatched. A second answer to the same call would make set_value throw.
      promise->set_value({std::move(reply), std::this_thread::get_id()});
    });
    EXPECT_TRUE(korvan::dispatch_command_with(table_, {name, "main", shell::kOwnOrigin, true, args},
                                              responder));
    return future;
  }

  static Answer wait(std::future<Answer>& future) {
    // The limit turns a lost answer into a failure instead of a test run that hangs. get() empties
    // the future, so each future can be waited for once.
    if (future.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
      ADD_FAILURE() << "no answer within 30 s";
      return {Reply::error("no answer"), {}};
    }
    return future.get();
  }

  // Where each body last ran.
  std::thread::id sync_thread_;
  // Written without a lock: the body stores the id before its answer goes out, and the test reads
  // it after receiving that answer.
  std::thread::id async_thread_;
  std::atomic<int> counted_runs_{0};

  // Two async bodies that each wait for the other to start.
  std::mutex mutex_;
  std::condition_variable changed_;
  // Guarded by mutex_ and never reset, so the meeting works for one pair per fixture; a third body
  // would find the count reached and pass alone.
  int started_ = 0;

  // The strings after each body are the JSON keys for its parameters, matched by position: in
  // counted, databasePath fills path and deckId fills deck.
  std::vector<CommandEntry> table_ = {
      {"create_cloze_note", CommandKind::sync,
       with_arguments([] { return Result<std::string>("created"); })},
      {"sync_probe", CommandKind::sync,
       with_arguments(
           [this](std::string label) {
             sync_thread_ = std::this_thread::get_id();
             return Result<std::string>(label);
           },
           "label")},
      {"async_probe", CommandKind::async,
       with_arguments(
           [this](std::string label) {
             async_thread_ = std::this_thread::get_id();
             return Result<std::string>(label);
           },
           "label")},
      {"counted", CommandKind::async,
       with_arguments(
           [this](std::string path, std::int64_t sort_order, std::optional<std::string> deck) {
             ++counted_runs_;
             return Result<Counted>(Counted{path, sort_order, deck});
           },
           "databasePath", "sortOrder", "deckId")},
      {"rendezvous", CommandKind::async,
       with_arguments(
           [this](std::string label) {
             std::unique_lock lock(mutex_);
             ++started_;
             changed_.notify_all();
             // Waiting releases the lock, which lets the second body in to raise the count to 2
             // and wake the first. Run one after the other, the first would give up after 10 s and
             // answer "ran alone", well within the 30 s that wait() allows.
             const bool together = changed_.wait_for(lock, std::chrono::seconds(10),
                                                     [this] { return started_ >= 2; });
             return together ? Result<std::string>(label) : Error{"ran alone"};
           },
           "label")},
      {"missing_file", CommandKind::async,
       with_arguments(
           [](std::string path) {
             return Result<void>(Error{"Datenbankdatei wurde nicht gefunden: " + path});
           },
           "databasePath")},
      {"throwing", CommandKind::sync,
       with_arguments([]() -> Result<void> { throw std::runtime_error("boom"); })},
  };

  korvan::testing::TempHome home_;
};

TEST_F(DispatchCommand, FindsOnlyExactNames) {
  struct Case {
    std::string name;
    Reply expected;
  };
  // Names must match whole, including case and trailing space. The double space in the third error
  // is the space of the name followed by that of the sentence.
  const std::vector<Case> cases = {
      {"create_cloze_note", Reply::value("\"created\"")},
      {"Create_Cloze_Note", Reply::error("Command Create_Cloze_Note not found")},
      {"create_cloze_note ", Reply::error("Command create_cloze_note  not found")},
      {"no_such_command", Reply::error("Command no_such_command not found")},
  };
  for (const auto& c : cases) {
    const auto reply = call(c.name, "{}");
    EXPECT_EQ(reply.ok, c.expected.ok) << c.name;
    EXPECT_EQ(reply.body, c.expected.body) << c.name;
  }
  // The program's own table answers unknown names the same way.
  PluginHarness harness({}, korvan::dispatch_command);
  const auto reply = harness.call("Create_Cloze_Note", "{}");
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.body, "Command Create_Cloze_Note not found");
}

TEST_F(DispatchCommand, SyncRunsOnTheMainThreadAsyncOnThePool) {
  EXPECT_EQ(korvan::testing::value_of(call("sync_probe", R"({"label":"a"})")), "\"a\"");
  EXPECT_EQ(sync_thread_, std::this_thread::get_id());

  // Keys the command does not read may hold anything, even values no JSON reader takes.
  EXPECT_EQ(korvan::testing::value_of(
                call("async_probe", R"({"huge":1e400,"odd":"\ud800","label":"b"})")),
            "\"b\"");
  // A default id means the body never ran; without this check the next line would pass in that
  // case too.
  EXPECT_NE(async_thread_, std::thread::id());
  EXPECT_NE(async_thread_, std::this_thread::get_id());
}

TEST_F(DispatchCommand, AsyncCallsRunTogetherAndEachGetsItsAnswer) {
  // Both calls must be under way before either is waited for, since neither body can finish in
  // time without the other. The different labels show up swapped answers.
  auto first = call_direct("rendezvous", R"({"label":"first"})");
  auto second = call_direct("rendezvous", R"({"label":"second"})");
  EXPECT_EQ(wait(first).reply.body, "\"first\"");
  EXPECT_EQ(wait(second).reply.body, "\"second\"");
}

TEST_F(DispatchCommand, ArgumentErrorAnswersFromThePoolWithoutRunningTheBody) {
  const std::string prefix = "invalid args `databasePath` for command `counted`: ";
  struct Case {
    std::string args;
    std::string error;
  };
  // An optional key may be absent, as deckId is in the first cases, but a present value of the
  // wrong type is still refused. 1.5 is not cut down to 1, and arguments that are no object give
  // an error without a key.
  const std::vector<Case> cases = {
      {R"({"sortOrder":1})", prefix + "command counted missing required key databasePath"},
      // The first key in reading order is the one reported.
      {R"({"databasePath":5,"sortOrder":"x"})",
       prefix + "invalid type: integer `5`, expected a string"},
      {R"({"databasePath":"/db","sortOrder":1.5})",
       "invalid args `sortOrder` for command `counted`: invalid type: floating point `1.5`, "
       "expected i64"},
      {R"({"databasePath":"/db","sortOrder":1,"deckId":7})",
       "invalid args `deckId` for command `counted`: invalid type: integer `7`, expected a "
       "string"},
      {"[1]", "invalid args for command counted: expected a JSON object"},
  };
  for (const auto& c : cases) {
    auto future = call_direct("counted", c.args);
    const auto answer = wait(future);
    EXPECT_FALSE(answer.reply.ok) << c.args;
    EXPECT_EQ(answer.reply.body, c.error) << c.args;
    EXPECT_NE(answer.thread, std::this_thread::get_id()) << c.args;
  }
  EXPECT_EQ(counted_runs_, 0);

  // Keys are found by name, so sortOrder may come first here. The absent deckId reaches the body
  // as an empty optional and returns as null.
  auto future = call_direct("counted", R"({"sortOrder":-5,"databasePath":"/db"})");
  EXPECT_EQ(wait(future).reply.body, R"({"path":"/db","sortOrder":-5,"deckId":null})");
  EXPECT_EQ(counted_runs_, 1);
}

TEST_F(DispatchCommand, BodyErrorsReachThePageAsTheyAre) {
  const auto missing = call("missing_file", R"({"databasePath":"/x"})");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.body, "Datenbankdatei wurde nicht gefunden: /x");

  // An exception gets the command name put before its text, unlike the returned Error above, which
  // passes unchanged.
  const auto thrown = call("throwing", "{}");
  EXPECT_FALSE(thrown.ok);
  EXPECT_EQ(thrown.body, "command throwing failed: boom");
}

}  // namespace
