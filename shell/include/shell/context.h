// What a program hands the shell when it builds its application: identity, windows, plugin
// configuration, the bridge's names, web files, icon and the access rules of the page.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shell/assets.h"

namespace shell {

struct Rgba {
  std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
};

struct WindowDefinition {
  std::string label;
  std::string title;
  std::string url;  // a page of the embedded assets
  int width = 800;
  int height = 600;
  bool maximized = false;
  Rgba background_color;
};

struct DeepLinkConfig {
  std::vector<std::string> desktop_schemes;
};

struct DialogConfig {
  // In automation sessions the dialogs take their answers, in order, from this environment
  // variable (a JSON list; see shell/dialog_answers.h) instead of showing native dialogs.
  std::string automation_answers_variable;
};

struct PluginConfig {
  DeepLinkConfig deep_link;
  DialogConfig dialog;
};

// The names the page's side of the bridge goes by.
struct BridgeNames {
  std::string page_global;      // window.<page_global> offers invoke, listen and unlisten
  std::string message_channel;  // the script message handler that carries the calls
};

struct Icon {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, row by row
};

// One permission for a command key: who may call it.
struct CommandGrant {
  std::string window;      // the calling window's label
  bool local_only = true;  // only the application's own pages, never a remote origin
};

// "plugin:<plugin>|<command>" -> grants.
using CommandAllowList = std::map<std::string, std::vector<CommandGrant>, std::less<>>;

// A path pattern with variables such as "$APPDATA/**".
struct ScopePattern {
  std::string path;
};

struct FileAccessScope {
  std::vector<ScopePattern> allow;
  std::vector<ScopePattern> deny;
};

struct ApplicationContext {
  std::string product_name;
  std::string version;
  std::string identifier;    // reverse-domain name; names the per-user folders
  std::string package_name;  // also the name given to automation sessions
  std::vector<WindowDefinition> windows;
  PluginConfig plugins;
  BridgeNames bridge;
  AssetTable assets;
  // Sent with every HTML page of `assets` as its Content-Security-Policy; empty sends none.
  std::string content_security_policy;
  Icon default_icon;
  CommandAllowList allow_list;
  FileAccessScope file_scope;
};

}  // namespace shell
