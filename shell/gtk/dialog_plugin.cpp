/*
 * Answers the page's calls for open, save and message dialogs, through native GTK dialogs or, in
 * an automation session, from a scripted list. An open or save call first has its start path
 * checked; each call is then offered to answer_scripted(), and a dialog is shown only if that
 * declines. Showing a dialog does not wait for the user: a response handler answers the call later
 * and then lets the dialog go, which frees the state tied to its signal. Chosen paths join the
 * file scope before the page is told of them.
 */
#include "shell/gtk/dialog_plugin.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/dialog_answers.h"
#include "shell/glib_ptr.h"
#include "shell/path_text.h"

namespace shell::gtk {
namespace {

using nlohmann::json;

// Carries a call from its command to on_file_response(). With no flag set it means opening one
// file, and save wins over folder when the action is picked.
struct Pending {
  Application* app;
  Responder responder;
  bool save = false;
  bool folder = false;
  bool multiple = false;
};

// A missing key and a value of another type both give an empty text, so callers treat them alike.
std::string text_option(const json& options, const char* key) {
  return options.contains(key) && options[key].is_string() ? options[key].get<std::string>()
                                                           : std::string();
}

void add_filters(GtkFileChooser* chooser, const json& options) {
  if (!options.contains("filters") || !options["filters"].is_array()) return;
  for (const auto& filter : options["filters"]) {
    GtkFileFilter* file_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(file_filter, text_option(filter, "name").c_str());
    for (const auto& extension : filter.value("extensions", json::array())) {
      if (!extension.is_string()) continue;
      // png becomes *.png, while a lone * stays as it is and matches every name.
      const std::string pattern = extension == "*" ? "*" : "*." + extension.get<std::string>();
      gtk_file_filter_add_pattern(file_filter, pattern.c_str());
    }
    gtk_file_chooser_add_filter(chooser, file_filter);  // takes the floating reference
  }
}

// The pending call belongs to the signal connection: it goes with the dialog, and a dialog
// that goes without an answer leaves the call to be rejected by its Responder.
void on_file_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  // Stays null, and reaches the page as null, when the user cancels or closes the dialog.
  json answer = nullptr;
  std::optional<std::string> refused;
  if (response == GTK_RESPONSE_ACCEPT) {
    std::vector<std::string> names;
    GSList* files = gtk_file_chooser_get_filenames(chooser);
    for (GSList* item = files; item != nullptr; item = item->next) {
      // Each name is ours to free and goes here, so g_slist_free below has just the list's nodes
      // left.
      GCharPtr name(static_cast<gchar*>(item->data));
      names.emplace_back(name.get());
      if (!refused) refused = unusable_path_text(names.back());
    }
    g_slist_free(files);
    // A name that is not UTF-8 would reach the page changed and name another file: the whole
    // choice is refused, and nothing of it joins the scope.
    if (!refused) {
      apply_choice(pending->app->file_scope(), names, pending->folder);
      // With multiple set, even one file comes back as a list: ["/a"] rather than "/a".
      if (!names.empty()) answer = pending->multiple ? json(names) : json(names.front());
    }
  }
  if (refused) {
    pending->responder.reject("cannot use the chosen file: " + *refused);
  } else {
    pending->responder.resolve(answer.dump(-1, ' ', false, json::error_handler_t::replace));
  }
  // Drops the reference taken at creation. Pending can go with it, so the answer has to be sent
  // first and pending must not be touched afterwards.
  g_object_unref(dialog);
}

void show_file_dialog(GtkWindow* parent, const json& options, std::unique_ptr<Pending> pending) {
  const auto action = pending->save     ? GTK_FILE_CHOOSER_ACTION_SAVE
                      : pending->folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                        : GTK_FILE_CHOOSER_ACTION_OPEN;
  std::string title = text_option(options, "title");
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title.empty() ? nullptr : title.c_str(), parent, action, nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  // GTK does not allow several selections in a save dialog.
  gtk_file_chooser_set_select_multiple(chooser, pending->multiple && !pending->save);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  add_filters(chooser, options);
  // A start path is a folder to open in, or (saving) a proposed file name in a folder.
  const std::string start = text_option(options, "defaultPath");
  if (!start.empty()) {
    if (g_file_test(start.c_str(), G_FILE_TEST_IS_DIR)) {
      gtk_file_chooser_set_current_folder(chooser, start.c_str());
    } else if (pending->save) {
      GCharPtr folder(g_path_get_dirname(start.c_str()));
      GCharPtr base(g_path_get_basename(start.c_str()));
      // For /home/u/report.pdf the dialog opens in /home/u with report.pdf proposed. A bare
      // report.pdf has the folder ".", so the chooser's folder is left alone and only the name is
      // set.
      if (g_path_is_absolute(start.c_str()))
        gtk_file_chooser_set_current_folder(chooser, folder.get());
      gtk_file_chooser_set_current_name(chooser, base.get());
    } else {
      gtk_file_chooser_set_filename(chooser, start.c_str());
    }
  }
  // From here the connection owns Pending, and its destroy function deletes it whether or not a
  // response ever came.
  g_signal_connect_data(
      dialog, "response", G_CALLBACK(on_file_response), pending.release(),
      [](gpointer data, GClosure*) { delete static_cast<Pending*>(data); }, GConnectFlags(0));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// Closing the window gives another response code and so counts as false. Destroying the dialog
// frees the responder along with the connection, so the answer goes first.
void on_message_response(GtkDialog* dialog, gint response, gpointer data) {
  auto* responder = static_cast<Responder*>(data);
  responder->resolve(response == GTK_RESPONSE_OK || response == GTK_RESPONSE_YES ? "true"
                                                                                 : "false");
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

// A start path the page gives is held to the rules of every other path it gives.
bool refuse_start_path(const json& options, Responder& responder) {
  // A result of true means the call has already been rejected here and the command must stop.
  const std::string start = text_option(options, "defaultPath");
  if (start.empty()) return false;
  auto unusable = unusable_path_text(start);
  if (!unusable) return false;
  responder.reject("defaultPath: " + *unusable);
  return true;
}

// An automation session's list of answers; without the variable every dialog call is refused,
// as no native dialog may open under a WebDriver session.
std::variant<std::deque<DialogAnswer>, std::string> automation_answers(const Application& app) {
  const std::string& variable = app.context().plugins.dialog.automation_answers_variable;
  const char* text = variable.empty() ? nullptr : std::getenv(variable.c_str());
  // A variable that is not set yields an empty list, not an error; only text that is present gets
  // parsed.
  if (text == nullptr) return std::deque<DialogAnswer>{};
  return parse_dialog_answers(text);
}

}  // namespace

DialogPlugin::DialogPlugin() = default;
DialogPlugin::~DialogPlugin() = default;

// Returns false only when there is no script, which tells the command to show a native dialog.
// True means the responder has been used, for a result or an error.
bool DialogPlugin::answer_scripted(const DialogRequest& request, Responder& responder) {
  if (!scripted_) return false;
  auto outcome = scripted_->next(request);
  if (auto* error = std::get_if<std::string>(&outcome)) {
    responder.reject(*error);
    return true;
  }
  auto& chosen = std::get<DialogOutcome>(outcome);
  // The scope is widened before the answer goes out, so the page can use the paths as soon as it
  // has them.
  apply_choice(app_->file_scope(), chosen.paths, chosen.folders);
  responder.resolve(chosen.value_json);
  return true;
}

PluginInitResult DialogPlugin::initialize(Application& app) {
  // The commands below capture this plugin and read app_ and parent_ when called, so it must
  // outlive their use by the router.
  app_ = &app;
  if (app.launch().automation) {
    auto answers = automation_answers(app);
    // Answers that do not parse are reported from here, before a single command is registered.
    if (auto* error = std::get_if<std::string>(&answers)) return *error;
    // Set even when the list is empty, which is what keeps native dialogs from opening under
    // automation.
    scripted_ = std::make_unique<ScriptedDialogs>(std::get<std::deque<DialogAnswer>>(answers));
  }
  auto& router = app.router();
  // open {options: {title, filters, defaultPath, multiple, directory, recursive}}
  router.add_plugin_command("dialog", "open", [this](const json& args, Responder r) {
    const json options = args.value("options", json::object());
    const bool folder = options.value("directory", false);
    const bool multiple = options.value("multiple", false);
    const bool recursive = options.value("recursive", false);
    const auto kind = folder ? DialogRequest::Kind::open_folder : DialogRequest::Kind::open_file;
    // Checked before the script is asked, so a call refused for its start path takes no answer
    // from the list.
    if (refuse_start_path(options, r)) return;
    if (answer_scripted({kind, multiple, recursive}, r)) return;
    auto pending = std::make_unique<Pending>(Pending{app_, r});
    pending->folder = folder;
    pending->multiple = multiple;
    show_file_dialog(parent_, options, std::move(pending));
  });
  // save {options: {title, filters, defaultPath}}
  router.add_plugin_command("dialog", "save", [this](const json& args, Responder r) {
    const json options = args.value("options", json::object());
    if (refuse_start_path(options, r)) return;
    if (answer_scripted({DialogRequest::Kind::save, false, false}, r)) return;
    auto pending = std::make_unique<Pending>(Pending{app_, r});
    pending->save = true;
    show_file_dialog(parent_, options, std::move(pending));
  });
  // message {message, title?, kind?: info|warning|error, buttons?: "Ok"|"OkCancel"|"YesNo"}
  // answers true for OK or Yes.
  router.add_plugin_command("dialog", "message", [this](const json& args, Responder r) {
    if (answer_scripted({DialogRequest::Kind::message, false, false}, r)) return;
    const std::string kind = text_option(args, "kind");
    const auto type = kind == "error"     ? GTK_MESSAGE_ERROR
                      : kind == "warning" ? GTK_MESSAGE_WARNING
                                          : GTK_MESSAGE_INFO;
    // A value that is not text falls back to Ok, and a name other than OkCancel and YesNo gets the
    // same single button below.
    const std::string buttons = args.value("buttons", json("Ok")).is_string()
                                    ? args.value("buttons", json("Ok")).get<std::string>()
                                    : "Ok";
    // The message is passed as an argument to "%s" because percent signs in the page's text would
    // otherwise be read as a format.
    GtkWidget* dialog = gtk_message_dialog_new(parent_, GTK_DIALOG_MODAL, type,
                                               buttons == "OkCancel" ? GTK_BUTTONS_OK_CANCEL
                                               : buttons == "YesNo"  ? GTK_BUTTONS_YES_NO
                                                                     : GTK_BUTTONS_OK,
                                               "%s", text_option(args, "message").c_str());
    const std::string title = text_option(args, "title");
    if (!title.empty()) gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
    // The connection gets its own copy of the responder, as r ends when this command returns while
    // the dialog is still open.
    g_signal_connect_data(
        dialog, "response", G_CALLBACK(on_message_response),
        std::make_unique<Responder>(r).release(),
        [](gpointer data, GClosure*) { delete static_cast<Responder*>(data); }, GConnectFlags(0));
    gtk_widget_show(dialog);
  });
  return std::monostate{};
}

}  // namespace shell::gtk
