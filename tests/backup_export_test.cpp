// Backup export: called as the page calls it, against real database files made by the UI's
// schema steps and real image folders; the archives are read back byte for byte.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zip.h>
#include <algorithm>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "access/storage_layout.h"
#include "backup/archive.h"
#include "backup/limits.h"
#include "backup/manifest.h"
#include "backup/records.h"
#include "dispatcher.h"
#include "json/writer.h"
#include "support/plugin_harness.h"
#include "support/schema.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
namespace backup = korvan::backup;
using korvan::json::ObjectWriter;
using korvan::testing::read_text;
using korvan::testing::write_text;

// The deleters below let unique_ptr release handles of the C libraries on each way out of a test,
// also when an ASSERT returns early.
struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
// Discarding closes the archive without writing anything back, which suits an archive that is
// opened just to be read.
struct DiscardArchive {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct CloseEntry {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// One entry as the central directory and its local header record it.
struct RawEntry {
  std::string name;
  std::uint16_t made_by = 0;
  // The flags are stored twice in a ZIP file, in the central directory and in the entry's local
  // header. Both are kept so that a test can compare them.
  std::uint16_t flags = 0;
  std::uint16_t local_flags = 0;
  std::uint16_t method = 0;
  std::uint16_t time = 0;
  std::uint16_t date = 0;
  // For an entry marked as made on Unix, the upper 16 bits hold the file mode; for example 0100644
  // is a regular file with rw-r--r--.
  std::uint32_t external = 0;
  std::uint16_t comment_length = 0;
  std::uint32_t extra_length = 0;  // central and local header together
};

// Reads a little-endian number of up to four bytes, starting from the highest byte: the bytes 0x21
// 0x00 with width 2 give 0x0021. The cast to unsigned char keeps bytes from 0x80 upwards from
// being sign-extended, and at() throws when an offset points past the end.
std::uint32_t little(const std::string& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
  }
  return value;
}

// Walks the archive's bytes without the ZIP library, because that library would hide details such
// as flags and extra fields. It finds the end record from the back, takes the entry count (offset
// 10) and the start of the central directory (offset 16) from it, then follows each record to its
// local header. It reads the plain 16- and 32-bit fields, so it suits small archives without
// ZIP64.
std::vector<RawEntry> raw_entries(const std::string& bytes) {
  const std::size_t end = bytes.rfind(std::string("PK\x05\x06", 4));
  EXPECT_NE(end, std::string::npos);
  EXPECT_EQ(little(bytes, end + 20, 2), 0u) << "archive comment";
  const auto count = little(bytes, end + 10, 2);
  std::size_t at = little(bytes, end + 16, 4);
  std::vector<RawEntry> entries;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Each round has to land exactly on a record signature, so a wrong length in the step at the
    // end of the loop shows up here with the next entry.
    EXPECT_EQ(bytes.substr(at, 4), std::string("PK\x01\x02", 4));
    RawEntry entry;
    entry.made_by = static_cast<std::uint16_t>(little(bytes, at + 4, 2));
    entry.flags = static_cast<std::uint16_t>(little(bytes, at + 8, 2));
    entry.method = static_cast<std::uint16_t>(little(bytes, at + 10, 2));
    entry.time = static_cast<std::uint16_t>(little(bytes, at + 12, 2));
    entry.date = static_cast<std::uint16_t>(little(bytes, at + 14, 2));
    const auto name_length = little(bytes, at + 28, 2);
    const auto extra_length = little(bytes, at + 30, 2);
    entry.comment_length = static_cast<std::uint16_t>(little(bytes, at + 32, 2));
    entry.external = little(bytes, at + 38, 4);
    const auto local = little(bytes, at + 42, 4);
    entry.name = bytes.substr(at + 46, name_length);
    entry.local_flags = static_cast<std::uint16_t>(little(bytes, local + 6, 2));
    entry.extra_length = extra_length + little(bytes, local + 28, 2);
    entries.push_back(entry);
    // A central record is 46 fixed bytes followed by name, extra field and comment. All three
    // lengths count, or the next round starts in the middle of a record.
    at += 46 + name_length + extra_length + entry.comment_length;
  }
  return entries;
}

// Every entry's name and content, in archive order, read with the archive library (which
// checks each CRC-32).
std::vector<std::pair<std::string, std::string>> contents(const fs::path& archive_path) {
  int error = 0;
  // ZIP_CHECKCONS makes the library compare the headers with each other while opening, so an
  // inconsistent archive already fails here.
  std::unique_ptr<zip_t, DiscardArchive> archive(
      zip_open(archive_path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
  EXPECT_NE(archive, nullptr) << "zip error " << error;
  std::vector<std::pair<std::string, std::string>> out;
  // ASSERT macros need a function that returns void, so a failed open is recorded by the EXPECT
  // above and the function leaves with an empty list.
  if (!archive) return out;
  const auto count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    std::unique_ptr<zip_file_t, CloseEntry> file(zip_fopen_index(archive.get(), index, 0));
    std::string content;
    char buffer[65536];
    zip_int64_t read = 0;
    while (file && (read = zip_fread(file.get(), buffer, sizeof buffer)) > 0) {
      content.append(buffer, static_cast<std::size_t>(read));
    }
    // zip_fread gives 0 at the end of an entry and a negative value on an error such as a wrong
    // checksum. The loop stops on both, so this check tells them apart.
    EXPECT_EQ(read, 0) << zip_get_name(archive.get(), index, 0);
    // The raw flag returns the name's bytes without any conversion, so names with umlauts are
    // compared exactly as the archive stores them.
    out.emplace_back(zip_get_name(archive.get(), index, ZIP_FL_ENC_RAW), content);
  }
  return out;
}

std::vector<std::string> names(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::vector<std::string> out;
  for (const auto& entry : entries) out.push_back(entry.first);
  return out;
}

// A set, because a directory iterator promises no order. The tests compare the whole listing, so
// that a temporary file left beside the target is noticed as an extra name.
std::set<std::string> folder_listing(const fs::path& folder) {
  std::set<std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) out.insert(entry.path().filename());
  return out;
}

