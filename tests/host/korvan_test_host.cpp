// The test host: the application core with its plugins and no window, driven over stdin and
// stdout so the web UI's tests call the real native side. Each call is made the way the
// program's own page makes it (window "main", our own origin, main frame).
//
// One JSON object per line:
//   in:  {"id": N, "cmd": "plugin:sql|load", "args": {...}}
//   out: {"id": N, "ok": true, "value": <json>}  or  {"id": N, "ok": false, "error": "text"}
//        {"event": "name", "payload": <json>}     for every event the page would receive
// The per-user folders come from HOME and XDG_* of the environment. The host ends with
// status 0 once stdin closes and the calls still running have been answered (or a grace
// period has passed).

#include <glib.h>
#include <poll.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "access/collection_gate.h"
#include "access/path_checks.h"
#include "context/application_context.h"
#include "context/storage_scope.h"
#include "dispatcher.h"
#include "shell/application.h"
#include "shell/call_message.h"
#include "shell/plugins/deep_link.h"
#include "shell/plugins/fs.h"
#include "shell/plugins/path.h"
#include "shell/plugins/persisted_scope.h"
#include "shell/plugins/sql.h"
#include "shell/plugins/store.h"
#include "shell/unique_fd.h"

namespace {

using nlohmann::json;

// How long calls still running may take to answer once stdin has closed.
constexpr guint kGraceSeconds = 10;

// stdout, one line per message. Answers can arrive on any thread once the loop has stopped,
// so whole lines are written under a lock; after close() nothing more goes out.
class LineWriter {
 public:
  // Writes the parts as one line; false once stdout is gone (the reading side ended).
  bool write(std::initializer_list<std::string_view> parts) {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    for (const auto part : parts) {
      if (std::fwrite(part.data(), 1, part.size(), stdout) != part.size()) closed_ = true;
    }
    if (std::fputc('\n', stdout) == EOF || std::fflush(stdout) != 0) closed_ = true;
    return !closed_;
  }

  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }

 private:
  std::mutex mutex_;
  bool closed_ = false;
};

struct LoopDeleter {
  void operator()(GMainLoop* loop) const { g_main_loop_unref(loop); }
};
using LoopPtr = std::unique_ptr<GMainLoop, LoopDeleter>;

// Queues `task` on the main loop. Application::post_to_main runs a task at once on the calling
// thread while no loop runs (before the loop starts, say), which must not happen to requests.
void queue_on_main(std::function<void()> task) {
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(task)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  g_source_attach(source, nullptr);
  g_source_unref(source);
}

// Reads stdin on its own thread and hands every line, in order, to the main loop; nullopt
// stands for the end of input.
class StdinReader {
 public:
  using Handler = std::function<void(std::optional<std::string>)>;

  explicit StdinReader(Handler handler) : handler_(std::move(handler)) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    wake_read_ = shell::UniqueFd(fds[0]);
    wake_write_ = shell::UniqueFd(fds[1]);
    thread_ = std::thread([this] { run(); });
  }

  ~StdinReader() {
    const char byte = 0;
    [[maybe_unused]] const auto written = ::write(wake_write_.get(), &byte, 1);
    thread_.join();
  }

  StdinReader(const StdinReader&) = delete;
  StdinReader& operator=(const StdinReader&) = delete;

 private:
  void run() {
    std::string buffer;
    std::vector<char> chunk(256 * 1024);
    while (true) {
      pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_read_.get(), POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (fds[1].revents != 0) return;  // the host is ending; nothing more to hand over
      const ssize_t count = ::read(STDIN_FILENO, chunk.data(), chunk.size());
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) break;
      buffer.append(chunk.data(), static_cast<std::size_t>(count));
      std::size_t start = 0;
      for (auto end = buffer.find('\n'); end != std::string::npos; end = buffer.find('\n', start)) {
        hand_over(buffer.substr(start, end - start));
        start = end + 1;
      }
      buffer.erase(0, start);
    }
    if (!buffer.empty()) hand_over(std::move(buffer));
    hand_over(std::nullopt);
  }

  void hand_over(std::optional<std::string> line) {
    queue_on_main(
        [handler = handler_, line = std::move(line)]() mutable { handler(std::move(line)); });
  }

  Handler handler_;
  shell::UniqueFd wake_read_;
  shell::UniqueFd wake_write_;
  std::thread thread_;
};

class Host {
 public:
  explicit Host(GMainLoop* loop) : loop_(loop) {}

  // Builds the application; an error text when a plugin refuses to start.
  std::optional<std::string> start() {
    shell::Builder builder;
    builder.plugin(std::make_unique<shell::DeepLinkPlugin>());
    builder.plugin(std::make_unique<shell::StorePlugin>());
    builder.plugin(std::make_unique<shell::FsPlugin>());
    builder.plugin(std::make_unique<shell::PersistedScopePlugin>(korvan::saved_scope_serves));
    builder.plugin(std::make_unique<shell::SqlPlugin>(korvan::access::page_database_gate,
                                                      korvan::access::page_write_gate));
    builder.plugin(std::make_unique<shell::PathPlugin>());
    builder.command_handler(&korvan::dispatch_command);
    builder.follow_scope(korvan::storage_folder_scope);
    auto built = builder.build(korvan::make_application_context({}), shell::LaunchInfo{});
    if (auto* error = std::get_if<std::string>(&built)) return *error;
    if (std::holds_alternative<shell::ExitProcess>(built)) {
      return std::string("a plugin asked the process to end");
    }
    app_ = std::move(std::get<std::unique_ptr<shell::Application>>(built));
    reach_ = std::make_unique<korvan::access::PageReach>(*app_);
    app_->page_loaded();  // the one page of this host has loaded
    app_->events().set_page_sink([this](const std::string& event, const std::string& payload) {
      send_event(event, payload);
    });
    return std::nullopt;
  }

