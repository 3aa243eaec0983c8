// A note saved with its images, killed (SIGKILL) at many moments between the first image file
// and the commit: no card may ever name an image that is not there, and the images a killed
// save left without a note go at the next start. Each kill point runs the save as the page
// does it (files first, then the note command naming them) in a forked child.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "access/storage_layout.h"
#include "dispatcher.h"
#include "json/arguments.h"
#include "orphan_images.h"
#include "shell/file_io.h"
#include "support/killed_child.h"
#include "support/plugin_harness.h"
#include "support/schema.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKillPoints = 14;
constexpr std::size_t kImageBytes = 3 * 1024 * 1024;

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

// Rows of a query, each row's columns joined by "|". Read-write, as the program's next open:
// a killed save's journal is rolled back first.
std::vector<std::string> rows(const fs::path& database, const std::string& sql) {
  sqlite3* raw = nullptr;
  EXPECT_EQ(sqlite3_open_v2(database.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  std::unique_ptr<sqlite3, CloseDb> db(raw);
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(raw, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
  std::vector<std::string> out;
  while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
      const auto* text = sqlite3_column_text(statement, i);
      row += (i > 0 ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
    }
    out.push_back(row);
  }
  sqlite3_finalize(statement);
  return out;
}

std::string uuid(int round, int image) {
  char text[37];
  std::snprintf(text, sizeof text, "%08x-0000-4000-8000-%012x", round, image);
  return text;
}

class NoteMediaKill : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "media");
    fs::create_directories(root_ / "deck-covers");
    korvan::testing::create_schema(db_);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db_.c_str(), &raw), SQLITE_OK);
    std::unique_ptr<sqlite3, CloseDb> db(raw);
    ASSERT_EQ(sqlite3_exec(raw,
                           "INSERT INTO decks (id, name, description, created_at) "
                           "VALUES ('d1', 'Stapel', '', '2024')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    harness_.use_storage_root(root_);
  }

  // The page's save of a basic note with two images: each file written (atomically, synced),
  // then the note command naming both. True when the command accepted it.
  bool save_note(int round) const {
    std::string media = "[";
    for (int image = 0; image < 2; ++image) {
      const std::string name = uuid(round, image) + ".png";
      shell::write_file_atomically(root_ / "media" / name,
                                   std::string(kImageBytes, static_cast<char>('a' + image)));
      media += std::string(image > 0 ? "," : "") + R"({"id":"m)" + std::to_string(round) + "-" +
               std::to_string(image) + R"(","side":")" + (image == 0 ? "front" : "back") +
               R"(","relativePath":"media/)" + name +
               R"(","mimeType":"image/png","originalName":"bild.png"})";
    }
    media += "]";
    const std::string args = R"({"databasePath":")" + db_.string() + R"(","cardId":"c)" +
                             std::to_string(round) + R"(","noteId":"n)" + std::to_string(round) +
                             R"(","deckId":"d1","cardType":"basic","templateKey":"basic",)"
                             R"("contentJson":"{}","front":"F","back":"B","createdAt":"t",)"
                             R"("cardMedia":)" +
                             media + "}";
    return call("create_single_card_note", args).ok;
  }

  // Runs the command's body on this thread, as the dispatcher's worker would.
  static shell::Reply call(std::string_view name, const std::string& args) {
    const auto commands = korvan::program_commands();
    const auto entry = std::find_if(commands.begin(), commands.end(),
                                    [&](const auto& command) { return command.name == name; });
    return entry->run(korvan::json::Arguments(std::string(name), args));
  }

  // No card without both its images, and no image row whose file is missing.
  void expect_whole_notes(const std::string& label) const {
    for (const auto& row : rows(db_,
                                "SELECT c.id, (SELECT count(*) FROM card_media m "
                                "WHERE m.card_id = c.id) FROM cards c")) {
      EXPECT_EQ(row.substr(row.find('|') + 1), "2") << label << ": card " << row;
    }
    for (const auto& path : rows(db_, "SELECT relative_path FROM card_media")) {
      EXPECT_TRUE(fs::is_regular_file(root_ / path)) << label << ": " << path;
    }
  }

  korvan::testing::TempHome home_;
  korvan::testing::PluginHarness harness_{{}, korvan::dispatch_command};
  fs::path root_ = home_.path() / "KORVAN Dedod";
  fs::path db_ = root_ / "korvan-learn.db";
};