// Gives each test its own home folder, schema and open database connection. The order of the
// members matters: the paths derive from home_ and from the harness's folders, so home_ and
// harness_ come before them. db_ stands last and is therefore closed first, before the other
// members are destroyed.
class BackupExport : public ::testing::Test {
 protected:
  void SetUp() override {
    // The default storage location, and a target the user picks through a dialog.
    fs::create_directories(picked_);
    harness_.choose(picked_);
    fs::create_directories(media_);
    fs::create_directories(covers_);
    fs::create_directories(db_path_.parent_path());
    // The schema is made before the connection opens. sqlite3_open would otherwise create the file
    // itself, and the tests would go on with a database without tables. The connection then stays
    // open while the exports run.
    korvan::testing::create_schema(db_path_);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db_path_.c_str(), &raw), SQLITE_OK);
    db_.reset(raw);
  }

  // Runs one or several statements separated by semicolons. A failure is recorded but does not end
  // the test. The message belongs to SQLite and must go back through sqlite3_free, which accepts
  // null when there was no error.
  void exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      ADD_FAILURE() << (error != nullptr ? error : "?") << " in " << sql;
    }
    sqlite3_free(error);
  }

  // Decks with a shared cover, a note and a card sharing an image, a path without its folder
  // and one with an umlaut; subject areas that differ only beyond ASCII in letter case.
  void fill_fixture() {
    // The rows go in parents first: areas, decks, notes, cards, then reviews and media. SQLite's
    // NOCASE folds ASCII letters alone, so 'Übung' and 'übung' count as two names and both can be
    // stored.
    exec(
        "INSERT INTO subject_areas VALUES ('sa1', 'Übung', 0, '2024-01-01T00:00:00.000Z'), "
        "('sa2', 'übung', 1, '2024-01-01T00:00:00.000Z'), "
        "('sa3', 'Mathe', 2, '2024-01-01T00:00:00.000Z')");
    // d1 and d2 name the same cover file, d2 belongs to no area, and d3 has neither cards nor a
    // cover. Together they cover sharing, a missing area and an empty deck.
    exec(
        "INSERT INTO decks (id, name, description, created_at, subject_area_id, sort_order, "
        "cover_path, cover_mime_type, cover_original_name) VALUES "
        "('d1', 'Deck A', 'Beschreibung', '2024-01-01T00:00:01.000Z', 'sa1', 0, "
        "'deck-covers/c1.png', 'image/png', 'cover.png'), "
        "('d2', 'Deck B', '', '2024-01-01T00:00:02.000Z', NULL, 1, 'deck-covers/c1.png', "
        "'image/png', 'cover.png'), "
        "('d3', 'Leer', '', '2024-01-01T00:00:03.000Z', 'sa3', 0, NULL, NULL, NULL)");
    exec(
        "INSERT INTO card_notes VALUES ('n1', 'd1', 'image-occlusion', '{\"prompt\":\"Wo?\"}', "
        "'2024-01-01T00:00:04.000Z', '2024-01-01T00:00:05.000Z')");
    // The texts of c1 hold a quote, a line break (char(10)) and a backslash, which JSON must
    // escape and give back unchanged. c2 leaves its optional columns NULL.
    exec(
        "INSERT INTO cards (id, deck_id, front, back, created_at, fsrs_state, next_review_at, "
        "last_review_at, note_id, template_key) VALUES "
        "('c1', 'd1', 'F \"q\"' || char(10), 'B\\', '2024-01-01T00:00:06.000Z', '{\"s\":1}', "
        "'2024-01-09', '2024-01-02', 'n1', 'image-occlusion:m1'), "
        "('c2', 'd2', 'x', 'y', '2024-01-01T00:00:07.000Z', NULL, NULL, NULL, NULL, 'basic')");
    exec("INSERT INTO reviews VALUES ('r1', 'c1', 3, '2024-01-02', '2024-01-09', 0, 2, '{}')");
    // cm1 and the note's nm1 below point to the same file. cm3 has no folder in its path, yet its
    // file lies in the media folder like the others.
    exec(
        "INSERT INTO card_media VALUES "
        "('cm1', 'c1', 'front', 'media/a.png', 'image/png', 'a.png', 0), "
        "('cm2', 'c1', 'back', 'media/bild-ä.png', 'image/png', 'bild-ä.png', 0), "
        "('cm3', 'c2', 'front', 'b.png', 'image/png', 'b.png', 0)");
    exec(
        "INSERT INTO note_media VALUES "
        "('nm1', 'n1', 'image-occlusion-source', 'media/a.png', 'image/png', 'a.png', 0)");
    write_text(media_ / "a.png", "image a " + std::string(5000, 'a'));
    write_text(media_ / "bild-ä.png", "image ä");
    write_text(media_ / "b.png", "image b");
    write_text(covers_ / "c1.png", "cover 1");
  }

  // Builds the command's arguments. Without a deck id the key is left out altogether, which asks
  // for the whole collection. An empty id is still written, so args("") is a request for a deck
  // named "" and not for everything.
  std::string args(std::optional<std::string> deck_id = std::nullopt,
                   std::optional<fs::path> target = std::nullopt) {
    ObjectWriter writer;
    writer.text("databasePath", db_path_.string())
        .text("cardMediaPath", media_.string())
        .text("deckCoverPath", covers_.string())
        .text("targetPath", target.value_or(target_).string());
    if (deck_id) writer.text("deckId", *deck_id);
    return writer.text("exportedAt", "2024-05-01T10:00:00.000Z").finish();
  }

  // Goes through the harness and the dispatcher, so argument checks and the reply's JSON are
  // tested along with the export itself.
  shell::Reply call(const std::string& args_json) {
    return harness_.call("export_korvan_learn_backup", args_json);
  }

  korvan::testing::TempHome home_;
  // Where the user picked archives through a dialog (the home folder itself is never opened).
  fs::path picked_ = home_.path() / "Picked";
  korvan::testing::PluginHarness harness_{{}, korvan::dispatch_command};
  korvan::access::StorageLayout layout_ = korvan::access::default_layout(harness_.app().folders());
  fs::path db_path_ = layout_.database;
  fs::path media_ = layout_.media;
  fs::path covers_ = layout_.covers;
  // The folder "Sicherungen" is not made by SetUp, so a test that does not create it also checks
  // that the export makes the target's folder.
  fs::path target_ = picked_ / "Sicherungen" / "backup.korvan";
  std::unique_ptr<sqlite3, CloseDb> db_;
};

