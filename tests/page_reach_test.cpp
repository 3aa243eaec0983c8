// The page reaches the collection and nothing else: every entry that takes a path from the page
// (the fs, store, sql and opener plugins, scripted dialog answers and every backend command)
// refuses the hostile forms of a path it would otherwise accept, and touches nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "access/path_checks.h"
#include "access/storage_layout.h"
#include "dispatcher.h"
#include "shell/dialog_answers.h"
#include "shell/path_text.h"
#include "shell/plugins/fs.h"
#include "shell/plugins/persisted_scope.h"
#include "shell/plugins/sql.h"
#include "shell/plugins/store.h"
#include "shell/reveal_paths.h"
#include "support/backup_fixture.h"
#include "support/plugin_harness.h"
#include "support/schema.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using korvan::testing::write_text;
using nlohmann::json;

// A JSON string literal of `text` as it stands: bytes that are not UTF-8 go through unchanged,
// as a page (or a broken peer) could send them.
std::string literal(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Every file below `root` with its content, and every folder: what "nothing touched" compares.
std::string tree(const fs::path& root) {
  std::map<std::string, std::string> entries;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const auto relative = fs::relative(it->path(), root).string();
    if (it->is_symlink()) {
      entries[relative] = "-> " + fs::read_symlink(it->path()).string();
      it.disable_recursion_pending();
    } else if (it->is_regular_file()) {
      std::ifstream file(it->path(), std::ios::binary);
      std::ostringstream content;
      content << file.rdbuf();
      entries[relative] = content.str();
    } else {
      entries[relative] = "<folder>";
    }
  }
  std::string out;
  for (const auto& [name, content] : entries) out += name + "=" + content + "\n";
  return out;
}

// One path-taking entry: the call with the path at @PATH@, and the path it accepts there.
struct Entry {
  std::string label;
  std::string command;
  std::string args;  // JSON text with @PATH@ where the path goes
  fs::path accepted;
};

// The hostile forms of an accepted path.
struct Form {
  std::string label;
  std::function<std::string(const fs::path& accepted)> make;
};

class PageReach : public ::testing::Test {
 protected:
  void SetUp() override {
    // The collection lives in a chosen storage folder; a folder outside everything holds files
    // that an unchecked entry would read, overwrite, empty or open.
    for (const auto& root : {root_, outside_}) {
      fs::create_directories(root);
      korvan::testing::create_schema(root / "korvan-learn.db");
      write_text(root / "media" / "a.png", "image");
      write_text(root / "deck-covers" / "c.png", "cover");
      korvan::testing::BackupFixture::sample().write(root / "backup.korvan");
      write_text(root / "secret.txt", "secret");
    }
    fs::create_directories(default_.media);
    fs::create_directories(default_.covers);
    fs::create_directories(default_.database.parent_path());
    korvan::testing::create_schema(default_.database);
    fs::create_directories(picked_);
    fs::create_directories(harness_->app().folders().data);
    fs::create_symlink(outside_, harness_->app().folders().data / "link");
    harness_->use_storage_root(root_);
    harness_->choose(picked_);
    harness_->choose(root_);  // as the move to it did
  }

  static std::unique_ptr<korvan::testing::PluginHarness> make_harness() {
    std::vector<std::unique_ptr<shell::Plugin>> plugins;
    plugins.push_back(std::make_unique<shell::StorePlugin>());
    plugins.push_back(std::make_unique<shell::FsPlugin>());
    plugins.push_back(std::make_unique<shell::PersistedScopePlugin>());
    plugins.push_back(std::make_unique<shell::SqlPlugin>(korvan::access::page_database_gate));
    return std::make_unique<korvan::testing::PluginHarness>(std::move(plugins),
                                                            korvan::dispatch_command);
  }

  std::vector<Form> forms() const {
    const fs::path data = harness_->app().folders().data;
    const fs::path outside = outside_;
    return {
        {"trailing NUL", [](const fs::path& p) { return p.string() + std::string(1, '\0'); }},
        {"NUL inside", [](const fs::path& p) { return p.string() + std::string("\0/x", 3); }},
        {"climbing out with ..",
         [outside](const fs::path& p) {
           const fs::path folder = p.parent_path();
           std::string climb = folder.string();
           for (auto part = ++folder.begin(); part != folder.end(); ++part) climb += "/..";
           return climb + (outside / p.filename()).string();
         }},
        {"absolute outside",
         [outside](const fs::path& p) { return (outside / p.filename()).string(); }},
        {"through a link to outside",
         [data](const fs::path& p) { return (data / "link" / p.filename()).string(); }},
        {"not UTF-8",
         [](const fs::path& p) {
           return (p.parent_path() / ("\xff\xfe" + p.filename().string())).string();
         }},
    };
  }

