// One call from the page: its name, who made it, its arguments, and the one answer it gets.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace shell {

// The application's own pages are served under this scheme, from this origin.
inline constexpr const char* kAppScheme = "app";
inline constexpr const char* kOwnOrigin = "app://localhost";

// JSON text shared between the call and the task that reads it, never copied: a call's
// arguments may be many megabytes, and the main thread only hands them on.
class SharedText {
 public:
  SharedText() = default;
  SharedText(std::string text)
      : owner_(std::make_shared<const std::string>(std::move(text))),
        view_(*std::static_pointer_cast<const std::string>(owner_)) {}
  SharedText(const char* text) : SharedText(std::string(text)) {}
  // `view` lies inside what `owner` keeps alive.
  SharedText(std::shared_ptr<const void> owner, std::string_view view)
      : owner_(std::move(owner)), view_(view) {}

  std::string_view view() const { return view_; }
  operator std::string_view() const { return view_; }
  bool empty() const { return view_.empty(); }

 private:
  std::shared_ptr<const void> owner_;
  std::string_view view_;
};

struct Call {
  std::string name;        // "plugin:sql|load" for a plugin command, else a program command
  std::string window;      // label of the calling window
  std::string origin;      // origin of the calling page, kOwnOrigin for our own
  bool main_frame = true;  // false when an inner frame made the call
  SharedText args_json;    // the argument object as JSON text
};

// The answer: a JSON value, or an error text that the page receives as a plain string.
struct Reply {
  bool ok = false;
  std::string body;  // ok: JSON text of the value; otherwise the error text

  static Reply value(std::string json) { return {true, std::move(json)}; }
  static Reply error(std::string text) { return {false, std::move(text)}; }
};

// Answers a call exactly once; copies share the call, and every answer after the first is
// dropped. Callable from any thread: the deliverer decides where the answer goes.
class Responder {
 public:
  using Deliver = std::function<void(Reply)>;

  explicit Responder(Deliver deliver);

  void resolve(std::string json) { answer(Reply::value(std::move(json))); }
  void reject(std::string text) { answer(Reply::error(std::move(text))); }
  void answer(Reply reply);
  bool answered() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// The program's own commands (everything that is not "plugin:…"). Returns false when the name
// is unknown, and the shell answers the call itself.
using CommandHandler = std::function<bool(const Call&, Responder)>;

}  // namespace shell
