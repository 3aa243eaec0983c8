/*
 * Picks the links out of command lines and hands them to the page by two routes. Links among this
 * process's own arguments wait in current_ until the page asks with get_current; those of later
 * starts come in through handle_forwarded and go to the sink, which emits them as an event. While
 * no sink is set they gather in pending_, one batch per start.
 */
#include "shell/plugins/deep_link.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "shell/desktop_scheme.h"

namespace shell {
namespace {

std::string lowercase(std::string text) {
  // The lambda takes unsigned char because tolower is undefined for the negative values a plain
  // char can hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

PluginInitResult DeepLinkPlugin::initialize(Application& app) {
  app_ = &app;
  schemes_ = app.context().plugins.deep_link.desktop_schemes;
  // Must follow the assignment of schemes_, which links_in compares against.
  current_ = links_in(app.launch().args);
  // Links from later starts become one page event per start, kept until the page listens.
  set_sink([&app](std::vector<std::string> links) {
    app.events().emit(kNewUrlEvent, nlohmann::json(links).dump(
                                        -1, ' ', false, nlohmann::json::error_handler_t::replace));
  });
  // The links of the command line belong to the first page load; a reload must not see a
  // transfer again.
  app.router().add_plugin_command(
      "deep-link", "get_current", [this, &app](const nlohmann::json&, Responder r) {
        if (app.page_loads() > 1 || current_.empty()) {
          r.resolve("null");
        } else {
          r.resolve(nlohmann::json(current_).dump(-1, ' ', false,
                                                  nlohmann::json::error_handler_t::replace));
        }
      });
  return std::monostate{};
}

std::optional<std::string> DeepLinkPlugin::register_all() {
  if (app_ == nullptr) return "the deep-link plugin is not initialized";
  const auto& folders = app_->folders();
  SchemeRegistration registration{
      .desktop_id = app_->context().package_name + "-handler.desktop",
      .display_name = app_->context().product_name,
      .program = app_->launch().program_path,
      .schemes = schemes_,
      .applications_dir = folders.user_data_home / "applications",
      .mimeapps_list = folders.user_config_home / "mimeapps.list",
  };
  return register_url_schemes(registration);
}

std::vector<std::string> DeepLinkPlugin::links_in(const std::vector<std::string>& args) const {
  std::vector<std::string> links;
  for (const auto& arg : args) {
    const auto colon = arg.find(':');
    // "--flag" and ":x" name no scheme. Only the scheme is lower-cased, and only to compare:
    // "APP:Item" matches a configured "app" and is passed on in its own spelling.
    if (colon == std::string::npos || colon == 0) continue;
    const std::string scheme = lowercase(arg.substr(0, colon));
    if (std::find(schemes_.begin(), schemes_.end(), scheme) != schemes_.end()) links.push_back(arg);
  }
  return links;
}

void DeepLinkPlugin::handle_forwarded(const std::vector<std::string>& args) {
  auto links = links_in(args);
  if (links.empty()) return;
  if (sink_) {
    sink_(std::move(links));
  } else {
    pending_.push_back(std::move(links));
  }
}

void DeepLinkPlugin::set_sink(LinkSink sink) {
  sink_ = std::move(sink);
  if (!sink_) return;
  // Held batches go out in arrival order, one call each, so a start stays one event. An empty sink
  // has returned above and leaves them waiting.
  for (auto& links : pending_) sink_(std::move(links));
  pending_.clear();
}

}  // namespace shell