  std::vector<Entry> entries() const {
    const auto data = harness_->app().folders().data;
    const auto db = (root_ / "korvan-learn.db").string();
    const auto media = (root_ / "media").string();
    const auto covers = (root_ / "deck-covers").string();
    const auto archive = (root_ / "backup.korvan").string();
    const auto target = (picked_ / "new.korvan").string();
    const auto note = R"("cardId":"c","noteId":"n","deckId":"d","contentJson":"{}","variants":[])";
    const auto asset = R"({"id":"m","role":"image-occlusion-source","relativePath":"media/a.png",)"
                       R"("mimeType":"image/png","originalName":"a.png","sortOrder":0})";
    const auto with = [](std::string text, const std::string& key, const std::string& value) {
      const auto at = text.find(key);
      return at == std::string::npos ? text : text.replace(at, key.size(), literal(value));
    };
    const std::string export_args = R"({"databasePath":@D,"cardMediaPath":@M,"deckCoverPath":@C,)"
                                    R"("targetPath":@T,"deckId":null,"exportedAt":"t"})";
    const std::string restore_args = R"({"sourcePath":@S,"databasePath":@D,"cardMediaPath":@M,)"
                                     R"("deckCoverPath":@C,"safetyExportedAt":"t"})";
    const std::string migrate_args = R"({"sourceDatabase":@D,"sourceMedia":@M,)"
                                     R"("sourceCovers":@C,"targetRoot":@T})";
    const std::string move_back_args = R"({"sourceDatabase":@D,"sourceMedia":@M,"sourceCovers":@C,)"
                                       R"("targetDatabase":@d,"targetMedia":@m,"targetCovers":@c})";
    // `args` with every placeholder but `path_key` filled by its accepted value.
    const auto fill = [&](std::string args, const std::string& path_key,
                          const std::map<std::string, std::string>& values) {
      for (const auto& [key, value] : values) {
        if (key != path_key) args = with(args, key, value);
      }
      const auto at = args.find(path_key);
      return args.replace(at, path_key.size(), "@PATH@");
    };
    const std::map<std::string, std::string> values{{"@D", db},
                                                    {"@M", media},
                                                    {"@C", covers},
                                                    {"@S", archive},
                                                    {"@T", target},
                                                    {"@d", default_.database.string()},
                                                    {"@m", default_.media.string()},
                                                    {"@c", default_.covers.string()}};
    const std::map<std::string, fs::path> accepted{{"@D", db},
                                                   {"@M", media},
                                                   {"@C", covers},
                                                   {"@S", archive},
                                                   {"@T", target},
                                                   {"@d", default_.database},
                                                   {"@m", default_.media},
                                                   {"@c", default_.covers}};

    std::vector<Entry> list{
        {"fs exists", "plugin:fs|exists", R"({"path":@PATH@})", root_ / "secret.txt"},
        {"fs read_file", "plugin:fs|read_file", R"({"path":@PATH@})", root_ / "secret.txt"},
        {"fs read_text_file", "plugin:fs|read_text_file", R"({"path":@PATH@})",
         root_ / "secret.txt"},
        {"fs read_dir", "plugin:fs|read_dir", R"({"path":@PATH@})", root_ / "media"},
        {"read_card_import_file", "read_card_import_file", R"({"path":@PATH@})",
         root_ / "secret.txt"},
        {"fs write_text_file", "plugin:fs|write_text_file", R"({"path":@PATH@,"data":"x"})",
         root_ / "secret.txt"},
        {"fs write_file", "plugin:fs|write_file", R"({"path":@PATH@,"data":{"base64":"eA=="}})",
         root_ / "secret.txt"},
        {"fs mkdir", "plugin:fs|mkdir", R"({"path":@PATH@,"options":{"recursive":true}})",
         root_ / "made"},
        {"fs remove", "plugin:fs|remove", R"({"path":@PATH@,"options":{"recursive":true}})",
         root_ / "media"},
        {"fs copy_file from", "plugin:fs|copy_file",
         R"({"fromPath":@PATH@,"toPath":)" + literal((root_ / "copy.txt").string()) + "}",
         root_ / "secret.txt"},
        {"fs copy_file to", "plugin:fs|copy_file",
         R"({"fromPath":)" + literal((root_ / "secret.txt").string()) + R"(,"toPath":@PATH@})",
         root_ / "secret.txt"},
        {"store load", "plugin:store|load", R"({"path":@PATH@})", data / "settings.json"},
        {"sql load", "plugin:sql|load", R"({"db":"sqlite:@RAW@"})", root_ / "korvan-learn.db"},
        {"rollback_default_database", "rollback_default_database", R"({"targetDatabase":@PATH@})",
         default_.database},
        {"preview_korvan_learn_backup", "preview_korvan_learn_backup", R"({"sourcePath":@PATH@})",
         root_ / "backup.korvan"},
    };
    for (const char* command :
         {"create_single_card_note", "update_single_card_note", "create_cloze_note",
          "update_cloze_note", "create_reverse_note", "update_reverse_note",
          "create_image_occlusion_note", "update_image_occlusion_note"}) {
      std::string args = std::string(R"({"databasePath":@PATH@,)") + note +
                         R"(,"fallbackNoteId":"n","cardType":"basic","templateKey":"basic",)"
                         R"("front":"F","back":"B","createdAt":"t","updatedAt":"t",)"
                         R"("replacementAsset":null,"asset":)" +
                         asset + "}";
      list.push_back({command, command, args, root_ / "korvan-learn.db"});
    }
    list.push_back({"import_card_rows", "import_card_rows",
                    R"({"databasePath":@PATH@,"areas":[],"decks":[],"notes":[],"createdAt":"t"})",
                    root_ / "korvan-learn.db"});
    list.push_back({"import_selka_card_transfer", "import_selka_card_transfer",
                    R"({"databasePath":@PATH@,"token":"t","deckId":"d","newDeck":null,)"
                    R"("notes":[],"createdAt":"t"})",
                    root_ / "korvan-learn.db"});
    for (const std::string key : {"@D", "@M", "@C", "@T"}) {
      list.push_back({"export_korvan_learn_backup " + key, "export_korvan_learn_backup",
                      fill(export_args, key, values), accepted.at(key)});
      list.push_back({"migrate_storage_files " + key, "migrate_storage_files",
                      fill(migrate_args, key, values), accepted.at(key)});
    }
    for (const std::string key : {"@S", "@D", "@M", "@C"}) {
      list.push_back({"restore_korvan_learn_backup " + key, "restore_korvan_learn_backup",
                      fill(restore_args, key, values), accepted.at(key)});
    }
    for (const std::string key : {"@D", "@M", "@C", "@d", "@m", "@c"}) {
      list.push_back({"restore_storage_files " + key, "restore_storage_files",
                      fill(move_back_args, key, values), accepted.at(key)});
    }
    return list;
  }

