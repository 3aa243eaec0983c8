/*
 * Drives the store plugin through its text commands and checks both the JSON answers and the files
 * in the data folder. A load answers a numeric rid, which later commands pass back to name the
 * store. Values stay in memory until save, so a restart is played by destroying one Session and
 * building another over the same folder. TempHome is declared before the Session in each test, so
 * it is destroyed after it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <vector>

#include "shell/plugins/store.h"
#include "support/plugin_harness.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using korvan::testing::PluginHarness;
using korvan::testing::read_text;
using korvan::testing::TempHome;
using korvan::testing::value_of;
using korvan::testing::write_text;
using nlohmann::json;

// One run of the program with the store plugin.
class Session {
 public:
  shell::Reply call(const std::string& command, const json& args) {
    return harness_.call("plugin:store|" + command, args.dump());
  }
  // Parses without exceptions: an answer that is not JSON becomes a discarded value, so the
  // caller's comparison fails instead of the test aborting on a throw.
  json value(const std::string& command, const json& args) {
    return json::parse(value_of(call(command, args)), nullptr, false);
  }
  fs::path data() { return harness_.app().folders().data; }

 private:
  PluginHarness harness_{korvan::testing::plugins<shell::StorePlugin>()};
};

std::vector<fs::path> files_in(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  return files;
}

TEST(StorePlugin, SavedValuesComeBackAfterARestart) {
  TempHome home;
  fs::path file;
  {
    // The inner scope ends this session before the file is read, so the second one can know the
    // values only from disk.
    Session session;
    file = session.data() / "storage-bootstrap.json";
    const json rid = session.value("load", {{"path", "storage-bootstrap.json"}});
    ASSERT_TRUE(rid.is_number_integer()) << rid;
    // Another spelling of the same path must answer the same rid; two stores over one file would
    // overwrite each other's saves.
    EXPECT_EQ(session.value("load", {{"path", "./storage-bootstrap.json"}}), rid);
    EXPECT_EQ(session.value("get_store", {{"path", "storage-bootstrap.json"}}), rid);
    // get_store only finds stores already loaded, and other.json never was, so the answer is null.
    EXPECT_EQ(session.value("get_store", {{"path", "other.json"}}), nullptr);

    session.value("set", {{"rid", rid}, {"key", "dataRoot"}, {"value", "/media/cards"}});
    session.value("set", {{"rid", rid}, {"key", "gone"}, {"value", {{"a", 1}}}});
    EXPECT_FALSE(fs::exists(file)) << "nothing is written before save";
    // delete answers whether the key was there, hence true and then false for the same key.
    EXPECT_EQ(session.value("delete", {{"rid", rid}, {"key", "gone"}}), true);
    EXPECT_EQ(session.value("delete", {{"rid", rid}, {"key", "gone"}}), false);
    session.value("set", {{"rid", rid}, {"key", "count"}, {"value", 3}});
    session.value("save", {{"rid", rid}});
  }
  EXPECT_EQ(json::parse(read_text(file)), json({{"dataRoot", "/media/cards"}, {"count", 3}}));
  EXPECT_EQ(files_in(file.parent_path()), std::vector{file}) << "no temporary file is left";

  Session restarted;
  const json rid = restarted.value("load", {{"path", "storage-bootstrap.json"}});
  // Takes args by value, so the rid can be added to the copy; the empty default serves commands
  // that need nothing else, such as length.
  const auto query = [&](const char* command, json args = json::object()) {
    args["rid"] = rid;
    return restarted.value(command, args);
  };
  // get answers a pair of value and found flag, which tells an absent key from a stored null.
  EXPECT_EQ(query("get", {{"key", "dataRoot"}}), json::array({"/media/cards", true}));
  EXPECT_EQ(query("get", {{"key", "gone"}}), json::array({nullptr, false}));
  EXPECT_EQ(query("has", {{"key", "count"}}), true);
  EXPECT_EQ(query("length"), 2);
  // Ordered by key, not by insertion: dataRoot was set before count.
  EXPECT_EQ(query("keys"), json::array({"count", "dataRoot"}));
  EXPECT_EQ(query("values"), json::array({3, "/media/cards"}));
  EXPECT_EQ(query("entries"), json::parse(R"([["count",3],["dataRoot","/media/cards"]])"));

  // Changes the file behind the running session. reload must replace the entries, not merge them,
  // so dataRoot disappears.
  write_text(file, R"({"count": 4})");
  query("reload");
  EXPECT_EQ(query("entries"), json::parse(R"([["count",4]])"));
  query("clear");
  EXPECT_EQ(query("length"), 0);
  EXPECT_EQ(json::parse(read_text(file)), json({{"count", 4}})) << "clear does not save";
}

TEST(StorePlugin, DefaultsFillAMissingFileAndComeBackOnReset) {
  TempHome home;
  Session session;
  // No prefs.json is written beforehand, so theme can only come from the defaults: dark at load,
  // light after set, dark again after reset.
  const json rid = session.value(
      "load", {{"path", "prefs.json"}, {"options", {{"defaults", {{"theme", "dark"}}}}}});
  session.value("set", {{"rid", rid}, {"key", "theme"}, {"value", "light"}});
  session.value("reset", {{"rid", rid}});
  EXPECT_EQ(session.value("get", {{"rid", rid}, {"key", "theme"}}), json::array({"dark", true}));
}

TEST(StorePlugin, RefusesCorruptFilesAndPathsOutsideTheScope) {
  TempHome home;
  Session session;
  write_text(session.data() / "broken.json", "{\"a\": ");
  write_text(session.data() / "list.json", "[1, 2]");
  // Each error is searched for as a part of the answer, so a case may give just the telling piece.
  // The rid 99 is unknown because no load in this session succeeds.
  const struct {
    std::string command;
    json args;
    std::string error;
  } cases[] = {
      {"load",
       {{"path", "broken.json"}},
       "failed to load store at path: " + (session.data() / "broken.json").string()},
      {"load", {{"path", "list.json"}}, "not a JSON object"},
      {"load", {{"path", "../escape.json"}}, "forbidden path: ../escape.json"},
      {"load", {{"path", (home.path() / "x.json").string()}}, "forbidden path"},
      {"get", {{"rid", 99}, {"key", "a"}}, "no store with resource id 99"},
  };
  for (const auto& c : cases) {
    const auto reply = session.call(c.command, c.args);
    EXPECT_FALSE(reply.ok) << c.args;
    EXPECT_NE(reply.body.find(c.error), std::string::npos) << c.args << " -> " << reply.body;
  }
  EXPECT_EQ(read_text(session.data() / "broken.json"), "{\"a\": ") << "left as it was";
}

}  // namespace
