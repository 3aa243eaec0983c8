/*
 * Claims the application's instance key at start: a failed claim returns its error, a start
 * forwarded to the primary ends with exit code 0, and the primary itself keeps listening and
 * passes each message on, on the main thread.
 */
#include "shell/plugins/single_instance.h"

#include "shell/plugins/deep_link.h"

namespace shell {

PluginInitResult SingleInstancePlugin::initialize(Application& app) {
  auto claim = claim_single_instance(app.instance_key(), {app.launch().args, app.launch().cwd});
  if (auto* error = std::get_if<std::string>(&claim)) return *error;
  if (std::holds_alternative<ForwardedToPrimary>(claim)) return ExitProcess{0};

  primary_ = std::move(std::get<std::unique_ptr<PrimaryInstance>>(claim));
  primary_->start([&app, this](InstanceMessage message) {
    Application::post_to_main([&app, this, message = std::move(message)] {
      // Links are handled before the callback runs.
      if (auto* deep_link = app.plugin<DeepLinkPlugin>()) deep_link->handle_forwarded(message.args);
      if (callback_) callback_(app, message);
    });
  });
  return std::monostate{};
}

}  // namespace shell
