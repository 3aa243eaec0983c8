#include "shell/file_scope.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "access/storage_layout.h"
#include "context/application_context.h"
#include "context/storage_scope.h"
#include "dispatcher.h"
#include "shell/dialog_answers.h"
#include "shell/plugins/persisted_scope.h"
#include "support/plugin_harness.h"
#include "support/schema.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using korvan::testing::PluginHarness;
using korvan::testing::read_text;
using korvan::testing::TempHome;
using korvan::testing::write_text;

TEST(FileScope, AllowsThePerUserFoldersAndNothingElse) {
  TempHome home;
  PluginHarness harness({});
  const auto& folders = harness.app().folders();
  const auto& scope = harness.app().file_scope();
  const fs::path outside = home.path() / "outside";
  write_text(outside / "secret.txt", "secret");
  fs::create_directories(folders.data / "real");
  fs::create_directory_symlink(outside, folders.data / "link-out");
  fs::create_directory_symlink(folders.data / "real", folders.data / "link-in");

  const struct {
    fs::path path;
    bool allowed;
  } cases[] = {
      {folders.data / "deck.json", true},
      {folders.data, true},
      {folders.config / "settings.json", true},
      {folders.local_data / "a/b/c", true},
      {folders.cache / "thumbs/1.png", true},
      {folders.log / "korvan.log", true},
      {folders.data / "link-in/file", true},
      {"/etc/passwd", false},
      {home.path() / "other", false},
      {home.path(), false},
      {folders.data / "../other/x", false},
      {"deck.json", false},
      {folders.data / "link-out", false},
      {folders.data / "link-out/secret.txt", false},
      {folders.user_data_home / "app.korvan.dedod-evil/x", false},
      {folders.user_data_home, false},
  };
  for (const auto& c : cases) EXPECT_EQ(scope.allows(c.path), c.allowed) << c.path;
}

TEST(FileScope, DeniedPatternsWinOverAllowedOnes) {
  TempHome home;
  const auto folders = shell::resolve_user_folders("app.korvan.dedod");
  const shell::FileScope scope({{{"$APPDATA/**"}}, {{"$APPDATA/secret/**"}}}, folders);
  EXPECT_TRUE(scope.allows(folders.data / "media/a.png"));
  EXPECT_FALSE(scope.allows(folders.data / "secret"));
  EXPECT_FALSE(scope.allows(folders.data / "secret/key.txt"));
  EXPECT_TRUE(scope.allows(folders.data / "secretive.txt"));  // a prefix is not a folder
}

TEST(FileScope, NormalizePathKeepsRelativePathsInsideTheirBase) {
  const fs::path base = "/base/folder";
  const struct {
    fs::path path;
    fs::path base;
    std::optional<fs::path> expected;
  } cases[] = {
      {"a/b.json", base, base / "a/b.json"},
      {"a/../b.json", base, base / "b.json"},
      {"./a/./b", base, base / "a/b"},
      {"..", base, std::nullopt},
      {"../x", base, std::nullopt},
      {"a/../../x", base, std::nullopt},
      {"/abs/../x", {}, fs::path("/x")},
      {"relative", {}, std::nullopt},
      {"", base, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shell::normalize_path(c.path, c.base), c.expected) << c.path << " in " << c.base;
  }
}

TEST(FileScope, ExtensionsSurviveARestartOnceEach) {
  TempHome home;
  const fs::path decks = home.path() / "Decks";
  const fs::path single = home.path() / "export.json";
  fs::path saved;
  {
    PluginHarness first(korvan::testing::plugins<shell::PersistedScopePlugin>());
    auto& scope = first.app().file_scope();
    EXPECT_FALSE(scope.allows(decks / "a.json"));
    scope.allow({decks, true});
    scope.allow({decks, true});
    scope.allow({single, false});
    EXPECT_TRUE(scope.allows(decks / "a.json"));
    saved = first.app().folders().data / shell::kPersistedScopeFile;
  }
  EXPECT_EQ(nlohmann::json::parse(read_text(saved)).size(), 2u);

  PluginHarness restarted(korvan::testing::plugins<shell::PersistedScopePlugin>());
  const auto& scope = restarted.app().file_scope();
  EXPECT_TRUE(scope.allows(decks / "sub/a.json"));
  EXPECT_TRUE(scope.allows(single));
  EXPECT_FALSE(scope.allows(home.path() / "export.json.bak"));

  // Without the plugin the extensions are gone: the plugin is what brings them back.
  PluginHarness bare({});
  EXPECT_FALSE(bare.app().file_scope().allows(decks / "a.json"));
}