TEST_F(NoteMediaKill, AKilledSaveLeavesNoCardWithoutItsImages) {
  // One save to its end gives the span the kill points spread over.
  const auto started = Clock::now();
  ASSERT_TRUE(korvan::testing::run_in_child_killed_after([&] { return save_note(0); },
                                                         std::chrono::seconds(60)));
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
  expect_whole_notes("full save");

  // From the first file to past the end, so that some saves finish on a busy machine too.
  int saved = 0;
  for (int point = 1; point <= kKillPoints; ++point) {
    const auto delay = span * point * 3 / (2 * kKillPoints);
    if (korvan::testing::run_in_child_killed_after([&] { return save_note(point); }, delay)) {
      ++saved;
    }
    expect_whole_notes("kill point " + std::to_string(point));
  }
  std::printf("note with images killed at %d points: %d saved whole, %d left nothing\n",
              kKillPoints, saved, kKillPoints - saved);

  // The next start removes what the killed saves wrote without a note, and nothing named.
  const auto layout =
      korvan::access::StorageLayout{root_, db_, root_ / "media", root_ / "deck-covers"};
  korvan::remove_orphan_images(layout, std::chrono::seconds(0));
  std::set<std::string> named;
  for (const auto& path : rows(db_, "SELECT relative_path FROM card_media")) named.insert(path);
  std::set<std::string> present;
  for (const auto& entry : fs::directory_iterator(root_ / "media")) {
    present.insert("media/" + entry.path().filename().string());
  }
  EXPECT_EQ(present, named);
  expect_whole_notes("after the start's cleanup");
}

// A note naming an image file that is not in the media folder is refused whole.
TEST_F(NoteMediaKill, AMissingImageRefusesTheNote) {
  const std::string args = R"({"databasePath":")" + db_.string() +
                           R"(","cardId":"c1","noteId":"n1","deckId":"d1","cardType":"basic",)"
                           R"("templateKey":"basic","contentJson":"{}","front":"F","back":"B",)"
                           R"("createdAt":"t","cardMedia":[{"id":"m1","side":"front",)"
                           R"("relativePath":"media/gone.png","mimeType":"image/png",)"
                           R"("originalName":"x.png"}]})";
  const auto reply = call("create_single_card_note", args);
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.body, "Bilddatei fehlt: media/gone.png");
  EXPECT_TRUE(rows(db_, "SELECT id FROM cards").empty());
}

// The start's cleanup keeps every image a row names, files of other names, and everything when
// the database cannot be read.
TEST_F(NoteMediaKill, TheStartsCleanupRemovesOnlyUnnamedImagesOfItsOwn) {
  ASSERT_TRUE(save_note(7));
  const fs::path media = root_ / "media";
  const fs::path covers = root_ / "deck-covers";
  shell::write_file_atomically(media / (uuid(9, 0) + ".jpg"), "orphan");
  shell::write_file_atomically(covers / (uuid(9, 1) + ".webp"), "orphan cover");
  shell::write_file_atomically(media / "urlaub.png", "a file of the learner's own");
  shell::write_file_atomically(media / ("." + uuid(9, 2) + ".png.123-0.tmp"), "half written");
  const auto layout = korvan::access::StorageLayout{root_, db_, media, covers};

  // Too young: another instance may be about to commit its row.
  EXPECT_TRUE(korvan::remove_orphan_images(layout, std::chrono::hours(1)).empty());
  // A database that cannot be read names nothing for certain: nothing goes.
  const std::string good = shell::read_whole_file(db_);
  shell::write_file_atomically(db_, std::string(5000, 'x'));
  EXPECT_TRUE(korvan::remove_orphan_images(layout, std::chrono::seconds(0)).empty());
  shell::write_file_atomically(db_, good);

  const auto removed = korvan::remove_orphan_images(layout, std::chrono::seconds(0));
  EXPECT_EQ(std::set<fs::path>(removed.begin(), removed.end()),
            (std::set<fs::path>{media / (uuid(9, 0) + ".jpg"), covers / (uuid(9, 1) + ".webp"),
                                media / ("." + uuid(9, 2) + ".png.123-0.tmp")}));
  EXPECT_TRUE(fs::exists(media / "urlaub.png"));
  expect_whole_notes("after cleanup");
}

}  // namespace