TEST_F(BackupExport, EmptyCollectionGivesExactlyTheTwoDocuments) {
  const auto reply = call(args());
  ASSERT_TRUE(reply.ok) << reply.body;
  EXPECT_EQ(reply.body, R"({"targetPath":")" + target_.string() +
                            R"(","deckCount":0,"noteCount":0,"cardCount":0,"reviewCount":0,)"
                            R"("mediaCount":0})");
  const auto entries = contents(target_);
  ASSERT_EQ(names(entries), (std::vector<std::string>{"manifest.json", "data.json"}));
  // The full text is compared, so a new key, another key order or a different version string is
  // noticed here. The manifest is indented by two spaces, while data.json below is compact and
  // writes an empty list as [] without line breaks.
  EXPECT_EQ(entries[0].second,
            "{\n"
            "  \"format\": \"korvan-learn-backup\",\n"
            "  \"version\": 2,\n"
            "  \"appVersion\": \"0.1.3\",\n"
            "  \"exportedAt\": \"2024-05-01T10:00:00.000Z\",\n"
            "  \"scope\": \"all\",\n"
            "  \"includesLearningProgress\": true,\n"
            "  \"counts\": {\n"
            "    \"subjectAreaCount\": 0,\n"
            "    \"deckCount\": 0,\n"
            "    \"noteCount\": 0,\n"
            "    \"cardCount\": 0,\n"
            "    \"reviewCount\": 0,\n"
            "    \"mediaCount\": 0\n"
            "  }\n"
            "}");
  EXPECT_EQ(entries[1].second,
            R"({"subjectAreas":[],"decks":[],"notes":[],"cards":[],"reviews":[],"cardMedia":[],)"
            R"("noteMedia":[]})");
  // The finished file has the mode a new file gets, not the temporary file's.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // With a mask of 022, for example, the expected mode is 0666 & ~022 = 0644. The mask is read
  // from the process because it differs between environments.
  EXPECT_EQ(static_cast<mode_t>(fs::status(target_).permissions()), 0666 & ~mask);
  EXPECT_EQ(folder_listing(target_.parent_path()), std::set<std::string>{"backup.korvan"});
}

