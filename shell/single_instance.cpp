/*
 * Lets one process per user act as the primary by holding an exclusive file lock, while later
 * starts send it their working folder and arguments over a Unix socket. claim_single_instance
 * picks the folder and tries the lock, then either forwards or sets up the listener; start runs
 * serve on a thread, which passes each decoded message to the receiver. The lock alone decides who
 * is primary, so the socket file is bound and unlinked only by the lock's holder. In an exchange
 * the sender writes, shuts down its writing side and waits for "ok".
 */
#include "shell/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace shell {
namespace {

// A message of exactly 1 MiB still passes in read_to_end; one byte more makes it fail.
constexpr std::size_t kMaxMessageBytes = 1 << 20;
constexpr auto kForwardDeadline = std::chrono::seconds(5);

// Reads errno, so it has to be called straight after the call that failed.
std::string system_error(const std::string& what) { return what + ": " + std::strerror(errno); }

// Arguments travel as NUL-terminated strings, the working folder first.
std::string encode(const InstanceMessage& message) {
  // The folder "/w" with arguments "a" and "" becomes "/w\0a\0\0". Ending each string with a NUL,
  // rather than separating them, is what keeps an empty last argument.
  std::string bytes = message.cwd;
  bytes += '\0';
  for (const auto& arg : message.args) {
    bytes += arg;
    bytes += '\0';
  }
  return bytes;
}

// Undoes encode. A last string without its NUL is taken as it stands, and empty input gives an
// empty folder and no arguments.
InstanceMessage decode(const std::string& bytes) {
  InstanceMessage message;
  std::size_t start = 0;
  bool first = true;
  while (start < bytes.size()) {
    auto end = bytes.find('\0', start);
    if (end == std::string::npos) end = bytes.size();
    std::string part = bytes.substr(start, end - start);
    if (first) {
      message.cwd = std::move(part);
      first = false;
    } else {
      message.args.push_back(std::move(part));
    }
    start = end + 1;
  }
  return message;
}

// False when the path and its NUL do not fit: sun_path holds 108 bytes on Linux, so 107 characters
// is the longest path.
bool make_address(const std::filesystem::path& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  if (text.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return true;
}

bool write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // Without MSG_NOSIGNAL a peer that has closed its end would raise SIGPIPE, which by default
    // kills the process. send may take only part of the bytes, hence the loop.
    const ssize_t written = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Reads until the peer closes its end; false on error or an oversized message.
bool read_to_end(int fd, std::string& bytes) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (bytes.size() > kMaxMessageBytes) return false;
  }
}

