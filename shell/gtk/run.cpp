#include "shell/gtk/run.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "shell/bridge_script.h"
#include "shell/glib_ptr.h"
#include "shell/gtk/asset_scheme.h"
#include "shell/gtk/bridge.h"
#include "shell/gtk/dialog_plugin.h"
#include "shell/gtk/main_window.h"

namespace shell::gtk {
namespace {

struct MemoryPressureSettingsFree {
  void operator()(WebKitMemoryPressureSettings* settings) const {
    webkit_memory_pressure_settings_free(settings);
  }
};

// WebKit's web process hands back its spare caches (fonts, text widths, unused resources) and
// trims its malloc heap only under "memory pressure", which by default begins at a third of
// 3 GB. The one page shown here lives in well under a tenth of that, so the light release runs
// whenever the process holds more than 64 MB, checked every 10 s: it frees caches that are
// cheap to fill again and keeps the compiled scripts. The critical release (which also drops
// compiled code) begins at WebKit's usual half of the limit, 512 MB; nothing is ever killed.
// Each check reads the process's memory map, a few milliseconds of the page's thread.
WebKitMemoryPressureSettings* web_process_memory_pressure() {
  constexpr guint kLimitMb = 1024;
  constexpr double kLightRelease = 64.0 / kLimitMb;
  constexpr double kPollSeconds = 10;
  WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(settings, kLimitMb);
  webkit_memory_pressure_settings_set_conservative_threshold(settings, kLightRelease);
  webkit_memory_pressure_settings_set_poll_interval(settings, kPollSeconds);
  return settings;
}

// The page's process loads the shell's extensions from web-extensions/ beside the program; a
// program copied without them runs as before, only without giving the page's memory back.
std::optional<std::filesystem::path> web_extensions_folder() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  auto folder = program.parent_path() / "web-extensions";
  if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
  return folder;
}

// Local storage and caches live in the application's own folders, so they survive restarts;
// they are WebKit's, so the page cannot reach them through the file plugin.
GObjectPtr<WebKitWebContext> create_web_context(const UserFolders& folders, FileScope& scope) {
  const auto data = folders.local_data / "webview";
  const auto cache = folders.cache / "webview";
  scope.deny({data, true});
  scope.deny({cache, true});
  std::error_code ignored;
  std::filesystem::create_directories(data, ignored);
  std::filesystem::create_directories(cache, ignored);
  GObjectPtr<WebKitWebsiteDataManager> manager(webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
  const std::unique_ptr<WebKitMemoryPressureSettings, MemoryPressureSettingsFree> pressure(
      web_process_memory_pressure());
  GObjectPtr<WebKitWebContext> context(WEBKIT_WEB_CONTEXT(
      g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager.get(),
                   "memory-pressure-settings", pressure.get(), nullptr)));
  if (auto extensions = web_extensions_folder()) {
    webkit_web_context_set_web_extensions_directory(context.get(), extensions->c_str());
  }
  return context;
}

// The desktop's preferred languages ($LANGUAGE, $LC_ALL, $LC_MESSAGES, $LANG) as web language
// tags, so the page's navigator.languages follows the desktop.
std::vector<std::string> desktop_languages() {
  std::vector<std::string> tags;
  for (const gchar* const* name = g_get_language_names(); *name != nullptr; ++name) {
    std::string tag(*name);
    if (tag == "C" || tag == "POSIX" || tag.starts_with("C.")) continue;
    tag = tag.substr(0, tag.find_first_of(".@"));  // drop codeset and modifier
    std::replace(tag.begin(), tag.end(), '_', '-');
    if (!std::all_of(tag.begin(), tag.end(), [](char c) {
          return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
        })) {
      continue;
    }
    if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
  }
  return tags;
}

// WebKit tells the page only the first preferred language (navigator.languages holds just that
// one); the page picks its language from the whole list, so it gets the list itself.
void expose_languages(WebKitWebView* view, const std::vector<std::string>& languages) {
  std::string list = "[";
  for (const auto& tag : languages) {
    if (list.size() > 1) list += ',';
    list += '"' + tag + '"';  // tags hold only letters, digits and '-'
  }
  list += "]";
  const std::string script =
      "(() => { const languages = Object.freeze(" + list +
      ");"
      " if (languages.length === 0) return;"
      " Object.defineProperty(Navigator.prototype, 'languages', { get: () => languages, configurable: true });"
      " Object.defineProperty(Navigator.prototype, 'language', { get: () => languages[0], configurable: true });"
      " })();";
  WebKitUserScript* user_script =
      webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view),
                                         user_script);
  webkit_user_script_unref(user_script);
}

struct AutomationTarget {
  const ApplicationContext* context;
  WebKitWebView* web_view;
};

WebKitWebView* hand_view_to_session(WebKitAutomationSession*, gpointer user_data) {
  return static_cast<AutomationTarget*>(user_data)->web_view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* target = static_cast<AutomationTarget*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, target->context->package_name.c_str());
  unsigned major = 0, minor = 0, micro = 0;
  std::sscanf(target->context->version.c_str(), "%u.%u.%u", &major, &minor, &micro);
  webkit_application_info_set_version(info, major, minor, micro);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(hand_view_to_session), target);
}

}  // namespace

std::optional<std::string> run_event_loop(Application& app, const RunHooks& hooks) {
  if (!gtk_init_check(nullptr, nullptr)) return std::string("cannot open the display");
  const ApplicationContext& context = app.context();
  if (context.windows.empty()) return std::string("the application defines no window");
  if (auto problem = bridge_names_problem(context.bridge)) return problem;

  auto web_context = create_web_context(app.folders(), app.file_scope());
  const auto languages = desktop_languages();
  std::vector<const gchar*> language_list;
  for (const auto& tag : languages) language_list.push_back(tag.c_str());
  language_list.push_back(nullptr);
  webkit_web_context_set_preferred_languages(web_context.get(), language_list.data());
  AssetServer assets(context.assets, context.content_security_policy);
  register_asset_scheme(web_context.get(), assets);

  const bool automation = app.launch().automation;
  AutomationTarget target{&context, nullptr};
  if (automation) {
    webkit_web_context_set_automation_allowed(web_context.get(), TRUE);
    g_signal_connect(web_context.get(), "automation-started", G_CALLBACK(on_automation_started),
                     &target);
  }
  const WindowDefinition& definition = context.windows.front();
  MainWindow main = open_main_window(context, definition, web_context.get(), automation,
                                     [&](WebKitWebView* view) {
                                       attach_bridge(app, view, definition.label);
                                       expose_languages(view, languages);
                                       if (hooks.on_web_view_created)
                                         hooks.on_web_view_created(view);
                                     });
  target.web_view = main.web_view;
  if (auto* dialogs = app.plugin<DialogPlugin>()) dialogs->set_parent(GTK_WINDOW(main.window));
  g_signal_connect(main.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  std::optional<std::string> failure;
  Application::post_to_main([&app, &failure] {
    if (auto error = app.run_setup_hook()) {
      failure = "Failed to setup app: " + *error;
      gtk_main_quit();
    }
  });
  gtk_main();
  return failure;
}

}  // namespace shell::gtk
