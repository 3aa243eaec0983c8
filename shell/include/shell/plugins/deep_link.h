// Links of the program's own URL schemes: registered with the desktop, the links the program
// was started with, and the links that later starts hand over.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/application.h"

namespace shell {

inline constexpr const char* kNewUrlEvent = "deep-link://new-url";

class DeepLinkPlugin : public Plugin {
 public:
  using LinkSink = std::function<void(std::vector<std::string>)>;

  std::string_view name() const override { return "deep-link"; }
  PluginInitResult initialize(Application& app) override;

  // Writes the desktop entry and makes it the default handler of every configured scheme.
  std::optional<std::string> register_all();

  // The links among `args` whose scheme is configured, in their order.
  std::vector<std::string> links_in(const std::vector<std::string>& args) const;

  // The links of the program's own command line.
  const std::vector<std::string>& current() const { return current_; }

  // Links from a later start (main thread). Kept until a sink takes them.
  void handle_forwarded(const std::vector<std::string>& args);
  void set_sink(LinkSink sink);

 private:
  Application* app_ = nullptr;
  std::vector<std::string> schemes_;
  std::vector<std::string> current_;
  std::vector<std::vector<std::string>> pending_;
  LinkSink sink_;
};

}  // namespace shell
