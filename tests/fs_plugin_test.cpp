/*
 * Sends file commands as JSON calls named "plugin:fs|" plus the command, then checks both the
 * reply and what lies on disk. The tests prepare and inspect files directly through
 * std::filesystem and the text helpers, so the plugin's own answers are not the only evidence. Two
 * fixtures share this pattern: one runs the file plugin alone, the other adds the persisted scope
 * plugin, whose state file must stay out of the page's reach. A test gets its own temporary home
 * and a harness built in it, so links, planted files and scope changes do not carry over to the
 * next.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "shell/plugins/fs.h"
#include "shell/plugins/persisted_scope.h"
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

// Makes a relative path resolve against the data folder: "out.bin" with these options lands at
// data() / "out.bin". Without a base a relative path is refused, as the "deck.json" case below
// shows.
const json kInData = {{"baseDir", "AppData"}};

// Runs the file plugin without the saved scope, so what is reachable comes from the program's own
// folders and from choices made during the test.
class FsPlugin : public ::testing::Test {
 protected:
  // Returns the raw reply, for cases where a refusal or its message is the expected result.
  shell::Reply call(const std::string& command, const json& args) {
    return harness.call("plugin:fs|" + command, args.dump());
  }
  // Parses with exceptions off: a body that is not JSON becomes a discarded value, so the
  // comparison in the test fails instead of the parse throwing.
  json value(const std::string& command, const json& args) {
    return json::parse(value_of(call(command, args)), nullptr, false);
  }
  const fs::path& data() { return harness.app().folders().data; }

  // Lists files and folders at any depth. The iterator promises no order, hence the sort before
  // comparing with a fixed list. It does not descend into linked folders, and it throws if the
  // folder does not exist.
  std::vector<fs::path> entries_of(const fs::path& folder) {
    std::vector<fs::path> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      entries.push_back(entry.path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
  }

  // Must stay above the harness: members are built in this order and destroyed in reverse, so the
  // harness starts and ends while the temporary home exists.
  TempHome home;
  PluginHarness harness{korvan::testing::plugins<shell::FsPlugin>()};
};

TEST_F(FsPlugin, BinaryFileRoundTripsWhole) {
  // 10,485,760 bytes is one more than a multiple of three, so the Base64 text also ends in two
  // padding signs.
  std::string bytes(10 * 1024 * 1024, '\0');
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<char>(i < 256 ? i : random());  // every byte value, then noise
  }
  write_text(data() / "in.bin", bytes);

  const json read = value("read_file", {{"path", (data() / "in.bin").string()}});
  ASSERT_TRUE(read.contains("base64")) << read.dump().substr(0, 200);
  // The object read_file answered goes back in unchanged as data: the two commands must agree on
  // its shape. A successful write answers null.
  EXPECT_EQ(value("write_file", {{"path", "out.bin"}, {"data", read}, {"options", kInData}}),
            nullptr);
  // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of binary data.
  EXPECT_TRUE(read_text(data() / "out.bin") == bytes);
  EXPECT_EQ(entries_of(data()), (std::vector{data() / "in.bin", data() / "out.bin"}))
      << "no temporary file is left behind";
}

TEST_F(FsPlugin, Base64IsTheStandardAlphabetWithPadding) {
  // The bytes FB FF split into the six-bit values 62, 63 and 60, giving "+/8=", which tells the
  // standard alphabet from the URL variant. The last pair holds a NUL byte, so its length is given
  // explicitly.
  const struct {
    std::string base64;
    std::string bytes;
  } cases[] = {
      {"", ""},        {"Zg==", "f"},        {"Zm8=", "fo"},
      {"Zm9v", "foo"}, {"+/8=", "\xFB\xFF"}, {std::string("AAEC"), std::string("\0\1\2", 3)},
  };
  fs::create_directories(data());
  // The cases reuse one file, so a write must replace it whole: after the three bytes of "foo"
  // come two, and a leftover tail would show.
  for (const auto& c : cases) {
    value("write_file",
          {{"path", "v.bin"}, {"data", {{"base64", c.base64}}}, {"options", kInData}});
    EXPECT_TRUE(read_text(data() / "v.bin") == c.bytes) << c.base64;
    EXPECT_EQ(value("read_file", {{"path", "v.bin"}, {"options", kInData}}),
              json({{"base64", c.base64}}));
  }
  // In order: a character outside the alphabet, a lone character whose six bits make no whole
  // byte, a bare string without the object around it, and an array of numbers.
  for (const json& bad :
       {json({{"base64", "Zm9v!"}}), json({{"base64", "Z"}}), json("Zm9v"), json::array({1, 2})}) {
    const auto reply =
        call("write_file", {{"path", "bad.bin"}, {"data", bad}, {"options", kInData}});
    EXPECT_FALSE(reply.ok) << bad;
    // Bad data must be rejected before the target is created, not leave an empty or partial file.
    EXPECT_FALSE(fs::exists(data() / "bad.bin")) << bad;
  }
}

TEST_F(FsPlugin, TextIsReadAsUtf8WithoutBom) {
  // A leading byte order mark is dropped, and an invalid byte turns into U+FFFD (EF BF BD) while
  // its neighbours stay. The literals around FF are split because "b" would otherwise be read as
  // part of the hex escape.
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"\xEF\xBB\xBF{\"a\":1}", "{\"a\":1}"},
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"\xE2\x82", "\xEF\xBF\xBD"},                              // cut short: one replacement
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate is not UTF-8
  };
  for (const auto& c : cases) {
    write_text(data() / "t.txt", c.bytes);
    EXPECT_EQ(value("read_text_file", {{"path", "t.txt"}, {"options", kInData}}), c.text)
        << c.bytes;
  }
  // The opposite direction adds no mark: the file holds exactly the bytes 68 C3 A9.
  value("write_text_file", {{"path", "w.txt"}, {"data", "h\xC3\xA9"}, {"options", kInData}});
  EXPECT_EQ(read_text(data() / "w.txt"), "h\xC3\xA9");
}

TEST_F(FsPlugin, RefusesPathsOutsideTheScopeBeforeTouchingThem) {
  const fs::path outside = home.path() / "outside";
  write_text(outside / "secret.txt", "secret");
  fs::create_directories(data());
  fs::create_directory_symlink(outside, data() / "link-out");
  const std::string missing = (data() / "missing.txt").string();

  // The cases leave the scope by absolute path, by climbing with "..", and through a linked
  // folder. An absolute path combined with a baseDir is refused even when it points into the data
  // folder. The last case lies inside the scope and gets the system's error, which separates a
  // missing file from a forbidden one.
  const struct {
    std::string command;
    json args;
    std::string error;
  } cases[] = {
      {"read_text_file", {{"path", "/etc/passwd"}}, "forbidden path: /etc/passwd"},
      {"write_text_file",
       {{"path", (outside / "new.txt").string()}, {"data", "x"}},
       "forbidden path: " + (outside / "new.txt").string()},
      {"read_text_file", {{"path", "../../x"}, {"options", kInData}}, "forbidden path: ../../x"},
      {"mkdir",
       {{"path", "../../../made"}, {"options", {{"baseDir", 14}, {"recursive", true}}}},
       "forbidden path: ../../../made"},
      {"read_text_file", {{"path", (data() / "link-out/secret.txt").string()}}, "forbidden path"},
      {"write_text_file",
       {{"path", "link-out/new.txt"}, {"data", "x"}, {"options", kInData}},
       "forbidden path"},
      {"remove",
       {{"path", "link-out"}, {"options", {{"baseDir", "AppData"}, {"recursive", true}}}},
       "forbidden path"},
      {"exists", {{"path", "deck.json"}}, "forbidden path: deck.json"},
      {"exists", {{"path", (data() / "x").string()}, {"options", kInData}}, "forbidden path"},
      {"exists", {{"path", "x"}, {"options", {{"baseDir", "Documents"}}}}, "unknown baseDir"},
      {"read_file",
       {{"path", missing}},
       "failed to open file at path: " + missing +
           " with error: No such file or directory (os error 2)"},
  };
  for (const auto& c : cases) {
    const auto reply = call(c.command, c.args);
    EXPECT_FALSE(reply.ok) << c.args;
    // A substring match, since some cases give just the start of the message.
    EXPECT_NE(reply.body.find(c.error), std::string::npos) << c.args << " -> " << reply.body;
  }
  // The exact listing would also reveal a new.txt created directly or through the link.
  EXPECT_EQ(entries_of(outside), std::vector{outside / "secret.txt"});
  EXPECT_EQ(read_text(outside / "secret.txt"), "secret");
  EXPECT_FALSE(fs::exists(home.path() / "made"));
}

TEST_F(FsPlugin, CreatesListsCopiesAndRemovesFolders) {
  // Takes the arguments by value and adds the base folder to them. Options already given, such as
  // recursive, are kept, and a missing options object is created by the assignment.
  const auto in_data = [](json args) {
    args["options"]["baseDir"] = "AppData";
    return args;
  };
  EXPECT_EQ(value("exists", in_data({{"path", "a"}})), false);
  EXPECT_FALSE(call("mkdir", in_data({{"path", "a/b/c"}})).ok) << "the parents are missing";
  value("mkdir", in_data({{"path", "a/b/c"}, {"options", {{"recursive", true}}}}));
  EXPECT_EQ(value("exists", in_data({{"path", "a/b/c"}})), true);
  value("write_text_file", in_data({{"path", "a/b/c/t.txt"}, {"data", "one"}}));
  value("write_text_file",
        in_data({{"path", "a/b/c/t.txt"}, {"data", "+two"}, {"options", {{"append", true}}}}));
  EXPECT_EQ(read_text(data() / "a/b/c/t.txt"), "one+two");
  // With create set to false a missing file is an error and stays missing.
  EXPECT_FALSE(
      call("write_text_file",
           in_data({{"path", "a/new.txt"}, {"data", "x"}, {"options", {{"create", false}}}}))
          .ok);
  EXPECT_FALSE(fs::exists(data() / "a/new.txt"));

  // A copy has a separate base folder for either side, so in_data does not fit here.
  value("copy_file", {{"fromPath", "a/b/c/t.txt"},
                      {"toPath", "a/copy.txt"},
                      {"options", {{"fromPathBaseDir", "AppData"}, {"toPathBaseDir", "AppData"}}}});
  // Arrays compare in order, so this also fixes the listing as "b" before "copy.txt".
  EXPECT_EQ(value("read_dir", in_data({{"path", "a"}})), json::parse(R"([
              {"name": "b", "isDirectory": true, "isFile": false, "isSymlink": false},
              {"name": "copy.txt", "isDirectory": false, "isFile": true, "isSymlink": false}])"));

  // Without recursive a filled folder must survive; the recursive call below then removes it.
  const auto not_empty = call("remove", in_data({{"path", "a"}}));
  EXPECT_NE(not_empty.body.find("Directory not empty"), std::string::npos) << not_empty.body;
  value("remove", in_data({{"path", "a"}, {"options", {{"recursive", true}}}}));
  EXPECT_EQ(value("exists", in_data({{"path", "a"}})), false);
}

// Guards: a file checked by name and then opened by name. Another process swaps a file in the
// data folder, or a folder on its way, for a link to an outside file while the page reads and
// writes it: every read answers the inside file or fails, and nothing outside is written.
TEST_F(FsPlugin, NothingCanBeSwappedBetweenTheCheckAndTheOpen) {
  const fs::path outside = home.path() / "outside";
  write_text(outside / "secret.txt", "OUTSIDE");
  write_text(outside / "sub" / "secret.txt", "OUTSIDE");
  write_text(data() / "secret.txt", "inside");
  write_text(data() / "sub" / "secret.txt", "inside");
  // The spare names start as links to the outside. One exchange puts the link at the inside name
  // and parks the inside file under the spare name; the next exchange restores both.
  fs::create_symlink(outside / "secret.txt", data() / "spare-file");
  fs::create_directory_symlink(outside / "sub", data() / "spare-folder");

  // Each exchange is atomic: at any moment the name is the inside file or the link.
  std::atomic<bool> done{false};
  std::atomic<int> swaps{0};
  std::thread swapper([&] {
    const auto file = data() / "secret.txt";
    const auto folder = data() / "sub";
    while (!done) {
      ::renameat2(AT_FDCWD, (data() / "spare-file").c_str(), AT_FDCWD, file.c_str(),
                  RENAME_EXCHANGE);
      ::renameat2(AT_FDCWD, (data() / "spare-folder").c_str(), AT_FDCWD, folder.c_str(),
                  RENAME_EXCHANGE);
      ++swaps;
    }
  });
  int inside = 0;
  // 3000 rounds over two names: the first has its file swapped, the second the folder on its way.
  for (int i = 0; i < 3000; ++i) {
    for (const char* name : {"secret.txt", "sub/secret.txt"}) {
      const auto path = (data() / name).string();
      const auto text = call("read_text_file", {{"path", path}});
      // A refusal is a valid answer while the link is in place, so just the successful replies are
      // checked for content.
      if (text.ok) {
        // The body is a JSON string, hence the leading quote. Only the start is compared because
        // the appends below add "w" after "inside".
        ASSERT_TRUE(text.body.starts_with(R"("inside)")) << name << ": " << text.body;
        ++inside;
      }
      const auto bytes = call("read_file", {{"path", path}});
      if (bytes.ok) {
        // "ins" encodes to "aW5z", and the next "i" starts with "a"; "OUTSIDE" would begin with
        // "T1VU".
        ASSERT_TRUE(bytes.body.starts_with(R"({"base64":"aW5za)")) << bytes.body;
      }
      // The reply is ignored because either outcome is allowed here. Whether an append went astray
      // shows in the outside files after the loop.
      call("write_text_file", {{"path", path}, {"data", "w"}, {"options", {{"append", true}}}});
      if (call("copy_file", {{"fromPath", path}, {"toPath", (data() / "copy.txt").string()}}).ok) {
        ASSERT_TRUE(read_text(data() / "copy.txt").starts_with("inside"));
      }
    }
  }
  // The swapper loops until this flag is set, so it has to come before the join.
  done = true;
  swapper.join();
  EXPECT_GT(swaps.load(), 0);
  // Without this a plugin that refused every read would pass the loop above.
  EXPECT_GT(inside, 0) << "the reads never found the file in place";
  EXPECT_EQ(read_text(outside / "secret.txt"), "OUTSIDE");
  EXPECT_EQ(read_text(outside / "sub" / "secret.txt"), "OUTSIDE");
  EXPECT_EQ(entries_of(outside),
            (std::vector{outside / "secret.txt", outside / "sub", outside / "sub" / "secret.txt"}));
}

// Guards: a hard link planted in the program's folders, whose name is inside and whose content
// is an outside file: reading, appending to, replacing or copying it would reach that file.
TEST_F(FsPlugin, AFileWithMoreThanOneHardLinkIsRefusedInsideTheProgramsFolders) {
  const fs::path outside = home.path() / "outside";
  write_text(outside / "secret.txt", "OUTSIDE");
  fs::create_directories(data());
  // A hard link is a second name for the same file, not a pointer to a path, so resolving the name
  // reveals nothing outside. The link count, now two, is what gives it away.
  fs::create_hard_link(outside / "secret.txt", data() / "planted.txt");
  const auto planted = (data() / "planted.txt").string();
  // The message names the full path, also for the case that passes "planted.txt" relative to the
  // data folder.
  const std::string refused =
      "forbidden path: " + planted + " (a file with more than one hard link)";
  const struct {
    std::string command;
    json args;
  } cases[] = {
      {"read_text_file", {{"path", planted}}},
      {"read_file", {{"path", "planted.txt"}, {"options", kInData}}},
      {"write_text_file", {{"path", planted}, {"data", "x"}, {"options", {{"append", true}}}}},
      {"write_text_file", {{"path", planted}, {"data", "x"}}},
      {"write_file", {{"path", planted}, {"data", {{"base64", "eA=="}}}}},
      {"copy_file", {{"fromPath", planted}, {"toPath", (data() / "copy.txt").string()}}},
  };
  for (const auto& c : cases) {
    const auto reply = call(c.command, c.args);
    EXPECT_FALSE(reply.ok) << c.command << " " << c.args;
    EXPECT_NE(reply.body.find(refused), std::string::npos) << c.args << " -> " << reply.body;
  }
  // As a copy target the planted name needs its own case: the source is an ordinary file, so the
  // refusal can come only from the destination.
  write_text(data() / "mine.txt", "mine");
  const auto onto =
      call("copy_file", {{"fromPath", (data() / "mine.txt").string()}, {"toPath", planted}});
  EXPECT_NE(onto.body.find(refused), std::string::npos) << onto.body;
  EXPECT_EQ(read_text(outside / "secret.txt"), "OUTSIDE");
  EXPECT_FALSE(fs::exists(data() / "copy.txt"));

  // A file the user picked by name is theirs to read, however many names it has.
  const fs::path picked = home.path() / "picked.csv";
  // The file now has three names, and this one lies outside the program's folders until it is
  // chosen as a single file.
  fs::create_hard_link(outside / "secret.txt", picked);
  harness.choose(picked, false);
  EXPECT_EQ(value("read_text_file", {{"path", picked.string()}}), "OUTSIDE");
}

}  // namespace

namespace {

// The shell's own state files, as the program runs: with the saved scope.
class ShellFiles : public ::testing::Test {
 protected:
  shell::Reply call(const std::string& command, const json& args) {
    return harness.call("plugin:fs|" + command, args.dump());
  }
  const fs::path& data() { return harness.app().folders().data; }

  TempHome home;
  // The second plugin is the one that keeps its state in the data folder.
  PluginHarness harness{korvan::testing::plugins<shell::FsPlugin, shell::PersistedScopePlugin>()};
};

TEST_F(ShellFiles, TheSavedScopeIsOutOfThePagesReachInEveryPathForm) {
  // Guards against the page writing [{"path":"/","recursive":true}] into the saved scope, which
  // put the whole file system in scope from the next start on.
  const fs::path saved = data() / shell::kPersistedScopeFile;
  const std::string before = R"([{"path":"/tmp/chosen","recursive":false}])";
  // Written after the harness has started, so it serves as known content to compare at the end,
  // not as a scope to load.
  write_text(saved, before);
  fs::create_symlink(saved, data() / "link-to-scope.json");
  fs::create_symlink(data(), data() / "link-to-data");
  const std::string name = shell::kPersistedScopeFile;
  const json widen = R"([{"path":"/","recursive":true}])";
  // Different spellings of one file: absolute, relative to two bases, with dot segments, with a
  // doubled or trailing slash, and through a link to the file or to its folder.
  const json forms[] = {
      {{"path", saved.string()}},
      {{"path", name}, {"options", kInData}},
      {{"path", name}, {"options", {{"baseDir", "AppLocalData"}}}},
      {{"path", "./sub/../" + name}, {"options", kInData}},
      {{"path", (data() / "sub" / ".." / "." / name).string()}},
      {{"path", "/" + saved.string()}},
      {{"path", saved.string() + "/"}},
      {{"path", "link-to-scope.json"}, {"options", kInData}},
      {{"path", "link-to-data/" + name}, {"options", kInData}},
  };
  for (const auto& form : forms) {
    const auto where = form.dump();
    // A copy, because data and append are added below while the remove call still needs the plain
    // form.
    auto args = form;
    EXPECT_FALSE(call("read_text_file", args).ok) << where;
    args["data"] = widen.dump();
    EXPECT_FALSE(call("write_text_file", args).ok) << where;
    args["options"]["append"] = true;
    EXPECT_FALSE(call("write_text_file", args).ok) << where;
    EXPECT_FALSE(call("remove", form).ok) << where;
    json copy = {{"fromPath", (data() / "other.json").string()}};
    // The source holds the widened scope, so a copy that got through would change the saved file
    // and fail the final comparison.
    write_text(data() / "other.json", widen.dump());
    copy["toPath"] = form["path"];
    // copy_file names the base of either side separately, so the form's baseDir moves to the side
    // under test.
    if (form.contains("options")) copy["options"]["toPathBaseDir"] = form["options"]["baseDir"];
    EXPECT_FALSE(call("copy_file", copy).ok) << where;
    // The reverse direction: copying the file out would disclose its content under a name the page
    // can read.
    json from = {{"fromPath", form["path"]}, {"toPath", (data() / "stolen.json").string()}};
    if (form.contains("options")) from["options"]["fromPathBaseDir"] = form["options"]["baseDir"];
    EXPECT_FALSE(call("copy_file", from).ok) << where;
  }
  // Nor can the folder holding it go.
  EXPECT_FALSE(call("remove", {{"path", data().string()}, {"options", {{"recursive", true}}}}).ok);
  // Checked once after all forms: a write, append, remove or copy that got through would have left
  // different content or no file.
  EXPECT_EQ(read_text(saved), before);
  EXPECT_FALSE(fs::exists(data() / "stolen.json"));
  // The rest of the folder is the page's as before.
  EXPECT_TRUE(
      call("write_text_file", {{"path", "notes.txt"}, {"data", "x"}, {"options", kInData}}).ok);
}

TEST_F(ShellFiles, ADanglingLinkCannotCreateAFileOutsideTheScope) {
  // Guards against append and copy following a dangling link inside the scope to a new file
  // outside it.
  const fs::path outside = home.path() / "outside";
  // The folder exists but the two link targets do not, so following a link would succeed in
  // creating a file there.
  fs::create_directories(outside);
  fs::create_directories(data());
  fs::create_symlink(outside / "appended.txt", data() / "append-link");
  fs::create_symlink(outside / "copied.txt", data() / "copy-link");
  write_text(data() / "source.txt", "bytes");

  const auto appended =
      call("write_text_file", {{"path", "append-link"},
                               {"data", "x"},
                               {"options", {{"baseDir", "AppData"}, {"append", true}}}});
  EXPECT_FALSE(appended.ok);
  // The message names the link itself, not the outside path it points to.
  EXPECT_EQ(appended.body, "forbidden path: " + (data() / "append-link").string());
  const auto copied = call("copy_file", {{"fromPath", (data() / "source.txt").string()},
                                         {"toPath", (data() / "copy-link").string()}});
  EXPECT_FALSE(copied.ok);
  EXPECT_EQ(copied.body, "forbidden path: " + (data() / "copy-link").string());
  EXPECT_FALSE(fs::exists(outside / "appended.txt"));
  EXPECT_FALSE(fs::exists(outside / "copied.txt"));

  // A link that stays inside still leads where it points.
  fs::create_symlink(data() / "target.txt", data() / "inner-link");
  // This link dangles at first too; the append creates target.txt behind it.
  EXPECT_TRUE(call("write_text_file", {{"path", "inner-link"},
                                       {"data", "a"},
                                       {"options", {{"baseDir", "AppData"}, {"append", true}}}})
                  .ok);
  EXPECT_TRUE(call("copy_file", {{"fromPath", (data() / "source.txt").string()},
                                 {"toPath", (data() / "inner-link").string()}})
                  .ok);
  // The copy replaces the earlier "a" instead of adding to it.
  EXPECT_EQ(read_text(data() / "target.txt"), "bytes");
  // The copy must write through the link, not put a regular file in its place.
  EXPECT_TRUE(fs::is_symlink(data() / "inner-link"));
}

}  // namespace