  korvan::testing::TempHome home_;
  std::unique_ptr<korvan::testing::PluginHarness> harness_ = make_harness();
  korvan::access::StorageLayout default_ =
      korvan::access::default_layout(harness_->app().folders());
  fs::path root_ = home_.path() / "Chosen" / "KORVAN Dedod";
  fs::path picked_ = home_.path() / "Picked";
  fs::path outside_ = home_.path() / "Outside";
};

TEST_F(PageReach, EveryPathTakingEntryRefusesEveryHostileFormAndTouchesNothing) {
  for (const auto& entry : entries()) {
    for (const auto& form : forms()) {
      const std::string path = form.make(entry.accepted);
      std::string args = entry.args;
      if (const auto at = args.find("@PATH@"); at != std::string::npos) {
        args.replace(at, 6, literal(path));
      } else {
        const auto raw = literal(path);
        args.replace(args.find("@RAW@"), 5, raw.substr(1, raw.size() - 2));
      }
      const auto before = tree(home_.path());
      const auto reply = harness_->call(entry.command, args);
      EXPECT_FALSE(reply.ok) << entry.label << ", " << form.label << ": answered " << reply.body;
      EXPECT_EQ(tree(home_.path()), before) << entry.label << ", " << form.label;
    }
  }
}

// The same forms where the page asks to reveal a path: the opener shows only what the scope
// holds (and the fall-back opens only a folder, never the file).
TEST_F(PageReach, TheOpenerRevealsNothingOutsideTheScope) {
  const auto& scope = harness_->app().file_scope();
  const fs::path file = root_ / "secret.txt";
  const auto revealed = shell::paths_to_reveal(scope, json{{"path", file.string()}});
  ASSERT_TRUE(std::holds_alternative<std::vector<fs::path>>(revealed));
  for (const auto& form : forms()) {
    const auto refused = shell::paths_to_reveal(
        scope, json::parse("{\"path\":" + literal(form.make(file)) + "}", nullptr, false));
    EXPECT_TRUE(std::holds_alternative<std::string>(refused)) << form.label;
  }
}

// A path that is the page's only as text: the dialog answers of an automation session and the
// path shown for the storage location are held to the text rules (no NUL, valid UTF-8).
TEST_F(PageReach, TextOnlyEntriesRefuseNulAndBrokenUtf8) {
  const auto good = (root_ / "korvan-learn.db").string();
  for (const std::string& bad :
       {good + std::string(1, '\0'), good + std::string("\0/x", 3), good + "\xff"}) {
    const auto answers = shell::parse_dialog_answers("[{\"open\":" + literal(bad) + "}]");
    EXPECT_TRUE(std::holds_alternative<std::string>(answers)) << literal(bad);
    const auto shown = harness_->call("resolve_storage_path_for_external_access",
                                      "{\"path\":" + literal(bad) + "}");
    EXPECT_FALSE(shown.ok) << literal(bad);
  }
  EXPECT_EQ(
      harness_->call("resolve_storage_path_for_external_access", "{\"path\":" + literal(good) + "}")
          .body,
      literal(good));
}