TEST(FileScope, ChosenDataRootIsReachableFromTheStart) {
  TempHome home;
  const fs::path data = shell::resolve_user_folders(korvan::kIdentifier).data;
  const struct {
    std::string bootstrap;
    bool allowed;
  } cases[] = {
      {R"({"dataRoot": ")" + (home.path() / "Storage").string() + R"("})", true},
      {R"({"dataRoot": "   "})", false},
      {R"({"dataRoot": "Storage"})", false},
      {R"({"dataRoot": 7})", false},
      {"{not json", false},
  };
  write_text(home.path() / "Storage" / "korvan-learn.db", "");  // the storage layout is there
  for (const auto& c : cases) {
    write_text(data / korvan::kStorageBootstrapFile, c.bootstrap);
    PluginHarness harness({});
    EXPECT_EQ(harness.app().file_scope().allows(home.path() / "Storage/decks/1.json"), c.allowed)
        << c.bootstrap;
  }
}

// Guards: a data root the page wrote into the bootstrap file opening "/", the home folder, a
// system folder or any folder without the storage layout to it at the next start; the layout
// the backend's commands check against falls back to the default one as well.
TEST(FileScope, TheBootstrapTakesOnlyAFolderThatHoldsTheStorageLayout) {
  TempHome home;
  const fs::path data = shell::resolve_user_folders(korvan::kIdentifier).data;
  const fs::path storage = home.path() / "Storage";
  write_text(storage / "korvan-learn.db", "");
  write_text(home.path() / "korvan-learn.db", "");  // the home folder holding one changes nothing
  write_text(home.path() / "NoDatabase" / "media" / "a.png", "x");
  write_text(home.path() / "NotSqlite" / "korvan-learn.db", "plain text");
  fs::create_directories(home.path() / "LinkedDatabase");
  fs::create_symlink(storage / "korvan-learn.db", home.path() / "LinkedDatabase/korvan-learn.db");
  fs::create_symlink("/", home.path() / "LinkToRoot");
  const struct {
    std::string root;
    std::string refused;  // the reason, "" when taken
  } cases[] = {
      {storage.string(), ""},
      {storage.string() + "/", ""},
      {"/", "the root folder"},
      {"/etc", "a system folder"},
      {"/usr/share", "a system folder"},
      {"/proc/self/root", "the root folder"},
      {home.path().string(), "the home folder"},
      {(home.path() / "LinkToRoot").string(), "the root folder"},
      {(home.path() / ".local").string(), "the home folder"},
      {data.string(), "the home folder"},
      {(home.path() / "NoDatabase").string(), "holds no korvan-learn.db"},
      {(home.path() / "NotSqlite").string(), "holds no korvan-learn.db"},
      {(home.path() / "LinkedDatabase").string(), "holds no korvan-learn.db"},
      {(home.path() / "Missing").string(), "not an existing folder"},
      {storage.string() + std::string(1, '\0'), "forbidden path: the path contains a NUL byte"},
      {"Storage", "not an absolute path"},
  };
  for (const auto& c : cases) {
    write_text(data / korvan::kStorageBootstrapFile, nlohmann::json{{"dataRoot", c.root}}.dump());
    PluginHarness harness({});
    const auto& folders = harness.app().folders();
    const auto stored = korvan::access::stored_data_root(folders);
    const auto layout = korvan::access::current_layout(folders);
    if (c.refused.empty()) {
      EXPECT_TRUE(stored.root) << c.root << ": " << stored.refused;
      EXPECT_EQ(layout.database, storage / "korvan-learn.db") << c.root;
      EXPECT_TRUE(harness.app().file_scope().allows(storage / "media/a.png")) << c.root;
      continue;
    }
    EXPECT_FALSE(stored.root) << c.root;
    EXPECT_NE(stored.refused.find(c.refused), std::string::npos)
        << c.root << ": " << stored.refused;
    EXPECT_EQ(layout.database, korvan::access::default_layout(folders).database) << c.root;
    for (const fs::path& outside :
         {fs::path("/etc/hostname"), home.path() / "notes.txt", storage / "media/a.png",
          home.path() / "NoDatabase/media/a.png"}) {
      EXPECT_FALSE(harness.app().file_scope().allows(outside)) << c.root << ": " << outside;
    }
  }
}

TEST(FileScope, StorageFolderRestoredAtStartIsNotSavedAsAnExtension) {
  TempHome home;
  const fs::path data = shell::resolve_user_folders(korvan::kIdentifier).data;
  const fs::path storage = home.path() / "Storage";
  write_text(storage / "korvan-learn.db", "");
  write_text(data / korvan::kStorageBootstrapFile,
             R"({"dataRoot": ")" + storage.string() + R"("})");
  PluginHarness harness(korvan::testing::plugins<shell::PersistedScopePlugin>());
  EXPECT_TRUE(harness.app().file_scope().allows(storage / "decks/1.json"));
  EXPECT_FALSE(fs::exists(data / shell::kPersistedScopeFile));
}