TEST_F(BackupExport, WholeCollectionHoldsEveryRowAndEachImageOnce) {
  fill_fixture();
  const auto reply = call(args());
  ASSERT_TRUE(reply.ok) << reply.body;
  // The rows name six images: three of cards, one of a note and two covers. a.png and c1.png are
  // each named twice, so four files remain, and mediaCount is 4.
  EXPECT_EQ(reply.body, R"({"targetPath":")" + target_.string() +
                            R"(","deckCount":3,"noteCount":1,"cardCount":2,"reviewCount":1,)"
                            R"("mediaCount":4})");

  const auto entries = contents(target_);
  // Card images by card, side, order (the back before the front), then note images, then
  // covers; a shared path, a path without its folder and a shared cover give one entry each.
  ASSERT_EQ(names(entries),
            (std::vector<std::string>{"manifest.json", "data.json", "media/bild-ä.png",
                                      "media/a.png", "media/b.png", "deck-covers/c1.png"}));
  EXPECT_EQ(entries[2].second, "image ä");
  EXPECT_EQ(entries[3].second, "image a " + std::string(5000, 'a'));
  EXPECT_EQ(entries[4].second, "image b");
  EXPECT_EQ(entries[5].second, "cover 1");

  // Entry options, as the bytes record them.
  for (const auto& entry : raw_entries(read_text(target_))) {
    // Of the names in this archive, the one with "ä" is the only one beyond ASCII, so this test
    // alone decides which flags to expect.
    const bool ascii = entry.name.find("ä") == std::string::npos;
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(entry.method, 8);        // Deflate
    EXPECT_EQ(entry.made_by >> 8, 3);  // Unix
    EXPECT_EQ(entry.external >> 16, 0100644u);
    // A DOS date packs the years since 1980 from bit 9, the month from bit 5 and the day in the
    // lowest bits: 0 years, month 1 (0x20) and day 1 give 0x0021.
    EXPECT_EQ(entry.date, 0x0021);  // 1980-01-01
    EXPECT_EQ(entry.time, 0x0000);
    EXPECT_EQ(entry.comment_length, 0);
    EXPECT_EQ(entry.extra_length, 0u);  // small archive: no ZIP64 fields either
    // No data descriptor (bit 3), normal Deflate level (bits 1–2 clear), no encryption; the
    // UTF-8 flag (bit 11) only for the name with an umlaut.
    EXPECT_EQ(entry.flags, ascii ? 0 : 0x0800);
    // A reader may use either header, so an entry whose two sets of flags differ could be read in
    // two ways.
    EXPECT_EQ(entry.local_flags, entry.flags);
  }

  const auto manifest = backup::read_manifest(entries[0].second);
  ASSERT_TRUE(manifest) << manifest.error().text;
  // In the order of the manifest: areas, decks, notes, cards, reviews, media. Media counts files
  // in the archive, not the rows that name them.
  EXPECT_EQ(manifest.value().counts, (backup::BackupCounts{3, 3, 1, 2, 1, 4}));
  // The two added entries are manifest.json and data.json, so four images make an archive of six.
  EXPECT_EQ(manifest.value().counts.media_count + 2, entries.size());

  const auto data = backup::read_backup_data(entries[1].second);
  ASSERT_TRUE(data) << data.error().text;
  const auto& cards = data.value().cards;
  ASSERT_EQ(cards.size(), 2u);
  // Compares every field of the card with the stored row; the line break inserted as char(10) has
  // to come back as a single character, not as an escape.
  EXPECT_EQ(cards[0], (backup::BackupCard{"c1", "d1", "F \"q\"\n", "B\\",
                                          "2024-01-01T00:00:06.000Z", "{\"s\":1}", "2024-01-09",
                                          "2024-01-02", "n1", "image-occlusion:m1"}));
  EXPECT_EQ(cards[1].fsrs_state, std::nullopt);
  EXPECT_EQ(data.value().decks[1].subject_area_id, std::nullopt);
  EXPECT_EQ(data.value().notes[0].content_json, "{\"prompt\":\"Wo?\"}");
  // A note's content is itself JSON but travels as a string, with its quotes escaped. Nested as an
  // object it could come back with different bytes.
  EXPECT_NE(entries[1].second.find(R"("contentJson":"{\"prompt\":\"Wo?\"}")"), std::string::npos);

  // Names the database held apart stay apart under the rule a restore compares them by.
  std::set<std::string> keys;
  for (const auto& area : data.value().subject_areas) {
    // insert reports false for a key that is already there, so two areas that fall together under
    // the key fail with the name of the second one.
    EXPECT_TRUE(keys.insert(backup::subject_area_name_key(area.name)).second) << area.name;
  }
  EXPECT_EQ(keys.size(), 3u);
}

TEST_F(BackupExport, OneDeckHoldsItsAreaRowsAndImages) {
  fill_fixture();
  const auto reply = call(args("d1"));
  ASSERT_TRUE(reply.ok) << reply.body;
  // The image b.png belongs to c2 in the other deck and stays out. The shared a.png counts once
  // beside bild-ä.png and the cover, which makes three.
  EXPECT_EQ(reply.body, R"({"targetPath":")" + target_.string() +
                            R"(","deckCount":1,"noteCount":1,"cardCount":1,"reviewCount":1,)"
                            R"("mediaCount":3})");
  const auto entries = contents(target_);
  ASSERT_EQ(names(entries),
            (std::vector<std::string>{"manifest.json", "data.json", "media/bild-ä.png",
                                      "media/a.png", "deck-covers/c1.png"}));
  const auto manifest = backup::read_manifest(entries[0].second);
  ASSERT_TRUE(manifest) << manifest.error().text;
  EXPECT_EQ(manifest.value().scope, "deck");
  EXPECT_EQ(manifest.value().counts, (backup::BackupCounts{1, 1, 1, 1, 1, 3}));
  const auto data = backup::read_backup_data(entries[1].second);
  ASSERT_TRUE(data) << data.error().text;
  ASSERT_EQ(data.value().subject_areas.size(), 1u);
  EXPECT_EQ(data.value().subject_areas[0].name, "Übung");
  EXPECT_EQ(data.value().card_media.size(), 2u);
  EXPECT_EQ(data.value().note_media.size(), 1u);

  // A deck without a subject area exports none.
  ASSERT_TRUE(call(args("d2")).ok);
  // The export of d2 has replaced the one of d1 at the same target, so this reads the new archive.
  // Entry 1 is data.json, as the name lists above show.
  const auto d2 = backup::read_backup_data(contents(target_).at(1).second);
  ASSERT_TRUE(d2) << d2.error().text;
  EXPECT_TRUE(d2.value().subject_areas.empty());
}

