// Reading and validating backup archives, through preview_korvan_learn_backup as the page calls
// it: every archive here is written byte by byte (support/zip_builder.h), so each rule of the
// reader and of the validation meets an archive that breaks it, and each answer is its text.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "backup/archive_reader.h"
#include "backup/limits.h"
#include "dispatcher.h"
#include "json/writer.h"
#include "support/backup_fixture.h"
#include "support/plugin_harness.h"
#include "support/temp_home.h"
#include "text_limits.h"

namespace {

namespace fs = std::filesystem;
namespace backup = korvan::backup;
using korvan::testing::BackupFixture;
using korvan::testing::ZipEntry;

// Fixture for tests that send an archive through the real command dispatcher. A test builds
// entries, usually from a BackupFixture it has altered, and preview() writes them to archive_ and
// returns the command's reply. The tests of re-reading reviews and of stored paths call the backup
// functions directly, since preview has no answer that shows those results.
class BackupReader : public ::testing::Test {
 protected:
  // The archives are where the user picked them through a dialog.
  void SetUp() override {
    // Until here picked_ is just a path. The folder has to be on disk before a test writes
    // archive_ into it.
    std::filesystem::create_directories(picked_);
    harness_.choose(picked_);
  }

  // Goes in by command name and JSON arguments, so argument parsing and the path check run ahead
  // of the archive reader. An empty path arrives as an empty sourcePath string, which differs from
  // leaving the argument out.
  shell::Reply preview(const fs::path& path) {
    return harness_.call("preview_korvan_learn_backup",
                         korvan::json::ObjectWriter().text("sourcePath", path.string()).finish());
  }
  // Writes to the same archive_ path on every call. The table tests rely on this: a case's archive
  // replaces that of the case before, so a later answer can't come from earlier entries.
  shell::Reply preview(const std::vector<ZipEntry>& entries) {
    korvan::testing::write_zip(archive_, entries);
    return preview(archive_);
  }