TEST(FileScope, CorruptSavedExtensionsDoNotBlockStartUp) {
  TempHome home;
  const fs::path data = shell::resolve_user_folders(korvan::kIdentifier).data;
  for (const char* saved : {"[{\"path\": ", R"({"path": "/x"})", R"([{"path": 1}, 5])"}) {
    write_text(data / shell::kPersistedScopeFile, saved);
    PluginHarness harness(korvan::testing::plugins<shell::PersistedScopePlugin>());
    EXPECT_TRUE(harness.app().file_scope().allows(data / "deck.json")) << saved;
    EXPECT_FALSE(harness.app().file_scope().allows("/x")) << saved;
  }
}

// Guards: "/", the home folder or a system folder opened with everything below it, by a dialog
// pick, a saved extension or any other road; and a picked file opening its neighbours.
TEST(FileScope, BroadFoldersAreNeverOpenedWithEverythingBelowThem) {
  TempHome home;
  PluginHarness harness({});
  auto& scope = harness.app().file_scope();
  write_text(home.path() / "Documents" / "notes.txt", "notes");
  fs::create_symlink("/etc", home.path() / "LinkToEtc");
  const struct {
    fs::path folder;
    fs::path inside;
    bool opened;
  } cases[] = {
      {"/", "/etc/hostname", false},
      {home.path(), home.path() / ".ssh/authorized_keys", false},
      {home.path().parent_path(), home.path() / ".ssh/id_ed25519", false},
      {"/etc", "/etc/passwd", false},
      {"/usr/share", "/usr/share/dict/words", false},
      {"/var", "/var/log/syslog", false},
      {"/var/lib", "/var/lib/dpkg/status", false},
      {"/root", "/root/.bashrc", false},
      {"/proc", "/proc/self/environ", false},
      {"/dev", "/dev/sda", false},
      {"/boot", "/boot/grub/grub.cfg", false},
      {"/sys", "/sys/kernel/notes", false},
      {home.path() / "LinkToEtc", "/etc/shadow", false},
      {home.path() / "Documents", home.path() / "Documents/notes.txt", true},
  };
  for (const auto& c : cases) {
    scope.allow({c.folder, true});
    EXPECT_EQ(scope.allows(c.inside), c.opened) << c.folder;
  }
  // A single file, wherever it lies, opens that file alone.
  shell::apply_choice(scope, {"/etc/hostname"}, false);
  EXPECT_TRUE(scope.allows("/etc/hostname"));
  EXPECT_FALSE(scope.allows("/etc/hosts"));
  EXPECT_FALSE(scope.allows("/etc"));
}

// A storage move from the page's side: the folder dialog's pick, the backend's copy, the
// settings naming the new root (or named back after a failure), and a restart after each.
class StorageMoveScope : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto defaults =
        korvan::access::default_layout(shell::resolve_user_folders(korvan::kIdentifier));
    fs::create_directories(defaults.database.parent_path());
    korvan::testing::create_schema(defaults.database);
    write_text(defaults.media / "a.png", "image");
    fs::create_directories(defaults.covers);
    write_text(chosen_ / "secret.txt", "not for the page");
    start();
  }

  // The program as it starts: saved extensions that serve, the storage folder in force.
  void start() {
    harness_.reset();
    std::vector<std::unique_ptr<shell::Plugin>> plugins;
    plugins.push_back(std::make_unique<shell::PersistedScopePlugin>(korvan::saved_scope_serves));
    harness_ = std::make_unique<PluginHarness>(std::move(plugins), korvan::dispatch_command);
  }

  shell::FileScope& scope() { return harness_->app().file_scope(); }
  fs::path data() { return harness_->app().folders().data; }

  void pick_folder() { shell::apply_choice(scope(), {chosen_.string()}, true); }

  shell::Reply move() {
    const auto source = korvan::access::default_layout(harness_->app().folders());
    return harness_->call("migrate_storage_files",
                          nlohmann::json{{"sourceDatabase", source.database.string()},
                                         {"sourceMedia", source.media.string()},
                                         {"sourceCovers", source.covers.string()},
                                         {"targetRoot", root_.string()}}
                              .dump());
  }

  // As setCustomDataRoot writes the settings.
  void name_root(const std::optional<fs::path>& root) {
    const auto file = data() / korvan::kStorageBootstrapFile;
    if (root) {
      write_text(file, nlohmann::json{{"dataRoot", root->string()}}.dump());
    } else {
      fs::remove(file);
    }
  }

  // What the page reaches of the chosen folder: nothing of it but the new root, once in force.
  void expect_reach(bool root_reached, const std::string& road) {
    EXPECT_FALSE(scope().allows(chosen_ / "secret.txt")) << road;
    EXPECT_FALSE(scope().allows(chosen_)) << road;
    EXPECT_EQ(scope().allows(root_ / "media" / "a.png"), root_reached) << road;
    EXPECT_EQ(scope().allows(root_ / "korvan-learn.db"), root_reached) << road;
    // The file plugin opens what it reaches from the folder that grants it: the root in force
    // must be such a folder, not only an allowed path.
    const auto placed = scope().place(fs::weakly_canonical(root_) / "deck-covers" / "c.png");
    EXPECT_EQ(placed.has_value(), root_reached) << road;
    if (placed) {
      EXPECT_EQ(placed->below, fs::path("deck-covers/c.png")) << road;
    }
  }

  std::string saved() {
    const auto file = data() / shell::kPersistedScopeFile;
    return fs::exists(file) ? nlohmann::json::parse(read_text(file)).dump() : "none";
  }

  TempHome home_;
  fs::path chosen_ = home_.path() / "Chosen";
  fs::path root_ = chosen_ / "KORVAN Dedod";
  std::unique_ptr<PluginHarness> harness_;
};