// Every failure leaves the previous backup at the target as it was, and no other file.
TEST_F(BackupExport, FailuresLeaveThePreviousBackupIntact) {
  // The steps are functions because they have to run inside the loop, after the fixture has been
  // built anew. Run while the list is made, a removed image would be back before its case starts.
  struct FailureCase {
    std::string name;
    std::function<void()> prepare;
    std::function<std::string()> arguments;
    std::function<std::string()> expected;
  };
  const std::string args_prefix = "invalid args `";
  const std::vector<FailureCase> cases = {
      {"missing image", [&] { fs::remove(media_ / "b.png"); }, [&] { return args(); },
       [&] { return "Backup unvollstaendig: Datei fehlt: " + (media_ / "b.png").string(); }},
      {"image is a folder",
       [&] {
         // A folder now has the image's name, so the path exists but is no file. The export has to
         // report it like a missing image.
         fs::remove(media_ / "b.png");
         fs::create_directory(media_ / "b.png");
       },
       [&] { return args(); },
       [&] { return "Backup unvollstaendig: Datei fehlt: " + (media_ / "b.png").string(); }},
      // Every missing file is named at once, in the order of the archive's entries.
      {"three missing images",
       [&] {
         fs::remove(media_ / "b.png");
         fs::remove(media_ / "bild-ä.png");
         fs::remove(covers_ / "c1.png");
       },
       [&] { return args(); },
       [&] {
         // The order differs from that of the removals above: card images come first, with the
         // back of c1 before the card in the next deck, and covers come last. a.png is still there
         // and is not named.
         return "Backup unvollstaendig: 3 Dateien fehlen: " + (media_ / "bild-ä.png").string() +
                ", " + (media_ / "b.png").string() + ", " + (covers_ / "c1.png").string();
       }},
      {"unknown deck", [] {}, [&] { return args("nope"); },
       [] { return std::string("Das ausgewaehlte Deck wurde nicht gefunden."); }},
      {"empty deck id", [] {}, [&] { return args(""); },
       [] { return std::string("Das ausgewaehlte Deck wurde nicht gefunden."); }},
      {"unsafe path", [&] { exec("UPDATE card_media SET relative_path = 'media/../x.png'"); },
       [&] { return args(); },
       [] {
         // The update hits all three card images. The message names cm2 because the back of c1
         // sorts before its front, and the first refused record ends the export.
         return std::string("Kartenmedium cm2: Unsicherer Medienpfad im Backup: media/../x.png");
       }},
      {"empty cover path", [&] { exec("UPDATE decks SET cover_path = '' WHERE id = 'd2'"); },
       [&] { return args(); },
       [] { return std::string("Deck d2: Unsicherer Medienpfad im Backup: "); }},
      {"sort order holds text", [&] { exec("UPDATE decks SET sort_order = 'x' WHERE id = 'd3'"); },
       [&] { return args(); },
       [] { return std::string("column `sort_order` holds TEXT, expected INTEGER"); }},
      {"missing argument", [] {},
       [&] {
         // Written out by hand because args() always adds exportedAt, the key this case leaves
         // out.
         return ObjectWriter()
             .text("databasePath", db_path_.string())
             .text("cardMediaPath", media_.string())
             .text("deckCoverPath", covers_.string())
             .text("targetPath", target_.string())
             .finish();
       },
       [] {
         return std::string(
             "invalid args `exportedAt` for command `export_korvan_learn_backup`: command "
             "export_korvan_learn_backup missing required key exportedAt");
       }},
      {"deck id of the wrong type", [] {},
       [&] {
         // The id is a number here, which args() cannot express. The call must fail on its type
         // and not turn 5 into the text "5".
         return ObjectWriter()
             .text("databasePath", db_path_.string())
             .text("cardMediaPath", media_.string())
             .text("deckCoverPath", covers_.string())
             .text("targetPath", target_.string())
             .integer("deckId", 5)
             .text("exportedAt", "t")
             .finish();
       },
       [] {
         return std::string(
             "invalid args `deckId` for command `export_korvan_learn_backup`: invalid type: "
             "integer `5`, expected a string");
       }},
      // Last: the file is gone for good.
      {"no database", [&] { fs::remove(db_path_); }, [&] { return args(); },
       [&] { return "Datenbankdatei wurde nicht gefunden: " + db_path_.string(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows that refer to others are deleted before the rows they refer to, so the order also holds
    // where foreign keys are enforced.
    exec(
        "DELETE FROM note_media; DELETE FROM card_media; DELETE FROM reviews; "
        "DELETE FROM cards; DELETE FROM card_notes; DELETE FROM decks; "
        "DELETE FROM subject_areas");
    // The media folder is emptied completely because a case may have left a folder in an image's
    // place, which write_text could not overwrite. Covers need no such step: a removed cover is
    // simply written again.
    fs::remove_all(media_);
    fs::create_directories(media_);
    fill_fixture();
    fs::create_directories(target_.parent_path());
    // Stands in for an earlier backup. It is deliberately no archive, since the checks below
    // compare its text and do not open it.
    write_text(target_, "the previous backup");

    c.prepare();
    const auto reply = call(c.arguments());
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.body, c.expected());
    EXPECT_EQ(read_text(target_), "the previous backup");
    EXPECT_EQ(folder_listing(target_.parent_path()), std::set<std::string>{"backup.korvan"});
  }
}

TEST_F(BackupExport, TargetsThatCannotBeWritten) {
  fill_fixture();
  // A folder at the target: the archive is built, then cannot take its place.
  fs::create_directories(target_);
  // The file inside shows later that the folder was neither emptied nor replaced by the attempt.
  write_text(target_ / "inside", "kept");
  auto reply = call(args());
  // The tail is the system's own text for EISDIR, taken from the same error category, so the
  // comparison does not depend on a particular wording.
  EXPECT_EQ(reply.body, "Backup-Datei konnte nicht erstellt werden: " +
                            std::generic_category().message(EISDIR));
  EXPECT_EQ(read_text(target_ / "inside"), "kept");
  // The one name left is the folder itself, so the archive that was built beside it has been
  // removed after the failure.
  EXPECT_EQ(folder_listing(target_.parent_path()), std::set<std::string>{"backup.korvan"});

  // A file where the target's folder would be.
  const fs::path blocked = picked_ / "blocker" / "sub" / "x.korvan";
  // With a regular file named "blocker", the folder "blocker/sub" cannot be created. Just the
  // start of the message is compared, as the rest comes from the system.
  write_text(picked_ / "blocker", "a file");
  reply = call(args(std::nullopt, blocked));
  EXPECT_FALSE(reply.ok);
  EXPECT_TRUE(reply.body.starts_with("Backup-Zielordner konnte nicht erstellt werden: "))
      << reply.body;

  // Missing folders on the way are made; an older, longer file is replaced whole.
  const fs::path deep = picked_ / "a" / "b" / "c.korvan";
  fs::create_directories(deep.parent_path());
  // The old file is much longer than the new archive. If the export wrote over it in place, the
  // remaining letters would follow the archive's end.
  write_text(deep, std::string(100000, 'z'));
  reply = call(args(std::nullopt, deep));
  ASSERT_TRUE(reply.ok) << reply.body;
  EXPECT_EQ(names(contents(deep)).size(), 6u);
}

// Guards: an export that reports success for an archive its own restore refuses. Each hostile
// stored value either fails the export — naming the record, the earlier backup kept — or
// gives an archive the preview accepts.
TEST_F(BackupExport, EveryArchiveItWritesPassesThePreview) {
  struct Row {
    std::string name;
    std::string sql;                   // run on the fixture before the export
    std::string exported_at;           // the export's time argument
    std::optional<std::string> fails;  // the export's text, or none: the preview must pass
  };
  const std::string at = "2024-05-01T10:00:00.000Z";
  // The path is pasted between SQL quotes as it stands. The row with the control character uses
  // this: it closes the quote and joins char(9), so that a real tab ends up in the column.
  const auto card_path = [](const std::string& path) {
    return "UPDATE card_media SET relative_path = '" + path + "' WHERE id = 'cm3'";
  };
  // A path may lack its folder or use backslashes, and the export still succeeds. Paths that would
  // need tidying are refused, with the kind and id of the record and the stored text unchanged. A
  // blank export time counts as missing, just like an empty one.
  const std::vector<Row> rows = {
      {"as the image store writes it", "", at, std::nullopt},
      {"without its folder", card_path("b.png"), at, std::nullopt},
      {"with backslashes", card_path("media\\b.png"), at, std::nullopt},
      {"doubled slash", card_path("media//b.png"), at,
       "Kartenmedium cm3: Unsicherer Medienpfad im Backup: media//b.png"},
      {"leading slash", card_path("/media/b.png"), at,
       "Kartenmedium cm3: Unsicherer Medienpfad im Backup: /media/b.png"},
      {"trailing slash", card_path("media/b.png/"), at,
       "Kartenmedium cm3: Unsicherer Medienpfad im Backup: media/b.png/"},
      {"colon", card_path("media/a:b.png"), at,
       "Kartenmedium cm3: Unsicherer Medienpfad im Backup: media/a:b.png"},
      {"control character", card_path("media/b' || char(9) || '.png"), at,
       "Kartenmedium cm3: Unsicherer Medienpfad im Backup: media/b\t.png"},
      {"parent segment", card_path("media/../b.png"), at,
       "Kartenmedium cm3: Unsicherer Medienpfad im Backup: media/../b.png"},
      {"folder alone", card_path("media"), at,
       "Kartenmedium cm3: Ungueltiger Medienpfad im Backup: media"},
      {"note image with a leading slash",
       "UPDATE note_media SET relative_path = '/media/a.png' WHERE id = 'nm1'", at,
       "Notizmedium nm1: Unsicherer Medienpfad im Backup: /media/a.png"},
      {"cover with a doubled slash",
       "UPDATE decks SET cover_path = 'deck-covers//c1.png' WHERE id = 'd1'", at,
       "Deck d1: Unsicherer Medienpfad im Backup: deck-covers//c1.png"},
      {"empty export time", "", "",
       "Backup-Manifest waere ungueltig: Backup-Manifest ist "
       "unvollstaendig."},
      {"blank export time", "", " \t ",
       "Backup-Manifest waere ungueltig: Backup-Manifest ist unvollstaendig."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    exec(
        "DELETE FROM note_media; DELETE FROM card_media; DELETE FROM reviews; "
        "DELETE FROM cards; DELETE FROM card_notes; DELETE FROM decks; "
        "DELETE FROM subject_areas");
    fill_fixture();
    // The row's statement runs on freshly filled tables, so a path changed by one row does not
    // carry over into the next.
    if (!row.sql.empty()) exec(row.sql);
    fs::create_directories(target_.parent_path());
    write_text(target_, "the previous backup");

    const auto exported = call(ObjectWriter()
                                   .text("databasePath", db_path_.string())
                                   .text("cardMediaPath", media_.string())
                                   .text("deckCoverPath", covers_.string())
                                   .text("targetPath", target_.string())
                                   .text("exportedAt", row.exported_at)
                                   .finish());
    if (row.fails) {
      EXPECT_FALSE(exported.ok);
      EXPECT_EQ(exported.body, *row.fails);
      EXPECT_EQ(read_text(target_), "the previous backup");
      EXPECT_EQ(folder_listing(target_.parent_path()), std::set<std::string>{"backup.korvan"});
      continue;
    }
    ASSERT_TRUE(exported.ok) << exported.body;
    // The preview reads the very file the export has just written, so the writer's rules and the
    // reader's are compared directly and not through expectations written down twice.
    const auto preview =
        harness_.call("preview_korvan_learn_backup",
                      ObjectWriter().text("sourcePath", target_.string()).finish());
    EXPECT_TRUE(preview.ok) << preview.body;
  }
}

// The reader refuses archives beyond its limits, so the writer does not complete them.
TEST_F(BackupExport, RefusesArchivesTheReaderWouldRefuse) {
  const fs::path target = picked_ / "limits.korvan";
  write_text(target, "the previous backup");
  // Extends an empty file to the wanted size, so the export sees a huge length without the test
  // having to write the bytes.
  const auto sparse = [&](const std::string& name, std::uintmax_t size) {
    write_text(media_ / name, "");
    fs::resize_file(media_ / name, size);  // a hole, no disk space
  };
  // The records exist in memory alone: write_backup_archive is called directly below, so card "c"
  // needs no row in the database.
  const auto media_record = [](const std::string& path) {
    return backup::BackupCardMedia{"m-" + path, "c", "front", path, "image/png", path, 0};
  };

  struct LimitCase {
    std::string name;
    std::function<backup::BackupData()> data;
    std::string expected;
  };
  const std::vector<LimitCase> cases = {
      {"one entry of 4 GiB",
       [&] {
         // One byte beyond the limit of a single entry, the smallest size that must be refused.
         sparse("big.png", backup::kMaxEntryBytes + 1);
         backup::BackupData data;
         data.card_media.push_back(media_record("media/big.png"));
         return data;
       },
       "Backup-Eintrag waere zu gross: media/big.png"},
      {"more than 8 GiB in all",
       [&] {
         backup::BackupData data;
         for (const char* name : {"g1.png", "g2.png", "g3.png"}) {
           // Each file has exactly the largest size allowed for one entry, so none is refused by
           // itself. It is the sum of the three that passes the limit for the whole archive.
           sparse(name, backup::kMaxEntryBytes);
           data.card_media.push_back(media_record(name));
         }
         return data;
       },
       "Backup waere zu gross."},
      {"more than 100,000 entries",
       [&] {
         backup::BackupData data;
         // The loop makes one image fewer than the limit, and the manifest and data.json add two
         // entries. With a limit of 100,000 that is 99,999 + 2 = 100,001, one too many. None of
         // these images exists on disk, so the expected message also shows that the count is
         // checked before the files are looked for.
         for (std::uint64_t i = 0; i + 2 <= backup::kMaxArchiveEntries; ++i) {
           data.card_media.push_back(media_record(std::to_string(i) + ".png"));
         }
         return data;
       },
       "Backup enthielte zu viele Dateieintraege."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    backup::BackupManifest manifest;
    manifest.exported_at = "2024-05-01T10:00:00.000Z";
    const auto written = backup::write_backup_archive(target, media_, covers_, manifest, c.data());
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().text, c.expected);
    // Each refusal must come before the target is touched; the same earlier file serves all three
    // cases.
    EXPECT_EQ(read_text(target), "the previous backup");
  }
}

// Two area names clash under the backup's key exactly when they clash in the database's index.
TEST(BackupRecords, SubjectAreaNamesCompareAsTheUniqueIndexDoes) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
  std::unique_ptr<sqlite3, CloseDb> db(raw);
  sqlite3_stmt* statement = nullptr;
  // A COLLATE on one operand applies to the whole comparison, so SQLite itself answers whether two
  // names are equal under NOCASE. No table or index is needed for that.
  ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT ?1 = ?2 COLLATE NOCASE", -1, &statement, nullptr),
            SQLITE_OK);
  // Pairs that differ in ASCII case, such as "Mathe" and "MATHE", are equal. "Übung" and "übung"
  // are not, nor are "Straße" and "STRASSE", and a trailing space counts as a difference.
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"Mathe", "MATHE"}, {"Übung", "übung"}, {"ÉCOLE", "école"}, {"Straße", "STRASSE"},
      {"a", "a "},        {"Ab_1", "aB_1"},   {"Ω", "ω"},         {"x", "x"}};
  for (const auto& [a, b] : pairs) {
    // A statement that has been stepped must be reset before new values can be bound to it; on the
    // first round the call does nothing.
    sqlite3_reset(statement);
    sqlite3_bind_text(statement, 1, a.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, b.c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // Compares two yes-or-no answers, so the test fails both when the key joins names the database
    // keeps apart and when it separates names the database treats as one.
    EXPECT_EQ(sqlite3_column_int(statement, 0) == 1,
              backup::subject_area_name_key(a) == backup::subject_area_name_key(b))
        << a << " / " << b;
  }
  sqlite3_finalize(statement);
}

