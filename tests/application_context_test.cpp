#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "context/application_context.h"
#include "program_plugins.h"
#include "support/plugin_harness.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using korvan::testing::PluginHarness;
using korvan::testing::TempHome;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The plugin commands the web UI's own sources call: every 'plugin:<plugin>|<command>' literal,
// and the store's commands, which ui/platform/store.ts names by their short names.
std::set<std::string> commands_the_page_calls() {
  const std::regex plugin_command(R"(['"`](plugin:[a-z-]+\|[a-z_-]+)['"`])");
  const std::regex store_command(R"(this\.call(?:<[^>]*>)?\('([a-z_]+)')");
  std::set<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(KORVAN_UI_DIR)) {
    const auto path = entry.path().generic_string();
    if (!entry.is_regular_file() || path.find("/node_modules/") != std::string::npos) continue;
    const auto extension = entry.path().extension();
    if (extension != ".ts" && extension != ".tsx") continue;
    const auto text = read_file(entry.path());
    for (std::sregex_iterator m(text.begin(), text.end(), plugin_command), end; m != end; ++m) {
      found.insert((*m)[1]);
    }
    if (entry.path().filename() == "store.ts") {
      for (std::sregex_iterator m(text.begin(), text.end(), store_command), end; m != end; ++m) {
        found.insert("plugin:store|" + (*m)[1].str());
      }
    }
  }
  return found;
}

TEST(CommandAllowList, GrantsEveryCommandThePageCalls) {
  const auto list = korvan::command_allow_list();
  const auto called = commands_the_page_calls();
  // The scan itself works: these are called through the platform wrappers.
  for (const char* known : {"plugin:sql|load", "plugin:fs|write_file", "plugin:store|set"}) {
    EXPECT_TRUE(called.contains(known)) << known;
  }
  for (const auto& key : called) EXPECT_TRUE(list.contains(key)) << key;
}

// A grant without a plugin behind it would open a command to the page the day a plugin of that
// name arrived, unreviewed.
TEST(CommandAllowList, GrantsOnlyCommandsTheProgramsPluginsServe) {
  TempHome home;
  PluginHarness harness(korvan::program_plugins());
  for (const auto& [key, grants] : korvan::command_allow_list()) {
    EXPECT_TRUE(harness.app().router().serves(key)) << key;
  }
}

TEST(CommandAllowList, GrantsOnlyTheOwnPageOfWindowMain) {
  for (const auto& [key, grants] : korvan::command_allow_list()) {
    EXPECT_TRUE(key.starts_with("plugin:") && key.find('|') != std::string::npos) << key;
    for (const auto& grant : grants) {
      EXPECT_EQ(grant.window, "main") << key;
      EXPECT_TRUE(grant.local_only) << key;
    }
  }
}

TEST(CommandAllowList, RefusesCommandsOutsideTheListWithTheirName) {
  TempHome home;
  PluginHarness harness({});
  const auto list = korvan::command_allow_list();
  for (const char* refused : {"plugin:opener|open_url", "plugin:opener|open_path",
                              "plugin:shell|execute", "plugin:fs|watch"}) {
    EXPECT_FALSE(list.contains(refused)) << refused;
    const auto reply = harness.call(refused, "{}");
    EXPECT_FALSE(reply.ok) << refused;
    EXPECT_EQ(reply.body,
              std::string("Command ") + refused + " not allowed by the permissions of window main");
  }
  // Program commands are the dispatcher's, not the allow-list's.
  EXPECT_FALSE(list.contains("create_cloze_note"));
}

TEST(FileAccessScope, EveryPatternStandsForAPerUserFolder) {
  TempHome home;
  PluginHarness harness({});
  const auto& folders = harness.app().folders();
  const auto& scope = harness.app().file_scope();
  const std::vector<std::pair<std::string, fs::path>> variables = {
      {"$APPCONFIG", folders.config},
      {"$APPDATA", folders.data},
      {"$APPLOCALDATA", folders.local_data},
      {"$APPCACHE", folders.cache},
      {"$APPLOG", folders.log}};
  for (const auto& pattern : korvan::file_access_scope().allow) {
    const bool recursive = pattern.path.ends_with("/**");
    const auto variable =
        recursive ? pattern.path.substr(0, pattern.path.size() - 3) : pattern.path;
    const auto folder = std::find_if(variables.begin(), variables.end(),
                                     [&](const auto& known) { return known.first == variable; });
    ASSERT_NE(folder, variables.end()) << pattern.path;
    EXPECT_TRUE(scope.allows(folder->second)) << pattern.path;
    if (recursive) {
      EXPECT_TRUE(scope.allows(folder->second / "a" / "b.txt")) << pattern.path;
    }
  }
  EXPECT_TRUE(korvan::file_access_scope().deny.empty());
  EXPECT_FALSE(scope.allows(folders.home / "elsewhere.txt"));
}

TEST(ApplicationContext, OneNameAndVersionThroughout) {
  const auto context = korvan::make_application_context({});
  // The identifier names the user's data folders and the package name the registered link
  // scheme: a change would leave the user's decks and links behind.
  EXPECT_EQ(context.identifier, "app.korvan.dedod");
  EXPECT_EQ(context.package_name, "korvan-learn");
  EXPECT_EQ(context.version, KORVAN_PROJECT_VERSION);  // the build's own version
  ASSERT_EQ(context.windows.size(), 1u);
  const auto& window = context.windows.front();
  EXPECT_EQ(window.label, korvan::kMainWindow);
  EXPECT_EQ(window.title, context.product_name);
  // The window opens the web UI's entry page.
  EXPECT_TRUE(fs::exists(fs::path(KORVAN_UI_DIR) / window.url)) << window.url;
  EXPECT_EQ(context.plugins.deep_link.desktop_schemes,
            std::vector<std::string>{context.package_name});
  // The README and the end-to-end harness (e2e/harness/session.mjs) name this variable.
  EXPECT_EQ(context.plugins.dialog.automation_answers_variable, "KORVAN_DEDOD_DIALOG_ANSWERS");
  // The page's bridge wrappers (ui/platform) call window.korvanShell.
  EXPECT_EQ(context.bridge.page_global, "korvanShell");
}

TEST(ApplicationContext, DrawsARoundedOpaqueBadge) {
  const auto icon = korvan::default_window_icon();
  ASSERT_GT(icon.width, 0);
  ASSERT_EQ(icon.rgba.size(), static_cast<std::size_t>(icon.width * icon.height * 4));
  const auto alpha = [&](int x, int y) { return icon.rgba[(y * icon.width + x) * 4 + 3]; };
  EXPECT_EQ(alpha(icon.width / 2, icon.height / 2), 255);  // solid in the middle
  EXPECT_LT(alpha(0, 0), 255);                             // rounded corners
}

}  // namespace
