#include "shell/plugins/event.h"

#include <nlohmann/json.hpp>

namespace shell {

PluginInitResult EventPlugin::initialize(Application& app) {
  auto& router = app.router();
  auto& events = app.events();
  // listen {event, handler}: the page's listener id; answers it back.
  router.add_plugin_command("event", "listen", [&events](const nlohmann::json& args, Responder r) {
    const auto id = args.at("handler").get<std::int64_t>();
    events.listen(args.at("event").get<std::string>(), id);
    r.resolve(nlohmann::json(id).dump());
  });
  router.add_plugin_command("event", "unlisten",
                            [&events](const nlohmann::json& args, Responder r) {
                              events.unlisten(args.at("event").get<std::string>(),
                                              args.at("eventId").get<std::int64_t>());
                              r.resolve("null");
                            });
  // emit {event, payload?}: one page event for every listener of the page.
  const auto emit = [&events](const nlohmann::json& args, Responder r) {
    const auto payload = args.contains("payload") ? args.at("payload") : nlohmann::json();
    events.emit(args.at("event").get<std::string>(), payload.dump());
    r.resolve("null");
  };
  router.add_plugin_command("event", "emit", emit);
  router.add_plugin_command("event", "emit_to", emit);  // one window: the same as emit
  return std::monostate{};
}

}  // namespace shell