// The writer names entries by the reader's rules: a stored path the reader would refuse (a
// doubled, leading or trailing slash, a colon) is refused, never written under a tidied name.
TEST(BackupRecords, StoredPathsBecomeEntryNames) {
  struct PathCase {
    std::string value;
    std::string prefix;
    std::string expected;
  };
  // The folder is put in front unless the path already starts with it, and the comparison minds
  // letter case: "Media/a.png" becomes "media/Media/a.png". Backslashes turn into slashes. A path
  // that is the folder's name alone names no file and is refused with its own message.
  const std::vector<PathCase> cases = {
      {"media/9b1c.png", "media", "media/9b1c.png"},
      {"9b1c.png", "media", "media/9b1c.png"},
      {"media\\sub\\a.webp", "media", "media/sub/a.webp"},
      {"/media//a.png/", "media", "Unsicherer Medienpfad im Backup: /media//a.png/"},
      {"Media/a.png", "media", "media/Media/a.png"},
      {"media/media/a.png", "media", "media/media/a.png"},
      {"deck-covers/c4.webp", "deck-covers", "deck-covers/c4.webp"},
      {"media/c4.webp", "deck-covers", "deck-covers/media/c4.webp"},
      {"media", "media", "Ungueltiger Medienpfad im Backup: media"},
      {"", "media", "Unsicherer Medienpfad im Backup: "},
      {"//", "media", "Unsicherer Medienpfad im Backup: //"},
      {"media/../a.png", "media", "Unsicherer Medienpfad im Backup: media/../a.png"},
      {"./a.png", "media", "Unsicherer Medienpfad im Backup: ./a.png"},
  };
  for (const auto& c : cases) {
    // Either the entry name or the error text is compared, so one expected column serves both
    // outcomes.
    const auto name = backup::archive_name_for(c.value, c.prefix);
    EXPECT_EQ(name ? name.value() : name.error().text, c.expected) << c.value;
  }
}

