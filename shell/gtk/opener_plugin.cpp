/*
 * Registers the command that shows files in the desktop's file manager. paths_to_reveal turns the
 * arguments into paths or a refusal text. Accepted paths become URIs for show_items, which asks
 * the file manager over the session bus; if that fails, the handler launches the default
 * application for a folder. Each route through the handler ends in one resolve or reject.
 */
#include "shell/gtk/opener_plugin.h"

#include <gio/gio.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "shell/glib_ptr.h"
#include "shell/reveal_paths.h"

namespace shell::gtk {
namespace {

// Frees the error it is given. Only the local pointer is cleared, so the caller must not use its
// own afterwards.
std::string take_error(GError* error) {
  std::string text = error != nullptr ? error->message : "unknown error";
  g_clear_error(&error);
  return text;
}

// The desktop's file-manager interface selects the item in its folder.
bool show_items(const std::vector<std::string>& uris, std::string& error_text) {
  GError* error = nullptr;
  // GLib needs a null `error` at the start of a call; returning on failure here keeps it null for
  // the next one.
  GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  if (!bus) {
    error_text = take_error(error);
    return false;
  }
  GVariantBuilder list;
  g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
  for (const auto& uri : uris) g_variant_builder_add(&list, "s", uri.c_str());
  // Blocks the calling thread until the reply, for at most 5000 ms. The call consumes the builder
  // and the floating arguments, so only the result needs releasing.
  GVariant* result = g_dbus_connection_call_sync(
      bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &list, ""), nullptr,
      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  if (result == nullptr) {
    error_text = take_error(error);
    return false;
  }
  g_variant_unref(result);
  return true;
}

}  // namespace

PluginInitResult OpenerPlugin::initialize(Application& app) {
  // reveal_item_in_dir {path} or {paths: [...]}: shows each in its folder, never opens it.
  app.router().add_plugin_command(
      "opener", "reveal_item_in_dir",
      [&scope = app.file_scope()](const nlohmann::json& args, Responder r) {
        auto checked = paths_to_reveal(scope, args);
        if (auto* refused = std::get_if<std::string>(&checked)) {
          r.reject(*refused);
          return;
        }
        const auto& paths = std::get<std::vector<std::filesystem::path>>(checked);
        std::vector<std::string> uris;
        for (const auto& path : paths) {
          // A path that has no URI form, such as a relative one, is left out of the list.
          GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
          if (uri) uris.emplace_back(uri.get());
        }
        std::string bus_error;
        if (show_items(uris, bus_error)) {
          r.resolve("null");
          return;
        }
        // No file manager on the bus: open the containing folder instead, and only a folder,
        // so that the fall-back never hands a file to its default application.
        const auto folder = paths.front().parent_path();
        // Only the first path counts here: for /a/x and /b/y the fall-back opens /a.
        if (!g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR)) {
          r.reject("cannot reveal " + paths.front().string() + ": " + bus_error);
          return;
        }
        GCharPtr folder_uri(g_filename_to_uri(folder.c_str(), nullptr, nullptr));
        GError* error = nullptr;
        if (folder_uri && g_app_info_launch_default_for_uri(folder_uri.get(), nullptr, &error)) {
          r.resolve("null");
          return;
        }
        // If the folder had no URI, `error` is still null and the second part reads "unknown
        // error".
        r.reject("cannot reveal " + paths.front().string() + ": " + bus_error + "; " +
                 take_error(error));
      });
  return std::monostate{};
}

}  // namespace shell::gtk