// The one check every entry starts with: bytes the JSON reader of a call already refuses are
// refused here too (a path also arrives from a file chooser, a saved list or the bootstrap
// file), and the file scope never holds such a path.
TEST_F(PageReach, ThePathTextCheckRefusesNulAndEveryIllFormedSequence) {
  const auto& scope = harness_->app().file_scope();
  const auto inside = root_.string() + "/";
  for (const std::string& bad :
       {std::string("a\0b", 3), std::string("\xff"), std::string("\xc0\xaf"),
        std::string("\xed\xa0\x80"), std::string("\xe2\x82"), std::string("\xf4\x90\x80\x80"),
        std::string("\x80")}) {
    EXPECT_TRUE(shell::unusable_path_text(inside + bad)) << literal(bad);
    EXPECT_FALSE(scope.allows(inside + bad)) << literal(bad);
  }
  EXPECT_TRUE(shell::unusable_path_text(""));
  EXPECT_FALSE(shell::unusable_path_text(inside + "Übung 漢字 😀.png"));
  EXPECT_TRUE(scope.allows(inside + "Übung 漢字 😀.png"));
}

// Guards: a note command storing an image row whose path leaves the media folder; every later
// read, export or removal of the image would follow it.
TEST_F(PageReach, AnImageRowPathStaysBelowTheMediaFolder) {
  const auto db = literal((root_ / "korvan-learn.db").string());
  const auto call = [&](const std::string& relative) {
    return harness_->call(
        "create_image_occlusion_note",
        "{\"databasePath\":" + db +
            R"(,"noteId":"n","deckId":"d","contentJson":"{}","variants":[],"createdAt":"t",)"
            R"("asset":{"id":"m","role":"image-occlusion-source","relativePath":)" +
            literal(relative) +
            R"(,"mimeType":"image/png","originalName":"a.png","sortOrder":0}})");
  };
  for (const std::string& relative :
       {std::string("../secret.txt"), std::string("media/../../secret.txt"), std::string("/etc/x"),
        std::string(""), std::string("media/a.png\0x", 13), std::string("media/./a.png"),
        // Backslashes: a separator to the backup reader, a name character to the file system.
        std::string("media\\..\\x.png"), std::string("media\\a.png"), std::string("..\\secret.txt"),
        std::string("media\\..\\..\\secret.txt"), std::string("\\etc\\x"), std::string("C:\\x.png"),
        std::string("media/a\\..\\..\\b.png"),
        // Outside the media folder, or nothing in it.
        std::string("secret.txt"), std::string("korvan-learn.db"), std::string("deck-covers/c.png"),
        std::string("media"), std::string("media/"), std::string("media//a.png"),
        std::string("media/a:b.png"), std::string("media/a\tb.png")}) {
    const auto reply = call(relative);
    EXPECT_FALSE(reply.ok) << literal(relative);
    EXPECT_TRUE(reply.body.starts_with("forbidden path: "))
        << literal(relative) << ": " << reply.body;
  }
  // A sound path gets past the check to the command's own rules (no mask given here).
  EXPECT_FALSE(call("media/a.png").body.starts_with("forbidden path"));
}

// What the entries accept is what the program's own flows send: the layout's files, the picked
// target, a chosen archive.
TEST_F(PageReach, TheAcceptedPathsStillWork) {
  const auto archive = (root_ / "backup.korvan").string();
  EXPECT_TRUE(
      harness_->call("preview_korvan_learn_backup", "{\"sourcePath\":" + literal(archive) + "}")
          .ok);
  const auto target = picked_ / "new.korvan";
  const auto exported = harness_->call(
      "export_korvan_learn_backup",
      "{\"databasePath\":" + literal((root_ / "korvan-learn.db").string()) +
          ",\"cardMediaPath\":" + literal((root_ / "media").string()) +
          ",\"deckCoverPath\":" + literal((root_ / "deck-covers").string()) +
          ",\"targetPath\":" + literal(target.string()) + ",\"deckId\":null,\"exportedAt\":\"t\"}");
  EXPECT_TRUE(exported.ok) << exported.body;
  EXPECT_TRUE(fs::exists(target));
  const auto loaded =
      harness_->call("plugin:sql|load",
                     "{\"db\":" + literal("sqlite:" + (root_ / "korvan-learn.db").string()) + "}");
  EXPECT_TRUE(loaded.ok) << loaded.body;
  EXPECT_TRUE(harness_->call("plugin:sql|load", R"({"db":"sqlite:korvan-learn.db"})").ok);
}

}  // namespace
