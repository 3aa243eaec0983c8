// At most one running instance per user and key: the first start holds an exclusive lock on a
// file and listens on a Unix socket beside it; a later start finds the lock taken, sends its
// arguments and working folder over the socket and ends.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "shell/unique_fd.h"

namespace shell {

struct InstanceMessage {
  std::vector<std::string> args;
  std::string cwd;
};

// The running instance's end of the channel. Messages arrive on its own thread.
class PrimaryInstance {
 public:
  using Receiver = std::function<void(InstanceMessage)>;

  PrimaryInstance(UniqueFd lock, UniqueFd listener, std::filesystem::path socket_path);
  ~PrimaryInstance();
  PrimaryInstance(const PrimaryInstance&) = delete;
  PrimaryInstance& operator=(const PrimaryInstance&) = delete;

  void start(Receiver receiver);

 private:
  void serve();

  UniqueFd lock_;
  UniqueFd listener_;
  UniqueFd wake_;  // eventfd that stops the thread
  std::filesystem::path socket_path_;
  Receiver receiver_;
  std::thread thread_;
};

struct ForwardedToPrimary {};

using InstanceClaim =
    std::variant<std::unique_ptr<PrimaryInstance>, ForwardedToPrimary, std::string>;

// Where lock and socket live: $XDG_RUNTIME_DIR, else a private folder in /tmp.
std::filesystem::path instance_runtime_folder(const std::string& key);

// Becomes the primary, or forwards `self` to the primary that runs. The string is an error.
InstanceClaim claim_single_instance(const std::string& key, const InstanceMessage& self);

}  // namespace shell