// Keeps a silent peer from blocking the thread for good: a recv or send that waits 5 seconds
// fails, and read_to_end or write_all then returns false.
void set_timeouts(int fd) {
  timeval timeout{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

std::variant<ForwardedToPrimary, std::string> forward(const std::filesystem::path& socket_path,
                                                      const InstanceMessage& self) {
  sockaddr_un address;
  if (!make_address(socket_path, address)) return "socket path too long: " + socket_path.string();
  // The primary takes the lock before it listens: give it a moment to start listening.
  const auto deadline = std::chrono::steady_clock::now() + kForwardDeadline;
  for (;;) {
    // A new socket for each try, as POSIX leaves the state of a socket unspecified once its
    // connect has failed.
    UniqueFd socket_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket_fd) return system_error("cannot create socket");
    set_timeouts(socket_fd.get());
    if (::connect(socket_fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      std::string answer;
      // The shutdown is what ends read_to_end on the primary's side; without it both ends would
      // wait for each other until a timeout. A failure after connecting is final and is not
      // retried.
      if (!write_all(socket_fd.get(), encode(self)) || ::shutdown(socket_fd.get(), SHUT_WR) != 0 ||
          !read_to_end(socket_fd.get(), answer) || answer != "ok") {
        return "the running instance did not take the arguments";
      }
      return ForwardedToPrimary{};
    }
    if (std::chrono::steady_clock::now() > deadline) {
      return system_error("cannot reach the running instance at " + socket_path.string());
    }
    ::usleep(50'000);
  }
}

// The user id keeps users apart in the shared folder: key "app" for user 1000 gives /tmp/app-1000.
std::filesystem::path fallback_folder(const std::string& key) {
  return std::filesystem::path("/tmp") / (key + "-" + std::to_string(::getuid()));
}

}  // namespace

std::filesystem::path instance_runtime_folder(const std::string& key) {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
    struct stat info {};
    if (::stat(runtime, &info) == 0 && S_ISDIR(info.st_mode)) return runtime;
  }
  return fallback_folder(key);
}

InstanceClaim claim_single_instance(const std::string& key, const InstanceMessage& self) {
  const auto folder = instance_runtime_folder(key);
  // Equal paths mean the runtime folder was unset, relative or not a directory.
  if (folder == fallback_folder(key)) {
    // In the shared /tmp the folder must be ours alone, or another user could pose as the
    // primary or read the command lines handed over.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      return system_error("cannot create " + folder.string());
    }
    struct stat info {};
    // lstat does not follow a link, so a symbolic link in the folder's place fails the directory
    // test. The mask refuses any right for group or others: 0755 leaves 0055, 0700 leaves 0.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid() || (info.st_mode & 0077) != 0) {
      return "unsafe instance folder " + folder.string();
    }
  }

  const auto lock_path = folder / (key + ".lock");
  const auto socket_path = folder / (key + ".sock");
  // The lock file stays on disk for good. If it were unlinked, a process holding the old file and
  // one creating a new file could both have a lock.
  UniqueFd lock(::open(lock_path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600));
  if (!lock) return system_error("cannot open " + lock_path.string());
  // The kernel drops the lock when its last descriptor closes, even after a crash, so a lock that
  // is taken means a live holder.
  if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) return system_error("cannot lock " + lock_path.string());
    auto forwarded = forward(socket_path, self);
    if (auto* error = std::get_if<std::string>(&forwarded)) return *error;
    return ForwardedToPrimary{};
  }

  sockaddr_un address;
  if (!make_address(socket_path, address)) return "socket path too long: " + socket_path.string();
  ::unlink(socket_path.c_str());  // left behind by an instance that crashed
  UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!listener) return system_error("cannot create socket");
  // The mode is narrowed between bind and listen because connections are refused until listen, so
  // none gets in under wider rights.
  if (::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::chmod(socket_path.c_str(), 0600) != 0 || ::listen(listener.get(), 8) != 0) {
    return system_error("cannot listen on " + socket_path.string());
  }
  return std::make_unique<PrimaryInstance>(std::move(lock), std::move(listener), socket_path);
}

PrimaryInstance::PrimaryInstance(UniqueFd lock, UniqueFd listener,
                                 std::filesystem::path socket_path)
    : lock_(std::move(lock)),
      listener_(std::move(listener)),
      wake_(::eventfd(0, EFD_CLOEXEC)),
      socket_path_(std::move(socket_path)) {}

// Writing to the eventfd wakes poll in serve, and join waits for a receiver call in progress, so
// this must not run on the receiver's own thread. The body runs before the members are destroyed:
// the socket file goes while the lock is still held and cannot be one a new primary has bound.
PrimaryInstance::~PrimaryInstance() {
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wake_.get(), &one, sizeof one);
    thread_.join();
  }
  ::unlink(socket_path_.c_str());
}

// Call at most once, since assigning over a running std::thread terminates the process. receiver_
// is set before the thread exists, so serve reads it without a lock; the receiver is called on
// that thread.
void PrimaryInstance::start(Receiver receiver) {
  if (!wake_) return;  // no way to stop a thread: later starts are not heard, nothing hangs
  receiver_ = std::move(receiver);
  thread_ = std::thread([this] { serve(); });
}

void PrimaryInstance::serve() {
  for (;;) {
    pollfd watched[2] = {{listener_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
    if (::poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Tested before accept, so a stop wins over connections still waiting.
    if (watched[1].revents != 0) return;
    UniqueFd peer(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!peer) {
      // Out of descriptors and the like: wait a little rather than spin on a readable socket.
      if (errno != EINTR && errno != ECONNABORTED) ::usleep(100'000);
      continue;
    }
    set_timeouts(peer.get());
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(peer.get(), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        credentials.uid != ::getuid()) {
      continue;  // only the same user may hand us a command line
    }
    std::string bytes;
    if (!read_to_end(peer.get(), bytes)) continue;
    // The answer and the close come before the receiver runs: the sender reads until the close,
    // and would otherwise wait for as long as the receiver takes.
    write_all(peer.get(), "ok");
    peer.reset();
    if (receiver_) receiver_(decode(bytes));
  }
}

}  // namespace shell