  // Declaration order matters: picked_ is built from home_, and archive_ from picked_, so moving
  // home_ below them would read it before it is constructed. Destruction runs backwards, so
  // harness_ is gone before home_ is.
  korvan::testing::TempHome home_;
  // Where the user picked archives through a dialog (the home folder itself is never opened).
  fs::path picked_ = home_.path() / "Picked";
  korvan::testing::PluginHarness harness_{{}, korvan::dispatch_command};
  fs::path archive_ = picked_ / "backup.korvan";
};

// An answer's text: exact, or (ending in "…") its beginning, for texts that carry the
// library's own words.
void expect_answer(const shell::Reply& reply, const std::string& expected,
                   const std::string& label) {
  // A fatal assertion leaves just this helper, not the calling test. A loop over cases therefore
  // goes on after a failure, and the label tells which case it was.
  ASSERT_FALSE(reply.ok) << label << ": " << reply.body;
  if (expected.ends_with("…")) {
    // The ellipsis is one character but three bytes in UTF-8, so its length is taken from the
    // string. Cutting a single byte would leave two stray bytes in the prefix and no answer would
    // match.
    const std::string prefix = expected.substr(0, expected.size() - std::string("…").size());
    EXPECT_TRUE(reply.body.starts_with(prefix)) << label << ": " << reply.body;
  } else {
    EXPECT_EQ(reply.body, expected) << label;
  }
}

// The whole answer is compared as text, so the order of keys and the lack of spaces are part of
// what the test holds fast. deckName is null because the scope is the whole collection.
TEST_F(BackupReader, PreviewOfAWholeCollection) {
  const auto reply = preview(BackupFixture::sample().entries());
  ASSERT_TRUE(reply.ok) << reply.body;
  EXPECT_EQ(reply.body,
            R"({"version":2,"appVersion":"0.1.3","exportedAt":"2024-05-01T10:00:00.000Z",)"
            R"("scope":"all","includesLearningProgress":true,"deckCount":2,"noteCount":1,)"
            R"("cardCount":2,"reviewCount":1,"mediaCount":3,"deckName":null})");
}

TEST_F(BackupReader, PreviewOfOneDeckNamesItAsStored) {
  // Starts from the one-deck sample, because scope "deck" is refused for any other number of
  // decks. Version 1 is set to show that the older format still previews.
  auto fixture = BackupFixture::sample_deck();
  fixture.version = 1;
  // The flag and the counts are independent in the answer: includesLearningProgress becomes false
  // while reviewCount stays 1.
  fixture.includes_learning_progress = false;
  // The spaces on both sides must come back unchanged in deckName; trimming for display would
  // break the comparison.
  fixture.data.decks[0].name = "  Zellen ";
  const auto reply = preview(fixture.entries());
  ASSERT_TRUE(reply.ok) << reply.body;
  EXPECT_EQ(reply.body,
            R"({"version":1,"appVersion":"0.1.3","exportedAt":"2024-05-01T10:00:00.000Z",)"
            R"("scope":"deck","includesLearningProgress":false,"deckCount":1,"noteCount":1,)"
            R"("cardCount":1,"reviewCount":1,"mediaCount":3,"deckName":"  Zellen "})");
}

TEST_F(BackupReader, FilesThatAreNoArchive) {
  expect_answer(preview(picked_ / "missing.korvan"),
                "Backup-Datei konnte nicht geoeffnet werden: No such file or directory", "missing");
  // Refused as a path before any open is tried.
  expect_answer(preview(fs::path()), "forbidden path: the path is empty", "empty path");
  // The file exists and can be opened, so this reaches the archive library, whose own wording
  // follows the fixed prefix. The missing file above fails one step earlier, at the open.
  korvan::testing::write_text(archive_, "kein zip");
  expect_answer(preview(archive_), "Ungueltiges KORVAN-Backup: …", "not a zip");
  expect_answer(harness_.call("preview_korvan_learn_backup", "{}"),
                "invalid args `sourcePath` for command `preview_korvan_learn_backup`: …",
                "no argument");
}

// Each case changes the sample archive's entries; the answer is the first rule broken.
struct EntryCase {
  std::string label;
  // Runs on the finished entry list, after the manifest and data.json have been written out. It
  // can thus break the container itself while the documents inside still agree with each other.
  std::function<void(std::vector<ZipEntry>&)> change;
  std::string expected;
};

TEST_F(BackupReader, EntriesAreScreenedBeforeAnythingIsRead) {
  // Appends a deflated entry (method 8) after the sample's own. The empty optionals are flags,
  // declared size and checksum, left for the zip builder to fill in.
  const auto add = [](std::string name) {
    // Captures the name by value, because the returned function runs long after add's parameter
    // has gone out of scope.
    return [name](std::vector<ZipEntry>& entries) {
      entries.push_back({name, "x", 8, std::nullopt, std::nullopt, std::nullopt});
    };
  };
  // The answer repeats the offending name, so the expected text is built from the same string as
  // the entry.
  const auto unsafe = [&](std::string name) {
    return EntryCase{"unsafe " + name, add(name), "Unsicherer Dateipfad im Backup: " + name};
  };
  // Control characters survive decoding only in a name flagged UTF-8: code page 437 has a
  // printable character for every byte. The archive library already refuses C0 controls in a
  // UTF-8 name as an inconsistent directory.
  const auto unsafe_utf8 = [&](std::string name) {
    return EntryCase{"unsafe " + name,
                     [name](std::vector<ZipEntry>& entries) {
                       // 0x0800 is the ZIP flag bit that marks a name as UTF-8. Without it the
                       // bytes C2 85 would decode to two printable characters and the name would
                       // no longer hold a control character.
                       entries.push_back({name, "x", 8, 0x0800, std::nullopt, std::nullopt});
                     },
                     "Unsicherer Dateipfad im Backup: " + name};
  };
  // These names are harmless as paths, but match neither of the two documents nor an accepted
  // image folder. Matching is exact: "Data.json" differs from data.json by its capital, and
  // "media" has no file below the folder.
  const auto unknown = [&](std::string name) {
    return EntryCase{"unknown " + name, add(name), "Unbekannter Dateieintrag im Backup: " + name};
  };
  // The cases address the sample by position: entry 0 is manifest.json, entry 1 is data.json, and
  // the images follow from entry 2. A change to the order in which the fixture writes its entries
  // would make these cases break something else.
  const std::vector<EntryCase> cases = {
      unsafe("../x"),
      unsafe("/x"),
      unsafe("\\x"),
      unsafe("a\\b"),
      unsafe("C:x"),
      {"C0 control in a UTF-8 name",
       [](auto& entries) {
         // The hex escape ends at the dot, since a dot is no hex digit. A letter from a to f in
         // its place would be swallowed into the escape.
         entries.push_back({"media/a\x01.png", "x", 8, 0x0800, std::nullopt, std::nullopt});
       },
       "Ungueltiges KORVAN-Backup: Zip archive inconsistent"},
      unsafe_utf8("media/a\x7f.png"),
      unsafe_utf8("media/a\xc2\x85.png"),
      unsafe("media/"),
      unsafe("media//a.png"),
      unsafe("./data.json"),
      unsafe("media/../data.json"),
      unsafe(""),
      unknown("Data.json"),
      unknown("media"),
      unknown("covers/c1.png"),
      {"duplicate", add("media/a.png"), "Doppelter Dateieintrag im Backup: media/a.png"},
      {"encrypted image", [](auto& entries) { entries[2].flags = 0x0001; },
       "Backup-Eintrag konnte nicht gelesen werden: …"},
      {"bzip2 image", [](auto& entries) { entries[3].method = 12; },
       "Backup-Eintrag konnte nicht gelesen werden: Compression method not supported"},
      {"LZMA image", [](auto& entries) { entries[3].method = 14; },
       "Backup-Eintrag konnte nicht gelesen werden: Compression method not supported"},
      {"data.json with a wrong checksum", [](auto& entries) { entries[1].crc = 0x12345678; },
       "Backup-Eintrag konnte nicht gelesen werden (data.json): …"},
      {"data.json shorter than declared",
       [](auto& entries) { entries[1].declared_size = entries[1].data.size() + 10; },
       "Backup-Eintrag konnte nicht gelesen werden (data.json): …"},
      {"manifest.json over 1 MiB",
       [](auto& entries) { entries[0].declared_size = backup::kMaxManifestBytes + 1; },
       "Backup-Eintrag ist zu gross: manifest.json"},
      {"data.json over 3 GiB",
       [](auto& entries) {
         // The limit plus one is 3,221,225,473, which still fits a 32-bit size field, so the cast
         // loses nothing. The content stays small: the refusal comes from the declared size alone.
         entries[1].declared_size = static_cast<std::uint32_t>(backup::kMaxDataBytes + 1);
       },
       "Backup-Eintrag ist zu gross: data.json"},
      {"no manifest.json", [](auto& entries) { entries.erase(entries.begin()); },
       "Backup-Datei enthaelt manifest.json nicht."},
      {"no data.json", [](auto& entries) { entries.erase(entries.begin() + 1); },
       "Backup-Datei enthaelt data.json nicht."},
      {"no entries", [](auto& entries) { entries.clear(); },
       "Backup-Datei enthaelt manifest.json nicht."},
      {"manifest.json not JSON", [](auto& entries) { entries[0].data = "{"; },
       "Backup-Manifest ist ungueltig: …"},
      {"manifest.json without format", [](auto& entries) { entries[0].data = R"({"version":2})"; },
       "Backup-Manifest ist ungueltig: missing field `format` at line 1 column 13"},
      {"data.json with a repeated key",
       [](auto& entries) { entries[1].data = R"({"decks":[],"decks":[]})"; },
       "Backup-Daten sind ungueltig: duplicate field `decks` at line 1 column 20"},
      // The name's bytes are UTF-8, but without the UTF-8 flag they are code page 437.
      {"UTF-8 name without its flag",
       [](auto& entries) {
         // Read as code page 437, C3 and A4 become two characters, "├ñ". The name is still a
         // proper one below media/, so it passes the screening and fails later, when the images
         // are compared with the paths in data.json.
         entries[2].name = "media/\xc3\xa4.png";
         // Sets the flags outright, so the builder can't mark the name as UTF-8 on its own.
         entries[2].flags = 0;
       },
       "Backup enthaelt unerwartete oder nicht referenzierte Dateien."},
  };
  for (const auto& c : cases) {
    // A new sample for each case, since the changes erase and overwrite entries and would
    // otherwise add up.
    auto entries = BackupFixture::sample().entries();
    c.change(entries);
    expect_answer(preview(entries), c.expected, c.label);
  }
}

TEST_F(BackupReader, NamesAreDecodedByTheirFlag) {
  auto fixture = BackupFixture::sample();
  // The record and the image are renamed together. With just one of them changed, the archive
  // would hold a file that no record names and lack one that is named.
  fixture.data.card_media[0].relative_path = "media/ä.png";
  fixture.images.erase("media/a.png");
  fixture.images["media/ä.png"] = "image ä";
  EXPECT_TRUE(preview(fixture.entries()).ok);  // flagged UTF-8
  auto entries = fixture.entries();
  // Iterates by reference, because the matching entry is replaced in place. data.json keeps the
  // UTF-8 spelling, so the archive is accepted only if 0x84 with the flag off decodes to the same
  // "ä".
  for (auto& entry : entries) {
    // "ä" in code page 437 is 0x84.
    if (entry.name == "media/ä.png")
      entry = {"media/\x84.png", "image ä", 8, 0, std::nullopt, std::nullopt};
  }
  const auto reply = preview(entries);
  EXPECT_TRUE(reply.ok) << reply.body;
}

// An entry that inflates past what it declares is cut off there: neither memory nor time
// follow the bomb.
TEST_F(BackupReader, AnEntryIsNeverReadPastItsDeclaredSize) {
  auto entries = BackupFixture::sample().entries();
  // The padding is spaces, which JSON allows after a value, so the document would parse if it were
  // read to its end. What remains to refuse is the mismatch with the declared size. A run of
  // spaces also deflates to very little, which keeps the archive small.
  entries[1].data += std::string(64 * 1024 * 1024, ' ');
  // 1000 is far below the limit for data.json, so the size screening lets the entry through and
  // the excess shows only while inflating. The answer is the same text as for an entry that
  // declares too much.
  entries[1].declared_size = 1000;
  expect_answer(preview(entries), "Backup-Eintrag ist zu gross: data.json", "data bomb");

  entries = BackupFixture::sample().entries();
  entries[0].data += std::string(backup::kMaxManifestBytes, ' ');
  // Declares exactly the limit, which the screening accepts. The manifest's text plus 1 MiB of
  // spaces inflates to more than that, so reading has to stop it.
  entries[0].declared_size = static_cast<std::uint32_t>(backup::kMaxManifestBytes);
  expect_answer(preview(entries), "Backup-Eintrag ist zu gross: manifest.json", "manifest bomb");
}

TEST_F(BackupReader, SizeLimitsAreInclusive) {
  auto entries = BackupFixture::sample().entries();
  // Pads the real manifest with trailing spaces up to the limit, so it remains valid JSON and the
  // preview can succeed in full. A size check written with >= would refuse it.
  entries[0].data.resize(backup::kMaxManifestBytes, ' ');
  auto reply = preview(entries);
  EXPECT_TRUE(reply.ok) << "manifest.json of exactly 1 MiB: " << reply.body;

  // data.json declaring exactly 3 GiB passes the size check and is read, here to its short end
  // (3 GiB of text would cost the test seconds to inflate; the bombs above show that reading
  // stops at the declared size).
  entries = BackupFixture::sample().entries();
  // The two texts tell the steps apart: "zu gross" would mean that the size check refused it,
  // while "konnte nicht gelesen werden" shows that reading had begun and ran out of data.
  entries[1].declared_size = static_cast<std::uint32_t>(backup::kMaxDataBytes);
  expect_answer(preview(entries), "Backup-Eintrag konnte nicht gelesen werden (data.json): …",
                "data.json declaring exactly 3 GiB");

  // Declared sizes only (nothing is inflated while screening): 2 × (4 GiB − 2) + 2 + 2 bytes is
  // exactly 8 GiB and passes on to reading the manifest, whose two bytes are no manifest.
  const auto total = [](std::uint32_t data_size) {
    // The image sizes stop at 0xFFFFFFFE because ZIP reserves 0xFFFFFFFF to say that the size
    // stands in a ZIP64 field. The sum needs more than 32 bits: 8 GiB is 2^33 and would wrap to 0,
    // so both totals would pass.
    return std::vector<ZipEntry>{{"manifest.json", "{}", 8, std::nullopt, 2},
                                 {"data.json", "{}", 8, std::nullopt, data_size},
                                 {"media/a", "", 8, std::nullopt, 0xFFFF'FFFEu},
                                 {"media/b", "", 8, std::nullopt, 0xFFFF'FFFEu}};
  };
  expect_answer(preview(total(2)), "Backup-Manifest ist ungueltig: …", "exactly 8 GiB");
  // One more declared byte in data.json tips the sum over the limit. The manifest is just as
  // unusable as before, so this answer also shows that the total is checked before the manifest is
  // read.
  expect_answer(preview(total(3)), "Backup ist zu gross.", "8 GiB and one byte");
}

// The restore reads the reviews a second time while it writes them; what it reads must be the
// data.json that was checked.
TEST_F(BackupReader, ReviewsAreReadAgainOnlyFromTheSameDocument) {
  const auto fixture = BackupFixture::large();
  korvan::testing::write_zip(archive_, fixture.entries());
  // Called directly because the preview's answer has neither the size and checksum of data.json
  // nor the digest of the reviews, which the second reading is checked against.
  auto raw = backup::read_backup_archive(archive_.string());
  ASSERT_TRUE(raw) << raw.error().text;
  EXPECT_TRUE(raw.value().data.reviews.empty());  // not kept: only their digest
  EXPECT_EQ(raw.value().reviews.count(), fixture.data.reviews.size());

  std::vector<backup::BackupReview> again;
  // Receives the reviews one at a time and takes them over by move. The empty result reports
  // success, so reading goes on.
  const auto take = [&](backup::BackupReview&& review) -> korvan::Result<void> {
    again.push_back(std::move(review));
    return {};
  };
  // The size and checksum from the first reading identify the document; the file is opened again
  // by its path and could have been replaced in between.
  auto read = backup::read_backup_reviews(archive_.string(), raw.value().data_size,
                                          raw.value().data_crc, take);
  ASSERT_TRUE(read) << read.error().text;
  // Compares order as well as content, so a review that is skipped, repeated or handed over out of
  // turn fails here.
  EXPECT_EQ(again, fixture.data.reviews);

  auto changed = fixture;
  // A single changed rating leaves the archive well-formed and its contents valid. What gives it
  // away is the comparison with the first document, whose size and checksum raw still holds.
  changed.data.reviews[17].rating = 4;
  korvan::testing::write_zip(archive_, changed.entries());
  // This reading appends to the reviews collected before. The list is not looked at again, so it
  // isn't cleared.
  read = backup::read_backup_reviews(archive_.string(), raw.value().data_size, raw.value().data_crc,
                                     take);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().text, "Backup-Datei wurde waehrend des Restores veraendert.");
}

TEST_F(BackupReader, EntryCountLimit) {
  std::vector<ZipEntry> entries;
  // The names differ and lie below media/, so neither the duplicate check nor the path checks can
  // answer first. Method 0 stores the empty entries without compression.
  for (std::uint64_t i = 0; i < backup::kMaxArchiveEntries; ++i) {
    entries.push_back({"media/" + std::to_string(i), "", 0});
  }
  // Complaining about the manifest is the sign of success here: exactly the allowed number of
  // entries got past the count check and failed at the next thing missing.
  expect_answer(preview(entries), "Backup-Datei enthaelt manifest.json nicht.", "100,000 entries");
  entries.push_back({"media/one-more", "", 0});
  expect_answer(preview(entries), "Backup enthaelt zu viele Dateieintraege.", "100,001 entries");
}

// Each case changes the sample backup; the answer is the first check that fails.
struct BackupCase {
  std::string label;
  // Runs on the fixture before its entries are written, so data.json follows the change. Counts
  // that a case leaves alone follow too: adding an area without touching them is still accepted,
  // and a case sets them when it wants a manifest that disagrees.
  std::function<void(BackupFixture&)> change;
  std::string expected;  // empty: the archive is valid
};

TEST_F(BackupReader, ValidationChecksInOrder) {
  using backup::BackupCounts;
  // BackupCounts lists areas, decks, notes, cards, reviews and media, and the sample's true values
  // are 1, 2, 1, 2, 1, 3. The table runs through the checks in order: manifest fields, counts of
  // records, ids, names and relations, and finally the media. Cases with two faults pin down which
  // check comes first.
  const std::vector<BackupCase> cases = {
      {"format capitalised", [](auto& b) { b.format = "Korvan-learn-backup"; },
       "Die Datei ist kein KORVAN Dedod-Backup."},
      {"format with a trailing space", [](auto& b) { b.format += " "; },
       "Die Datei ist kein KORVAN Dedod-Backup."},
      {"version 0", [](auto& b) { b.version = 0; },
       "Backup-Version 0 wird von dieser KORVAN-Version nicht unterstuetzt."},
      {"version 3", [](auto& b) { b.version = 3; },
       "Backup-Version 3 wird von dieser KORVAN-Version nicht unterstuetzt."},
      {"version 1", [](auto& b) { b.version = 1; }, ""},
      {"scope Deck", [](auto& b) { b.scope = "Deck"; }, "Backup besitzt einen ungueltigen Umfang."},
      {"scope deck with two decks", [](auto& b) { b.scope = "deck"; },
       "Ein Einzeldeck-Backup muss genau ein Deck enthalten."},
      {"blank app version before wrong counts",
       [](auto& b) {
         // Spaces alone count as missing. Every count is wrong as well, so the answer shows that
         // completeness is checked before the numbers.
         b.app_version = "   ";
         b.counts = BackupCounts{9, 9, 9, 9, 9, 9};
       },
       "Backup-Manifest ist unvollstaendig."},
      {"empty export time", [](auto& b) { b.exported_at = ""; },
       "Backup-Manifest ist unvollstaendig."},
      {"area count", [](auto& b) { b.counts = BackupCounts{2, 2, 1, 2, 1, 3}; },
       "Fachgebiets-Anzahl im Backup-Manifest stimmt nicht."},
      {"deck and note count", [](auto& b) { b.counts = BackupCounts{1, 3, 2, 2, 1, 3}; },
       "Deck-Anzahl im Backup-Manifest stimmt nicht."},
      {"note count", [](auto& b) { b.counts = BackupCounts{1, 2, 0, 2, 1, 3}; },
       "Notiz-Anzahl im Backup-Manifest stimmt nicht."},
      {"card count", [](auto& b) { b.counts = BackupCounts{1, 2, 1, 3, 1, 3}; },
       "Karten-Anzahl im Backup-Manifest stimmt nicht."},
      {"review count before a broken relation",
       [](auto& b) {
         // The sample has one review, so 0 is wrong, and the note's deck doesn't exist. The count
         // must answer first, since relations are followed only once the record counts agree.
         b.counts = BackupCounts{1, 2, 1, 2, 0, 3};
         b.data.notes[0].deck_id = "nowhere";
       },
       "Review-Anzahl im Backup-Manifest stimmt nicht."},
      {"blank deck id before a blank area id",
       [](auto& b) {
         // Blank means whitespace, not just an empty string: a space and a tab here, and the
         // ideographic space U+3000 in an area id below. Both lists are at fault, and the deck ids
         // are checked first.
         b.data.decks[1].id = " \t";
         b.data.subject_areas[0].id = "";
       },
       "Decks enthaelt eine leere ID."},
      {"deck id twice", [](auto& b) { b.data.decks[1].id = "d1"; },
       "Decks enthaelt eine doppelte ID: d1"},
      {"blank area id", [](auto& b) { b.data.subject_areas[0].id = "\u3000"; },
       "Fachgebiete enthaelt eine leere ID."},
      {"ids differing in case",
       [](auto& b) {
         // Ids are compared byte for byte, so SA1 and sa1 are two areas. The names of areas follow
         // another rule, shown below, where a difference in ASCII case is not enough.
         b.data.subject_areas.push_back({"SA1", "Chemie", 1, ""});
       },
       ""},
      {"area without a name", [](auto& b) { b.data.subject_areas[0].name = " "; },
       "Fachgebiet sa1 besitzt keinen Namen."},
      {"area sorted below 0", [](auto& b) { b.data.subject_areas[0].sort_order = -1; },
       "Fachgebiet sa1 besitzt eine ungueltige Sortierung."},
      {"area names differing in ASCII case",
       [](auto& b) {
         // The id is new, which leaves the name as the one thing that can clash.
         b.data.subject_areas.push_back({"sa2", "BIOLOGIE", 1, ""});
       },
       "Backup enthaelt doppelte Fachgebietsnamen."},
      // The database's NOCASE index folds only A–Z and trims nothing: both pairs are two names
      // there, so a backup of them restores.
      {"area names differing beyond ASCII",
       [](auto& b) {
         b.data.subject_areas.push_back({"sa2", "Übung", 1, ""});
         b.data.subject_areas.push_back({"sa3", "übung", 2, ""});
       },
       ""},
      {"area names differing in spaces",
       [](auto& b) {
         b.data.subject_areas.push_back({"sa2", "Biologie ", 1, ""});
       },
       ""},
      {"deck sorted below 0", [](auto& b) { b.data.decks[0].sort_order = -1; },
       "Deck d1 besitzt eine ungueltige Sortierung."},
      {"deck in an empty area id", [](auto& b) { b.data.decks[1].subject_area_id = ""; },
       "Deck d2 verweist auf ein unbekanntes Fachgebiet."},
      {"note id twice", [](auto& b) { b.data.notes.push_back(b.data.notes[0]); },
       "Notizen enthaelt eine doppelte ID: n1"},
      {"card id empty", [](auto& b) { b.data.cards[1].id = ""; }, "Karten enthaelt eine leere ID."},
      {"review id twice", [](auto& b) { b.data.reviews.push_back(b.data.reviews[0]); },
       "Wiederholungen enthaelt eine doppelte ID: r1"},
      {"card medium id twice", [](auto& b) { b.data.card_media.push_back(b.data.card_media[0]); },
       "Kartenmedien enthaelt eine doppelte ID: cm1"},
      {"note medium id blank", [](auto& b) { b.data.note_media[0].id = "\n"; },
       "Notizmedien enthaelt eine leere ID."},
      {"note in an unknown deck", [](auto& b) { b.data.notes[0].deck_id = "d9"; },
       "Notiz n1 verweist auf ein unbekanntes Deck."},
      {"note type capitalised", [](auto& b) { b.data.notes[0].card_type = "Basic"; },
       "Nicht unterstuetzter Kartentyp im Backup: Basic"},
      {"note content empty", [](auto& b) { b.data.notes[0].content_json = ""; },
       "Notizinhalt enthaelt ungueltiges JSON: …"},
      {"note content with a trailing value", [](auto& b) { b.data.notes[0].content_json = "{} 1"; },
       "Notizinhalt enthaelt ungueltiges JSON: …"},
      {"note content null and numbers",
       [](auto& b) {
         // The content has to be well-formed JSON, but not an object: null with spaces around it
         // passes, and so does a bare number as the learning state.
         b.data.notes[0].content_json = " null ";
         b.data.cards[0].fsrs_state = "5";
       },
       ""},
      // Outside text is bounded: 1 MiB a card side, 4 MiB a note's content.
      {"card sides at their bound",
       [](auto& b) {
         // Both sides of one card are filled to the limit. This shows that the limit is inclusive
         // and applies to a side, not to the sum of the two.
         b.data.cards[0].front = std::string(korvan::kMaxCardSideBytes, 'x');
         b.data.cards[0].back = std::string(korvan::kMaxCardSideBytes, 'y');
       },
       ""},
      {"a question above the bound",
       [](auto& b) { b.data.cards[0].front = std::string(korvan::kMaxCardSideBytes + 1, 'x'); },
       "Karte c1 besitzt eine Vorderseite ueber 1 MB."},
      {"an answer above the bound",
       [](auto& b) { b.data.cards[1].back = std::string(korvan::kMaxCardSideBytes + 1, 'x'); },
       "Karte c2 besitzt eine Rueckseite ueber 1 MB."},
      {"note content at its bound",
       [](auto& b) {
         // The quotes count towards the limit: two of them and the maximum minus 2 letters make
         // exactly the maximum, and the text is a valid JSON string.
         b.data.notes[0].content_json =
             '"' + std::string(korvan::kMaxNoteContentBytes - 2, 'x') + '"';
       },
       ""},
      {"note content above its bound",
       [](auto& b) {
         // One letter more gives the maximum plus 1. It is still valid JSON, so the length is the
         // only reason to refuse it.
         b.data.notes[0].content_json =
             '"' + std::string(korvan::kMaxNoteContentBytes - 1, 'x') + '"';
       },
       "Notiz n1 besitzt einen Inhalt ueber 4 MB."},
      {"card in an unknown deck", [](auto& b) { b.data.cards[1].deck_id = "d9"; },
       "Karte c2 verweist auf ein unbekanntes Deck."},
      {"card of an unknown note", [](auto& b) { b.data.cards[0].note_id = "n9"; },
       "Karte c1 verweist auf eine unbekannte Notiz."},
      {"card in another deck than its note", [](auto& b) { b.data.cards[0].deck_id = "d2"; },
       "Karte c1 und zugehoerige Notiz liegen in unterschiedlichen Decks."},
      {"card without a note in another deck",
       [](auto& b) {
         b.data.cards[0].deck_id = "d2";
         // Without this the card would be in d2 while its note is in d1, which the case above
         // refuses. The rule that card and note share a deck applies only where there is a note.
         b.data.cards[0].note_id.reset();
       },
       ""},
      {"empty learning state", [](auto& b) { b.data.cards[0].fsrs_state = ""; },
       "FSRS-Lernstand enthaelt ungueltiges JSON: …"},
      {"review of an unknown card", [](auto& b) { b.data.reviews[0].card_id = "c9"; },
       "Wiederholung r1 verweist auf eine unbekannte Karte."},
      {"review log broken", [](auto& b) { b.data.reviews[0].log_json = "{"; },
       "Review-Log enthaelt ungueltiges JSON: …"},
      {"card medium of an unknown card", [](auto& b) { b.data.card_media[0].card_id = "c9"; },
       "Kartenmedium cm1 verweist auf eine unbekannte Karte."},
      {"card medium side capitalised", [](auto& b) { b.data.card_media[0].side = "Front"; },
       "Kartenmedium cm1 besitzt eine ungueltige Seite."},
      {"card medium sorted below 0", [](auto& b) { b.data.card_media[0].sort_order = -1; }, ""},
      {"card medium with an unsafe path",
       [](auto& b) { b.data.card_media[0].relative_path = "media/../a.png"; },
       "Unsicherer Medienpfad im Backup: media/../a.png"},
      {"card medium with a doubled slash",
       [](auto& b) { b.data.card_media[0].relative_path = "media//a.png"; },
       "Unsicherer Medienpfad im Backup: media//a.png"},
      {"card medium with a drive",
       [](auto& b) { b.data.card_media[0].relative_path = "C:\\a.png"; },
       "Unsicherer Medienpfad im Backup: C:\\a.png"},
      {"card medium with only the folder",
       [](auto& b) { b.data.card_media[0].relative_path = "media"; },
       "Ungueltiger Medienpfad im Backup: media"},
      {"note medium of an unknown note", [](auto& b) { b.data.note_media[0].note_id = "n9"; },
       "Notizmedium nm1 verweist auf eine unbekannte Notiz."},
      {"note medium with an empty path", [](auto& b) { b.data.note_media[0].relative_path = ""; },
       "Unsicherer Medienpfad im Backup: "},
      {"cover with a leading slash", [](auto& b) { b.data.decks[0].cover_path = "/c1.png"; },
       "Unsicherer Medienpfad im Backup: /c1.png"},
      {"media count", [](auto& b) { b.counts = BackupCounts{1, 2, 1, 2, 1, 4}; },
       "Medien-Anzahl im Backup-Manifest stimmt nicht."},
      {"an image no record names", [](auto& b) { b.images["media/z.png"] = "z"; },
       "Backup enthaelt unerwartete oder nicht referenzierte Dateien."},
      {"a named image missing", [](auto& b) { b.images.erase("media/b.png"); },
       "Backup enthaelt unerwartete oder nicht referenzierte Dateien."},
      {"a missing image and a wrong count",
       [](auto& b) {
         // With one image gone, 2 is the number of images really in the archive, yet the count is
         // refused. It is compared with the 3 files the records name, and before the archive's
         // files are compared with them.
         b.images.erase("media/b.png");
         b.counts = BackupCounts{1, 2, 1, 2, 1, 2};
       },
       "Medien-Anzahl im Backup-Manifest stimmt nicht."},
      {"paths of one file in three spellings",
       [](auto& b) {
         // A bare file name, a backslash and a forward slash all lead to media/a.png. They count
         // as one file.
         b.data.note_media[0].relative_path = "a.png";
         b.data.card_media.push_back({"cm2", "c1", "back", "media\\a.png", "", "", 0});
         // After the note medium moved to a.png no record names this image, and leaving it in
         // would make it an unreferenced file.
         b.images.erase("media/b.png");
       },
       ""},
  };
  for (const auto& c : cases) {
    auto fixture = BackupFixture::sample();
    c.change(fixture);
    const auto reply = preview(fixture.entries());
    if (c.expected.empty()) {
      EXPECT_TRUE(reply.ok) << c.label << ": " << reply.body;
    } else {
      expect_answer(reply, c.expected, c.label);
    }
  }
}

// A large backup has its lists read side by side and its checks of notes, cards and reviews
// run side by side; the first failing check in the order above must still be the answer.
TEST_F(BackupReader, ALargeBackupIsCheckedInTheSameOrder) {
  // The changes sit at positions deep in the lists, so that work split into blocks can meet a
  // later fault before an earlier one. The answer must not depend on which block finishes first.
  const std::vector<BackupCase> cases = {
      {"valid", [](auto&) {}, ""},
      {"a broken note before a card id twice",
       [](auto& b) {
         // The note comes first in its list, but ids are checked in all lists before any note
         // content is parsed, so the repeated card id wins.
         b.data.notes[3'000].content_json = "{";
         b.data.cards[3'500].id = "card17";
       },
       "Karten enthaelt eine doppelte ID: card17"},
      {"a review id twice before a card in an unknown deck",
       [](auto& b) {
         // The same across lists: the review ids are all checked before the relation of even the
         // sixth card.
         b.data.cards[5].deck_id = "d9";
         b.data.reviews[4'000].id = "review17";
       },
       "Wiederholungen enthaelt eine doppelte ID: review17"},
      // The review ids are checked after all are read: still the first problem in file order.
      {"a review id twice whose second comes before another's second",
       [](auto& b) {
         // The place of the second occurrence decides. review5 repeats at index 3,000 and review10
         // at 2,000, so review10 is reported although review5 first appears earlier.
         b.data.reviews[3'000].id = "review5";
         b.data.reviews[2'000].id = "review10";
       },
       "Wiederholungen enthaelt eine doppelte ID: review10"},
      {"a blank review id before a review id twice",
       [](auto& b) {
         // Blank and repeated ids share one order by position: the blank at 1,500 precedes the
         // repeat at 2,000. The next case moves the blank to 2,500, and the answer switches.
         b.data.reviews[1'500].id = " ";
         b.data.reviews[2'000].id = "review10";
       },
       "Wiederholungen enthaelt eine leere ID."},
      {"a review id twice before a blank one",
       [](auto& b) {
         b.data.reviews[2'500].id = " ";
         b.data.reviews[2'000].id = "review10";
       },
       "Wiederholungen enthaelt eine doppelte ID: review10"},
      {"a broken note before a card in an unknown deck",
       [](auto& b) {
         // Notes are checked as a whole before cards, so a fault near the end of the notes beats
         // one at the second card.
         b.data.notes[3'999].content_json = "";
         b.data.cards[1].deck_id = "d9";
       },
       "Notizinhalt enthaelt ungueltiges JSON: …"},
      {"a note in an unknown deck after a broken note",
       [](auto& b) {
         // Within a list the check goes record by record, not rule by rule: the broken content at
         // 1,000 answers before the unknown deck at 1,001.
         b.data.notes[1'000].content_json = "[";
         b.data.notes[1'001].deck_id = "d9";
       },
       "Notizinhalt enthaelt ungueltiges JSON: …"},
      {"a card of an unknown note before a later broken state",
       [](auto& b) {
         // The ids run two behind the index here, so the card at index 2,000 is card1998, the name
         // in the expected answer.
         b.data.cards[2'000].note_id = "n9";
         b.data.cards[2'001].fsrs_state = "{";
       },
       "Karte card1998 verweist auf eine unbekannte Notiz."},
      {"a broken state before a later card of an unknown note",
       [](auto& b) {
         // The same two faults with their places swapped. Together the pair rules out checking all
         // relations first and all states afterwards, or the reverse.
         b.data.cards[2'000].fsrs_state = "{";
         b.data.cards[2'001].note_id = "n9";
       },
       "FSRS-Lernstand enthaelt ungueltiges JSON: …"},
      {"a broken review log before a review of an unknown card",
       [](auto& b) {
         // Reviews follow the same rule: the record at 3,000 answers before its neighbour,
         // whichever kind of fault each has.
         b.data.reviews[3'000].log_json = "}";
         b.data.reviews[3'001].card_id = "c9";
       },
       "Review-Log enthaelt ungueltiges JSON: …"},
  };
  for (const auto& c : cases) {
    // Built anew for each case, since a leftover fault from an earlier case could be found first
    // and hide the one under test.
    auto fixture = BackupFixture::large();
    c.change(fixture);
    const auto reply = preview(fixture.entries());
    if (c.expected.empty()) {
      EXPECT_TRUE(reply.ok) << c.label << ": " << reply.body;
    } else {
      expect_answer(reply, c.expected, c.label);
    }
  }
}

TEST_F(BackupReader, StoredPathsOnTheReadingSide) {
  // Pairs of a stored path and the archive entry it stands for. A missing folder is added,
  // backslashes become slashes, and subfolders are kept.
  const std::vector<std::pair<std::string, std::string>> accepted = {
      {"media/9b1c.png", "media/9b1c.png"},
      {"9b1c.png", "media/9b1c.png"},
      {"media\\9b1c.png", "media/9b1c.png"},
      {"media/sub/9b1c.png", "media/sub/9b1c.png"},
  };
  for (const auto& [value, name] : accepted) {
    auto result = backup::archive_name_for(value, "media");
    ASSERT_TRUE(result) << value << ": " << result.error().text;
    EXPECT_EQ(result.value(), name);
  }
  // The folder is a parameter, so covers follow the same rules below a folder of their own.
  EXPECT_EQ(backup::archive_name_for("deck-covers/c4.webp", "deck-covers").value(),
            "deck-covers/c4.webp");
  // Returns the part below the folder, without the folder itself, where archive_name_for returns
  // the full entry name.
  EXPECT_EQ(backup::safe_relative_path("media/sub/a.png", "media").value(), "sub/a.png");
  EXPECT_EQ(backup::archive_name_for("media", "media").error().text,
            "Ungueltiger Medienpfad im Backup: media");
  // Each value breaks one path rule: empty, absolute, a doubled or trailing slash, a drive, a dot
  // segment, or a control character. Unlike the bare folder above, which is called invalid, these
  // are called unsafe, and the answer repeats the value unchanged, tab included.
  for (const std::string value : {"", "/media/a.png", "media//a.png", "media/a.png/", "C:\\a.png",
                                  "media/../a.png", "media/./a.png", "media/a\tb.png"}) {
    auto result = backup::archive_name_for(value, "media");
    ASSERT_FALSE(result) << value;
    EXPECT_EQ(result.error().text, "Unsicherer Medienpfad im Backup: " + value);
  }
}

}  // namespace
