/*
 * Builds a fresh plugin list on each call and hands its ownership to the caller. The order of the
 * push_back calls is the order of the vector, so a line inserted here moves the plugins after it
 * back by one place.
 */
#include "program_plugins.h"

#include "access/collection_gate.h"
#include "access/path_checks.h"
#include "context/storage_scope.h"
#include "shell/gtk/dialog_plugin.h"
#include "shell/gtk/opener_plugin.h"
#include "shell/plugins/deep_link.h"
#include "shell/plugins/fs.h"
#include "shell/plugins/path.h"
#include "shell/plugins/persisted_scope.h"
#include "shell/plugins/single_instance.h"
#include "shell/plugins/sql.h"
#include "shell/plugins/store.h"

namespace korvan {

std::vector<std::unique_ptr<shell::Plugin>> program_plugins() {
  std::vector<std::unique_ptr<shell::Plugin>> plugins;
  // The single-instance plugin comes first, so a second start ends before anything else starts.
  plugins.push_back(std::make_unique<shell::SingleInstancePlugin>());
  plugins.push_back(std::make_unique<shell::DeepLinkPlugin>());
  plugins.push_back(std::make_unique<shell::StorePlugin>());
  plugins.push_back(std::make_unique<shell::gtk::DialogPlugin>());
  plugins.push_back(std::make_unique<shell::gtk::OpenerPlugin>());
  plugins.push_back(std::make_unique<shell::FsPlugin>());
  // Saved scopes and SQL take the program's own rules as functions handed to their constructors;
  // the other plugins in this list are built without arguments.
  plugins.push_back(std::make_unique<shell::PersistedScopePlugin>(saved_scope_serves));
  plugins.push_back(
      std::make_unique<shell::SqlPlugin>(access::page_database_gate, access::page_write_gate));
  plugins.push_back(std::make_unique<shell::PathPlugin>());
  return plugins;
}

}  // namespace korvan