TEST(BackupRecords, PrintAndReadBack) {
  backup::BackupData data;
  data.subject_areas.push_back({"sa", "Grüße \"x\" \\ /", -1, "t"});
  data.decks.push_back(
      {"d", "n", "line\nbreak\ttab\x01", "t", std::nullopt, 7, "", std::nullopt, std::nullopt});
  data.cards.push_back(
      {"c", "d", "f", "b", "t", std::nullopt, std::nullopt, std::nullopt, "", std::nullopt});
  // The smallest 64-bit integer is written as a subtraction because 9223372036854775808 without
  // its sign does not fit the signed type.
  data.reviews.push_back({"r", "c", 3, "a", "b", -9223372036854775807 - 1, 2, "{\"a\":[1]}"});
  const auto text = backup::print_backup_data(data);
  // Umlauts and the slash stay as they are; of the characters in this name, the quote and the
  // backslash are the ones escaped.
  EXPECT_NE(text.find(R"("name":"Grüße \"x\" \\ /",)"), std::string::npos);
  EXPECT_NE(text.find(R"("description":"line\nbreak\ttab\u0001",)"), std::string::npos);
  EXPECT_NE(text.find(R"("logJson":"{\"a\":[1]}")"), std::string::npos);
  EXPECT_NE(text.find(R"("subjectAreaId":null,)"), std::string::npos);
  // Compact, one record per line, every key written.
  EXPECT_TRUE(text.starts_with("{\"subjectAreas\":[\n{\"id\":\"sa\",\"name\":"));
  EXPECT_NE(text.find("}\n],\"decks\":[\n{\"id\":\"d\""), std::string::npos);
  EXPECT_NE(text.find("\"templateKey\":null}\n],\"reviews\":[\n"), std::string::npos);
  // Four lists hold one record each, and such a list has one line break after its opening bracket
  // and one before its closing bracket: 4 × 2 = 8. Empty lists add none, and the break inside the
  // description is escaped.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
  EXPECT_TRUE(text.ends_with("],\"cardMedia\":[],\"noteMedia\":[]}"));
  const auto read = backup::read_backup_data(text);
  ASSERT_TRUE(read) << read.error().text;
  EXPECT_EQ(read.value(), data);
  EXPECT_EQ(read.value().cards[0].note_id, "");  // an empty text is present, not absent

  backup::BackupManifest manifest;
  manifest.exported_at = "";
  EXPECT_EQ(backup::print_manifest(manifest), backup::print_manifest(manifest));
  // Reading checks the document's form and accepts an empty export time, although the export
  // command refuses to write such a manifest. Format and version were not set above, so the values
  // below are the defaults of the type.
  const auto manifest_read = backup::read_manifest(backup::print_manifest(manifest));
  ASSERT_TRUE(manifest_read) << manifest_read.error().text;
  EXPECT_EQ(manifest_read.value().format, "korvan-learn-backup");
  EXPECT_EQ(manifest_read.value().version, 2u);
}

TEST(BackupRecords, ReadsDocumentsByTheRulesAndNamesWhereTheyBreak) {
  // Holds no sortOrder, area or cover, so the cases using it also show that these keys may be
  // missing and that the order then becomes 0.
  const std::string deck = R"({"id":"d","name":"n","description":"","createdAt":"t"})";
  // Leaves out subjectAreas, which is read as an empty list. The other lists are all present.
  const auto with_decks = [](const std::string& decks) {
    return R"({"decks":[)" + decks +
           R"(],"notes":[],"cards":[],"reviews":[],"cardMedia":[],"noteMedia":[]})";
  };
  // Turns a result into one line of text: the error as it is, or the decks with "-" for an absent
  // value. An absent cover and an empty one therefore look different.
  const auto data = [](const std::string& text) {
    const auto read = backup::read_backup_data(text);
    if (!read) return read.error().text;
    std::string shown = "ok";
    for (const auto& d : read.value().decks) {
      shown += " " + d.id + "/" + std::to_string(d.sort_order) + "/" +
               d.subject_area_id.value_or("-") + "/" + d.cover_path.value_or("-");
    }
    return shown + " areas " + std::to_string(read.value().subject_areas.size());
  };
  struct ReadCase {
    std::string text;
    std::string expected;
  };
  // A record may also be an array with its values in field order. Columns count from 1: the
  // document with one deck is 131 characters long, so a "{}" after it is reported at column 132. A
  // missing field is known once the record closes, hence column 54, the closing brace of the card.
  // A list may be absent, but null in its place is an error.
  const std::vector<ReadCase> cases = {
      {with_decks(deck), "ok d/0/-/- areas 0"},
      // Four values: the two defaulted positions fill in, the optional cover does not.
      {with_decks(R"(["d","n","","t"])"),
       "invalid length 6, expected struct BackupDeck with 9 elements at line 1 column 26"},
      {with_decks(R"(["d","n","","t","a",3,"c",null,null])"), "ok d/3/a/c areas 0"},
      {with_decks(R"(["d","n","","t","a",3])"),
       "invalid length 6, expected struct BackupDeck with 9 elements at line 1 column 32"},
      {with_decks(deck).insert(1, R"("subjectAreas":null,)"),
       "invalid type: null, expected a sequence at line 1 column 20"},
      {with_decks(R"({"id":"d","name":"n","description":"","createdAt":"t","sortOrder":null})"),
       "invalid type: null, expected i64 at line 1 column 80"},
      {"[]", "invalid length 1, expected struct BackupData with 7 elements at line 1 column 2"},
      {"[[]]", "invalid length 1, expected struct BackupData with 7 elements at line 1 column 4"},
      {R"({"decks":[],"notes":[],"cards":[{"id":"c","front":"f"}],"reviews":[]})",
       "missing field `deckId` at line 1 column 54"},
      {with_decks(deck) + "\n\n", "ok d/0/-/- areas 0"},
      {with_decks(deck) + "{}", "trailing characters at line 1 column 132"},
      {"", "EOF while parsing a value at line 1 column 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(data(c.text), c.expected) << c.text;

  const auto manifest = [](const std::string& text) {
    const auto read = backup::read_manifest(text);
    return read ? "ok " + std::to_string(read.value().version) : read.error().text;
  };
  // The card count is 2^32, one more than a 32-bit number can hold, so each accepted manifest
  // below also shows that counts are read with a wider type than the version.
  const std::string counts =
      R"({"subjectAreaCount":0,"deckCount":0,"noteCount":0,"cardCount":4294967296,)"
      R"("reviewCount":0,"mediaCount":0})";
  // The version is pasted in as raw text, so a case can also append further keys after it, such as
  // an unknown one or a second "version".
  const auto manifest_with = [&](const std::string& version) {
    return R"({"format":"f","version":)" + version +
           R"(,"appVersion":"a","exportedAt":"e","scope":"s","includesLearningProgress":false,)"
           R"("counts":)" +
           counts + "}";
  };
  // An unknown key is skipped together with its nested value, while a repeated known key is an
  // error. Numbers must be whole: 2.0 is refused although its value is 2. A byte order mark is not
  // skipped, but white space after the document is allowed.
  const std::vector<ReadCase> manifests = {
      {manifest_with("1"), "ok 1"},
      {manifest_with("1,\"x\":{\"y\":[{}]}"), "ok 1"},
      {manifest_with("2,\"version\":2"), "duplicate field `version` at line 1 column 36"},
      {manifest_with("\"2\""), "invalid type: string \"2\", expected u32 at line 1 column 27"},
      {manifest_with("2.0"),
       "invalid type: floating point `2.0`, expected u32 at line 1 column 27"},
      {manifest_with("-1"), "invalid value: integer `-1`, expected u32 at line 1 column 26"},
      {"\xef\xbb\xbf" + manifest_with("2"), "expected value at line 1 column 1"},
      {manifest_with("2") + " \n", "ok 2"},
  };
  for (const auto& c : manifests) EXPECT_EQ(manifest(c.text), c.expected) << c.text;
}

}  // namespace
