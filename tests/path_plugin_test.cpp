/*
 * Sends path commands through the plugin harness as JSON text and compares the parsed answers with
 * expected values. The first test ties folder names and numeric codes to places below a temporary
 * home; the second feeds made-up paths to the path arithmetic, so none of them has to exist on
 * disk.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <vector>

#include "shell/plugins/path.h"
#include "support/plugin_harness.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using korvan::testing::PluginHarness;
using korvan::testing::TempHome;
using korvan::testing::value_of;
using nlohmann::json;

class PathPlugin : public ::testing::Test {
 protected:
  // Parsing runs with exceptions off: an answer that is not JSON becomes a discarded value, which
  // fails the comparison instead of ending the test with a throw.
  json value(const std::string& command, const json& args) {
    return json::parse(value_of(harness.call("plugin:path|" + command, args.dump())), nullptr,
                       false);
  }

  // Must stay above the harness: members are built in this order and destroyed in reverse, so the
  // home is there before the harness and outlives it.
  TempHome home;
  PluginHarness harness{korvan::testing::plugins<shell::PathPlugin>()};
};

TEST_F(PathPlugin, ResolvesEachFolderByNameAndCode) {
  const fs::path root = home.path();
  const fs::path data = root / ".local/share/app.korvan.dedod";
  const struct {
    json name;
    json code;
    fs::path folder;
  } cases[] = {
      {"AppConfig", 13, root / ".config/app.korvan.dedod"},
      {"AppData", 14, data},
      {"AppLocalData", 15, data},
      {"AppCache", 16, root / ".cache/app.korvan.dedod"},
      {"AppLog", 17, data / "logs"},
      {"Home", 11, root},
      {"Temp", 12, fs::temp_directory_path().lexically_normal()},
  };
  // Each folder is asked for twice, by name and by code, and both must give the same string;
  // AppData and AppLocalData share one folder.
  for (const auto& c : cases) {
    EXPECT_EQ(value("resolve_directory", {{"directory", c.name}}), c.folder.string()) << c.name;
    EXPECT_EQ(value("resolve_directory", {{"directory", c.code}}), c.folder.string()) << c.code;
  }
  // An optional path is appended and normalised, so "decks/./1.json" ends as "decks/1.json" below
  // the data folder.
  EXPECT_EQ(value("resolve_directory", {{"directory", "AppData"}, {"path", "decks/./1.json"}}),
            (data / "decks/1.json").string());
  EXPECT_FALSE(harness.call("plugin:path|resolve_directory", R"({"directory":"Documents"})").ok);
}

// join and resolve differ on a later absolute part: join turns "a", "/b" into "a/b", while resolve
// starts again at "/z" and gives "/z/w". In the second join case "a/.." cancels out, and the empty
// part and the closing slash leave no trace.
TEST_F(PathPlugin, ComputesPathsLexically) {
  const struct {
    std::string command;
    json args;
    json expected;
  } cases[] = {
      {"join", {{"paths", {"/data", "decks", "1.json"}}}, "/data/decks/1.json"},
      {"join", {{"paths", {"/data/", "./a/../b/", ""}}}, "/data/b"},
      {"join", {{"paths", {"a", "/b"}}}, "a/b"},
      {"join", {{"paths", json::array()}}, "."},
      {"normalize", {{"path", "/a//b/../c/."}}, "/a/c"},
      {"resolve", {{"paths", {"/x", "y", "/z", "w"}}}, "/z/w"},
      {"dirname", {{"path", "/a/b.json"}}, "/a"},
      {"dirname", {{"path", "/a/"}}, "/"},
      {"dirname", {{"path", "b.json"}}, "."},
      {"basename", {{"path", "/a/b.json"}}, "b.json"},
      {"basename", {{"path", "/a/b.json"}, {"ext", ".json"}}, "b"},
      {"extname", {{"path", "/a/b.tar.gz"}}, ".gz"},
      {"extname", {{"path", "/a/.hidden"}}, ""},
      {"is_absolute", {{"path", "/a"}}, true},
      {"is_absolute", {{"path", "a"}}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(value(c.command, c.args), c.expected) << c.command << c.args;
}

}  // namespace
