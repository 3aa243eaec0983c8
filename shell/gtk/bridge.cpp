#include "shell/gtk/bridge.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "shell/bridge_script.h"
#include "shell/call_message.h"
#include "shell/glib_ptr.h"
#include "shell/idle_release.h"
#include "shell/web_process/page_memory_message.h"

namespace shell::gtk {
namespace {

// Two seconds without an answer: long enough that a session's ratings or a screen's queries
// are over, short enough that the heap is given back before the user looks away.
constexpr std::chrono::seconds kQuietBeforeHeapTrim{2};

// The page's memory goes back after a longer quiet: the release drops the page's compiled code
// too, so the next click runs slower once (the page's process skips a release unless the page
// has grown again since its last one).
constexpr std::chrono::seconds kQuietBeforePageRelease{5};

void ask_page_to_release_memory(WebKitWebView* view) {
  webkit_web_context_send_message_to_all_extensions(
      webkit_web_view_get_context(view), webkit_user_message_new(kReleasePageMemory, nullptr));
}

// What goes back once neither the page nor the user has done anything for a while.
struct IdleReleases {
  explicit IdleReleases(WebKitWebView* view)
      : heap(kQuietBeforeHeapTrim, release_free_heap),
        page(kQuietBeforePageRelease, [view] { ask_page_to_release_memory(view); }) {}
  void poke() {
    heap.poke();
    page.poke();
  }
  IdleRelease heap;
  IdleRelease page;
};

struct BridgeState {
  Application* app;
  WebKitWebView* view;
  std::string label;
  std::shared_ptr<IdleReleases> idle = std::make_shared<IdleReleases>(view);
};

struct ReplyDeleter {
  void operator()(WebKitScriptMessageReply* reply) const {
    webkit_script_message_reply_unref(reply);
  }
};
using ReplyPtr = std::unique_ptr<WebKitScriptMessageReply, ReplyDeleter>;

std::string envelope(const Reply& reply) {
  if (reply.ok) {
    // Sized once: an answer of megabytes is not copied again to make room for the closing brace.
    constexpr std::string_view head = R"({"ok":true,"value":)";
    std::string text;
    text.reserve(head.size() + reply.body.size() + 1);
    text += head;
    text += reply.body;
    text += '}';
    return text;
  }
  // An error text need not be UTF-8 (a path, a localised system message): never let it throw.
  return nlohmann::json{{"ok", false}, {"error", reply.body}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The origin of the page the view shows (kOwnOrigin for our own pages).
std::string page_origin(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  if (uri == nullptr) return {};
  const std::string text(uri);
  const auto scheme_end = text.find("://");
  if (scheme_end == std::string::npos) return text;
  const auto path_start = text.find_first_of("/?#", scheme_end + 3);
  return text.substr(0, path_start);
}

// Answers the message now with the envelope of `reply`.
void answer_now(WebKitScriptMessageReply* reply, JSCValue* value, const Reply& answer) {
  GObjectPtr<JSCValue> result(
      jsc_value_new_string(jsc_value_get_context(value), envelope(answer).c_str()));
  webkit_script_message_reply_return_value(reply, result.get());
}

// Main thread: reads the envelope only and hands the arguments on as text, so the command's
// task (or the plugin) parses them; a message that does not read is answered like any failed
// call, with a plain error text.
gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer data) {
  auto* state = static_cast<BridgeState*>(data);
  std::shared_ptr<const char> text(jsc_value_to_string(value), g_free);
  auto read = read_call_message(text ? std::string_view(text.get()) : std::string_view());
  if (auto* error = std::get_if<std::string>(&read)) {
    answer_now(reply, value, Reply::error(std::move(*error)));
    return TRUE;
  }
  auto& message = std::get<CallMessage>(read);
  Call call;
  call.window = state->label;
  call.origin = page_origin(state->view);
  call.name = std::move(message.name);
  // Only the shim of the top frame says so; a hand-made message from elsewhere does not.
  call.main_frame = message.top_frame;
  call.args_json = message.args.empty() ? SharedText("{}") : SharedText(text, message.args);

  // The answer may come from any thread; WebKit is touched on the main thread only.
  auto held = std::make_shared<ReplyPtr>(webkit_script_message_reply_ref(reply));
  GObjectPtr<JSCContext> context(JSC_CONTEXT(g_object_ref(jsc_value_get_context(value))));
  auto shared_context = std::make_shared<GObjectPtr<JSCContext>>(std::move(context));
  std::weak_ptr<IdleReleases> idle = state->idle;  // the view may close before the answer
  Responder responder([held, shared_context, idle](Reply answer) {
    Application::post_to_main([held, shared_context, idle, answer = std::move(answer)] {
      GObjectPtr<JSCValue> result(
          jsc_value_new_string(shared_context->get(), envelope(answer).c_str()));
      webkit_script_message_reply_return_value(held->get(), result.get());
      if (auto alive = idle.lock()) alive->poke();
    });
  });
  state->app->handle_call(std::move(call), std::move(responder));
  return TRUE;
}

// Typing into an editor or scrolling a list may not call the bridge, yet the user is busy.
gboolean on_user_input(WebKitWebView*, GdkEvent*, gpointer data) {
  static_cast<BridgeState*>(data)->idle->poke();
  return GDK_EVENT_PROPAGATE;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<BridgeState*>(data)->app->page_loaded();
}

}  // namespace

void attach_bridge(Application& app, WebKitWebView* view, const std::string& label) {
  auto* state = new BridgeState{&app, view, label};  // freed with the view, below
  g_object_set_data_full(G_OBJECT(view), "shell-bridge", state,
                         [](gpointer data) { delete static_cast<BridgeState*>(data); });

  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
  const BridgeNames& names = app.context().bridge;
  WebKitUserScript* shim = webkit_user_script_new(
      bridge_shim_script(names).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, shim);
  webkit_user_script_unref(shim);
  const std::string signal = "script-message-with-reply-received::" + names.message_channel;
  g_signal_connect(content, signal.c_str(), G_CALLBACK(on_message), state);
  webkit_user_content_manager_register_script_message_handler_with_reply(
      content, names.message_channel.c_str(), nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), state);
  for (const char* input : {"key-press-event", "button-press-event", "scroll-event"}) {
    g_signal_connect(view, input, G_CALLBACK(on_user_input), state);
  }

  app.events().set_page_sink([view, names](const std::string& event, const std::string& payload) {
    const std::string script = event_dispatch_script(names, event, payload);
    webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  });
}

}  // namespace shell::gtk
