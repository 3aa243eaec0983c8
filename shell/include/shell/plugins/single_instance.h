// One instance per user: a later start hands its command line to the running one and ends.
#pragma once

#include <functional>
#include <memory>

#include "shell/application.h"
#include "shell/single_instance.h"

namespace shell {

class SingleInstancePlugin : public Plugin {
 public:
  // Called on the main thread after the forwarded links went to the deep-link plugin.
  using SecondInstanceCallback = std::function<void(Application&, const InstanceMessage&)>;

  explicit SingleInstancePlugin(SecondInstanceCallback callback = {})
      : callback_(std::move(callback)) {}

  std::string_view name() const override { return "single-instance"; }
  PluginInitResult initialize(Application& app) override;

 private:
  SecondInstanceCallback callback_;
  std::unique_ptr<PrimaryInstance> primary_;
};

}  // namespace shell
