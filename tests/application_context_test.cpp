#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "context/application_context.h"

namespace {

TEST(CommandAllowList, HoldsEveryKeyAndGrantOfWindowMain) {
  const auto list = korvan::command_allow_list();
  EXPECT_EQ(list.size(), 134u);
  const size_t grants = std::accumulate(list.begin(), list.end(), size_t{0},
                                        [](size_t sum, const auto& entry) {
                                          return sum + entry.second.size();
                                        });
  EXPECT_EQ(grants, 145u);
  for (const auto& [key, key_grants] : list) {
    EXPECT_TRUE(key.starts_with("plugin:") && key.find('|') != std::string::npos) << key;
    for (const auto& grant : key_grants) {
      EXPECT_EQ(grant.window, "main") << key;
      EXPECT_TRUE(grant.local_only) << key;
    }
  }
  EXPECT_EQ(list.at("plugin:fs|mkdir").size(), 3u);
  EXPECT_EQ(list.at("plugin:fs|write_text_file").size(), 2u);
  EXPECT_EQ(list.at("plugin:fs|open").size(), 1u);
}

TEST(CommandAllowList, GrantsWhatThePageCallsAndNothingThatOpensUrls) {
  const auto list = korvan::command_allow_list();
  const std::vector<std::string> called = {
      "plugin:sql|load", "plugin:sql|select", "plugin:sql|execute", "plugin:sql|close",
      "plugin:store|load", "plugin:store|get", "plugin:store|set", "plugin:store|delete",
      "plugin:store|save", "plugin:fs|exists", "plugin:fs|mkdir", "plugin:fs|read_file",
      "plugin:fs|read_text_file", "plugin:fs|write_file", "plugin:fs|write_text_file",
      "plugin:fs|remove", "plugin:path|resolve_directory", "plugin:path|join",
      "plugin:dialog|open", "plugin:dialog|save", "plugin:dialog|message",
      "plugin:opener|reveal_item_in_dir", "plugin:deep-link|get_current", "plugin:event|listen",
      "plugin:event|unlisten"};
  for (const auto& key : called) EXPECT_TRUE(list.contains(key)) << key;
  for (const char* refused : {"plugin:opener|open_url", "plugin:opener|open_path",
                              "plugin:shell|execute", "create_cloze_note"}) {
    EXPECT_FALSE(list.contains(refused)) << refused;
  }
}

TEST(FileAccessScope, FourteenPatternsInOrder) {
  const auto scope = korvan::file_access_scope();
  std::vector<std::string> paths;
  for (const auto& pattern : scope.allow) paths.push_back(pattern.path);
  const std::vector<std::string> expected = {
      "$APPCONFIG",  "$APPCONFIG/**", "$APPLOCALDATA", "$APPLOCALDATA/**", "$APPCONFIG",
      "$APPCONFIG/**", "$APPDATA",    "$APPDATA/**",   "$APPLOCALDATA",    "$APPLOCALDATA/**",
      "$APPCACHE",   "$APPCACHE/**",  "$APPLOG",       "$APPLOG/**"};
  EXPECT_EQ(paths, expected);
  EXPECT_TRUE(scope.deny.empty());
}

TEST(ApplicationContext, IdentityWindowAndIcon) {
  const auto context = korvan::make_application_context({});
  EXPECT_EQ(context.product_name, "KORVAN Dedod");
  EXPECT_EQ(context.version, "0.1.3");
  EXPECT_EQ(context.identifier, "app.korvan.dedod");
  EXPECT_EQ(context.package_name, "korvan-learn");
  ASSERT_EQ(context.windows.size(), 1u);
  const auto& window = context.windows.front();
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.title, "KORVAN Dedod");
  EXPECT_EQ(window.url, "index.html");
  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(window.height, 600);
  EXPECT_TRUE(window.maximized);
  EXPECT_EQ(window.background_color.red, 6);
  EXPECT_EQ(window.background_color.green, 7);
  EXPECT_EQ(window.background_color.blue, 17);
  EXPECT_EQ(window.background_color.alpha, 255);
  EXPECT_EQ(context.plugins.deep_link.desktop_schemes, std::vector<std::string>{"korvan-learn"});
  // The page's bridge wrappers (ui/platform) call window.korvanShell.
  EXPECT_EQ(context.bridge.page_global, "korvanShell");
  EXPECT_EQ(context.default_icon.width, 32);
  EXPECT_EQ(context.default_icon.height, 32);
  EXPECT_EQ(context.default_icon.rgba.size(), 4096u);
}

}  // namespace
