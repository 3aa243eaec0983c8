#include "context/application_context.h"

// Generated at build time from the web UI's build output.
std::span<const shell::EmbeddedAsset> korvan_ui_assets();

namespace korvan {

shell::ApplicationContext build_application_context() {
  return make_application_context(korvan_ui_assets());
}

}  // namespace korvan
