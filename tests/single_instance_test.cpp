/*
 * Checks how claim_single_instance settles which start of a program is primary. Its result holds
 * one of three things: a PrimaryInstance that owns the key, ForwardedToPrimary when another holder
 * took the message, or a string with the reason for a refusal. A primary receives messages through
 * the callback given to start, which the first test feeds into an Inbox it can wait on.
 */
#include "shell/single_instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "support/temp_home.h"

namespace {

using shell::claim_single_instance;
using shell::ForwardedToPrimary;
using shell::InstanceMessage;
using shell::PrimaryInstance;

class Inbox {
 public:
  void put(InstanceMessage message) {
    std::lock_guard lock(mutex_);
    messages_.push_back(std::move(message));
    arrived_.notify_all();
  }
  // Returns a copy of all messages so far, once count have arrived or five seconds have passed. A
  // timeout is not reported, so callers must check the size.
  std::vector<InstanceMessage> wait_for(size_t count) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, std::chrono::seconds(5), [&] { return messages_.size() >= count; });
    return messages_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<InstanceMessage> messages_;
};

TEST(SingleInstance, SecondStartForwardsArgumentsAndWorkingFolder) {
  korvan::testing::TempHome home;
  auto first = claim_single_instance("test.instance", {{}, "/"});
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<PrimaryInstance>>(first));
  Inbox inbox;
  std::get<std::unique_ptr<PrimaryInstance>>(first)->start(
      [&inbox](InstanceMessage message) { inbox.put(std::move(message)); });

  // The second start runs in another process, as it does for real.
  const pid_t child = fork();
  if (child == 0) {
    auto second = claim_single_instance(
        "test.instance", {{"korvan-learn://card-transfer/abc_123", "", "two words"}, "/work dir"});
    // _exit skips destructors, so the child does not tear down its forked copies of home and
    // first, which the parent still uses. Code 3 marks any result other than forwarding.
    _exit(std::holds_alternative<ForwardedToPrimary>(second) ? 0 : 3);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const auto messages = inbox.wait_for(1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].cwd, "/work dir");
  const std::vector<std::string> expected{"korvan-learn://card-transfer/abc_123", "", "two words"};
  EXPECT_EQ(messages[0].args, expected);
}

TEST(SingleInstance, LockIsFreedWhenThePrimaryEnds) {
  korvan::testing::TempHome home;
  {
    // The inner scope destroys the primary, which must release its claim before the next one.
    auto first = claim_single_instance("test.instance", {{}, "/"});
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<PrimaryInstance>>(first));
  }
  // A crashed primary leaves a socket file behind; the next start must still become primary.
  korvan::testing::write_text(home.path() / "run/test.instance.sock", "stale");
  auto next = claim_single_instance("test.instance", {{}, "/"});
  EXPECT_TRUE(std::holds_alternative<std::unique_ptr<PrimaryInstance>>(next));
}

TEST(SingleInstance, KeysDoNotMeet) {
  korvan::testing::TempHome home;
  auto user = claim_single_instance("app.one", {{}, "/"});
  // The first key is a prefix of this one, and both claims are held at once.
  auto automation = claim_single_instance("app.one.automation", {{}, "/"});
  EXPECT_TRUE(std::holds_alternative<std::unique_ptr<PrimaryInstance>>(user));
  EXPECT_TRUE(std::holds_alternative<std::unique_ptr<PrimaryInstance>>(automation));
}

}  // namespace

namespace {

TEST(SingleInstance, SharedTmpFallbackMustBePrivate) {
  korvan::testing::TempHome home;
  unsetenv("XDG_RUNTIME_DIR");  // TempHome puts it back
  // /tmp is shared between processes, so the process id keeps parallel runs apart.
  const std::string key = "test.fallback." + std::to_string(getpid());
  const auto folder = shell::instance_runtime_folder(key);
  EXPECT_EQ(folder.parent_path(), "/tmp");
  {
    // This claim ends before the next, so the later refusal comes from the folder's mode and not
    // from a held lock.
    auto claim = claim_single_instance(key, {{}, "/"});
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<PrimaryInstance>>(claim));
  }
  // A folder others can enter is refused rather than trusted.
  std::filesystem::permissions(folder, std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::add);
  auto refused = claim_single_instance(key, {{}, "/"});
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  EXPECT_NE(std::get<std::string>(refused).find("unsafe instance folder"), std::string::npos);
  std::filesystem::remove_all(folder);
}

}  // namespace