// Guards: the picked folder opened (and saved) before the user confirmed, when they answered
// No, or when the move failed; the new root not reachable after the move or after a restart.
TEST_F(StorageMoveScope, APickOpensNothingAndAFinishedMoveOnlyItsNewRoot) {
  pick_folder();  // and the user answers No
  expect_reach(false, "cancelled");
  EXPECT_EQ(saved(), "none");

  start();
  pick_folder();
  fs::create_directories(root_ / "taken");
  const auto failed = move();
  EXPECT_FALSE(failed.ok);
  EXPECT_NE(failed.body.find("Der Zielordner existiert bereits"), std::string::npos) << failed.body;
  expect_reach(false, "failed copy");
  fs::remove_all(root_);

  // A move the page never confirmed through a pick is refused before anything is copied.
  start();
  const auto unpicked = move();
  EXPECT_FALSE(unpicked.ok);
  EXPECT_FALSE(fs::exists(root_));

  pick_folder();
  ASSERT_TRUE(move().ok);
  expect_reach(false, "copied, not yet in force");
  name_root(root_);
  expect_reach(true, "finished");
  name_root(std::nullopt);  // a later step failed: the previous settings come back
  expect_reach(false, "failed after the copy");
  name_root(root_);
  expect_reach(true, "in force again");

  start();
  expect_reach(true, "after a restart");
  name_root(std::nullopt);  // back to the default folders
  expect_reach(false, "back to the default folders");
  start();
  expect_reach(false, "restarted in the default folders");
  EXPECT_EQ(saved(), "none");
}

// Guards: extensions an older version saved (the picked folder, the home folder, "/") still
// opened after an update, and a storage folder no longer in use kept open for ever.
TEST_F(StorageMoveScope, SavedExtensionsThatNoLongerServeAreDroppedAtStart) {
  write_text(root_ / "korvan-learn.db", "");
  write_text(root_ / "media" / "a.png", "image");
  const auto stale = nlohmann::json::array({
      {{"path", chosen_.string()}, {"recursive", true}},
      {{"path", home_.path().string()}, {"recursive", true}},
      {{"path", "/"}, {"recursive", true}},
      {{"path", (home_.path() / "import.csv").string()}, {"recursive", false}},
      {{"path", root_.string()}, {"recursive", true}},
  });
  for (const bool custom : {true, false}) {
    SCOPED_TRACE(custom ? "the root in force" : "the default folders in force");
    write_text(data() / shell::kPersistedScopeFile, stale.dump());
    name_root(custom ? std::optional(root_) : std::nullopt);
    start();
    expect_reach(custom, "restarted");
    EXPECT_FALSE(scope().allows(home_.path() / ".ssh" / "id_rsa"));
    EXPECT_FALSE(scope().allows("/etc/hostname"));
    EXPECT_FALSE(scope().allows(home_.path() / "import.csv"));
    const auto kept = nlohmann::json::array({{{"path", root_.string()}, {"recursive", true}}});
    EXPECT_EQ(saved(), (custom ? kept : nlohmann::json::array()).dump());
  }
}

}  // namespace