  // Ends the run: later answers are dropped, then the plugins finish their work and go.
  void stop() {
    out_.close();
    reach_.reset();
    app_.reset();
  }

  // As the window's bridge does: the envelope is read here, the arguments go on as text.
  void handle_line(std::string text) {
    if (text.empty()) return;
    // Shared with the call, whose arguments are a part of it.
    const auto shared = std::make_shared<const std::string>(std::move(text));
    const std::string& line = *shared;
    auto read = shell::read_call_message(line);
    if (auto* error = std::get_if<std::string>(&read)) {
      // The id is taken from a message that does not read as far as it reads as JSON at all.
      json id;
      if (shell::json_depth_within(line)) {
        const json request = json::parse(line, nullptr, false);
        if (request.is_object() && request.contains("id")) id = request["id"];
      }
      write(json{{"id", id}, {"ok", false}, {"error", *error + ": " + line.substr(0, 200)}});
      return;
    }
    auto& message = std::get<shell::CallMessage>(read);
    json id = message.id.empty() ? json() : json::parse(message.id, nullptr, false);
    if (id.is_discarded()) id = json();
    shell::Call call;
    call.name = std::move(message.name);
    call.window = korvan::kMainWindow;
    call.origin = shell::kOwnOrigin;
    call.main_frame = true;
    if (message.args.empty()) {
      call.args_json = "{}";
    } else {
      call.args_json = shell::SharedText(shared, message.args);
    }
    ++pending_;
    // As in the window, the answer is taken on the main loop whatever thread gives it.
    shell::Responder responder([this, id, name = call.name](shell::Reply reply) {
      shell::Application::post_to_main(
          [this, id, name, reply = std::move(reply)] { answer(id, name, reply); });
    });
    app_->handle_call(call, std::move(responder));
  }

  void input_closed() {
    input_closed_ = true;
    if (pending_ == 0) {
      g_main_loop_quit(loop_);
      return;
    }
    g_timeout_add_seconds(
        kGraceSeconds,
        [](gpointer loop) {
          std::fprintf(stderr, "korvan-test-host: calls still unanswered at exit\n");
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return G_SOURCE_REMOVE;
        },
        loop_);
  }

 private:
  void answer(const json& id, const std::string& name, const shell::Reply& reply) {
    if (!reply.ok) {
      write(json{{"id", id}, {"ok", false}, {"error", reply.body}});
    } else if (reply.body.find('\n') == std::string::npos) {
      // As in the window, the value's JSON text goes out as the plugin wrote it, and in parts:
      // parsing and writing again, or only joining, would cost more than the call itself for an
      // answer of many megabytes.
      const std::string head = R"({"id":)" + id.dump() + R"(,"ok":true,"value":)";
      write_line({head, reply.body, "}"});
    } else {
      // Indented JSON would break the line protocol; it is written again on one line.
      json value = json::parse(reply.body, nullptr, false);
      if (value.is_discarded()) {
        write(json{{"id", id},
                   {"ok", false},
                   {"error",
                    name + " answered with text that is not JSON: " + reply.body.substr(0, 200)}});
      } else {
        write(json{{"id", id}, {"ok", true}, {"value", std::move(value)}});
      }
    }
    if (--pending_ == 0 && input_closed_) g_main_loop_quit(loop_);
  }

  void send_event(const std::string& event, const std::string& payload) {
    json value = json::parse(payload, nullptr, false);
    if (value.is_discarded()) {
      std::fprintf(stderr, "korvan-test-host: event %s has a payload that is not JSON\n",
                   event.c_str());
      return;
    }
    write(json{{"event", event}, {"payload", std::move(value)}});
  }

  void write(const json& line) {
    write_line({line.dump(-1, ' ', false, json::error_handler_t::replace)});
  }

  void write_line(std::initializer_list<std::string_view> parts) {
    if (!out_.write(parts)) g_main_loop_quit(loop_);  // nobody reads any more
  }

  GMainLoop* loop_;
  LineWriter out_;
  std::unique_ptr<shell::Application> app_;
  std::unique_ptr<korvan::access::PageReach> reach_;
  // Touched on the main loop, and by late answers on worker threads once the loop has ended.
  std::atomic<int> pending_ = 0;
  std::atomic<bool> input_closed_ = false;
};

}  // namespace

int main() {
  std::signal(SIGPIPE, SIG_IGN);  // a closed stdout shows up as a failed write instead
  LoopPtr loop(g_main_loop_new(nullptr, FALSE));
  Host host(loop.get());
  if (auto error = host.start()) {
    std::fprintf(stderr, "korvan-test-host: %s\n", error->c_str());
    return 1;
  }
  {
    StdinReader reader([&host](std::optional<std::string> line) {
      if (line) {
        host.handle_line(std::move(*line));
      } else {
        host.input_closed();
      }
    });
    g_main_loop_run(loop.get());
  }
  host.stop();
  return 0;
}
