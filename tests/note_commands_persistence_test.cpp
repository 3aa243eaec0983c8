// The eight note commands, called as the page calls them: JSON text in, JSON text out, through
// the program's dispatcher, against real database files made by the UI's own schema steps.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "access/storage_layout.h"
#include "dispatcher.h"
#include "json/writer.h"
#include "shell/sqlite_handle.h"
#include "support/plugin_harness.h"
#include "support/schema.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using korvan::json::ObjectWriter;
using korvan::json::quote;
using shell::Reply;

std::string variant(const std::string& card_id, const std::string& key, const std::string& front,
                    const std::string& back) {
  return ObjectWriter()
      .text("cardId", card_id)
      .text("templateKey", key)
      .text("front", front)
      .text("back", back)
      .finish();
}

// The elements go in as they are, without quoting, so a caller can pass an object, an array or a
// bare 5 and have it reach the command as that JSON value.
std::string list(const std::vector<std::string>& values) { return korvan::json::array(values); }

// The failure cases of the image tests look for the literal text "sortOrder":0 in this output and
// swap it, so the default order and the spelling without spaces matter.
std::string media(const std::string& id, const std::string& path, std::int64_t sort_order = 0) {
  return ObjectWriter()
      .text("id", id)
      .text("role", "image-occlusion-source")
      .text("relativePath", path)
      .text("mimeType", "image/png")
      .text("originalName", "bild.png")
      .integer("sortOrder", sort_order)
      .finish();
}

// Fixture with two ways to one database file: call() sends a command through the harness and the
// dispatcher, while db_ is the test's own connection for preparing rows and reading results back.
// A command therefore has to commit before a check can see its work.
class NoteCommands : public ::testing::Test {
 protected:
  // The directory comes first because SQLite makes a database file but not the folders above it.
  // The schema has to be in place before the decks go in.
  void SetUp() override {
    fs::create_directories(db_path_.parent_path());
    korvan::testing::create_schema(db_path_);
    // The commands run on the database file of the storage layout in force (or the default
    // one, missing here), and on no other.
    harness_.use_storage_root(db_path_.parent_path());
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db_path_.c_str(), &raw), SQLITE_OK);
    db_.reset(raw);
    // SQLite keeps this switch per connection, so it covers only the test's own statements. The
    // foreign key errors expected from the commands depend on the setting of the program's own
    // connection.
    exec("PRAGMA foreign_keys = ON");
    exec(
        "INSERT INTO decks (id, name, created_at) VALUES ('d1', 'Deck', 't0'), "
        "('d2', 'Other', 't0')");
  }

  Reply call(const std::string& name, const std::string& args) { return harness_.call(name, args); }

  void exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      ADD_FAILURE() << (error != nullptr ? error : "?") << " in " << sql;
    }
    sqlite3_free(error);
  }

  // Rows of a query, columns separated by "|", NULL written as "<null>".
  std::vector<std::string> rows(const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr), SQLITE_OK) << sql;
    shell::SqliteStatement statement(raw);
    std::vector<std::string> out;
    // raw stays null when the prepare fails, so the loop is skipped and the result is empty; the
    // failed EXPECT has already been recorded.
    while (raw != nullptr && sqlite3_step(raw) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(raw); ++i) {
        if (i > 0) row += "|";
        // SQLite converts numbers to text here, so an integer 0 reads "0". The pointer is good
        // only until the next step, so the text is copied into row. A null pointer keeps NULL
        // apart from an empty string.
        const auto* text = sqlite3_column_text(raw, i);
        row += text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
      }
      out.push_back(row);
    }
    return out;
  }

  // Every row of every table the commands could touch.
  std::vector<std::string> snapshot() {
    // The table name in front of each row tells where a change happened, and the rowid order lets
    // two snapshots of unchanged tables compare equal element by element.
    std::vector<std::string> all;
    for (const char* table :
         {"decks", "card_notes", "cards", "note_media", "card_media", "reviews"}) {
      for (auto& row : rows(std::string("SELECT * FROM ") + table + " ORDER BY rowid")) {
        all.push_back(std::string(table) + ": " + row);
      }
    }
    return all;
  }

  // Serves reverse notes too, because both create commands take the same keys. An empty path
  // stands for the fixture's own file; failure cases pass missing_ to show that a check runs
  // before the file is looked for.
  std::string cloze_args(const std::string& note_id, const std::vector<std::string>& variants,
                         const std::string& deck = "d1", std::string path = {}) {
    return ObjectWriter()
        .text("databasePath", path.empty() ? db_path_.string() : path)
        .text("noteId", note_id)
        .text("deckId", deck)
        .text("contentJson", "{\"text\":\"x\"}")
        .raw("variants", list(variants))
        .text("createdAt", "2024-01-01T00:00:00.000Z")
        .finish();
  }

  // No note id is sent: the command has to reach the note through the card. The content and the
  // February time differ from those of cloze_args, so a rewritten column can be told from one left
  // alone.
  std::string update_args(const std::string& card_id, const std::vector<std::string>& variants,
                          std::string path = {}) {
    return ObjectWriter()
        .text("databasePath", path.empty() ? db_path_.string() : path)
        .text("cardId", card_id)
        .text("contentJson", "{\"v\":2}")
        .raw("variants", list(variants))
        .text("updatedAt", "2024-02-02T00:00:00.000Z")
        .finish();
  }

  // Gives the card a review and a schedule, so a test can see whether an update keeps both. The
  // INSERT names no columns and so depends on their order in the schema.
  void add_review(const std::string& id, const std::string& card_id) {
    exec("INSERT INTO reviews VALUES ('" + id + "', '" + card_id + "', 3, 't1', 't2', 0, 2, '{}')");
    exec(
        "UPDATE cards SET fsrs_state = '{\"s\":1}', next_review_at = 't2', "
        "last_review_at = 't1' WHERE id = '" +
        card_id + "'");
  }

  // A card whose note_id names no note, as older files may hold.
  void add_orphan_card() {
    // The trigger refuses a note id without a note, so it has to go for this one insert. The
    // insert then passes although foreign keys are on, so it is the trigger and no foreign key
    // that guards note_id.
    exec("DROP TRIGGER trg_cards_note_exists_insert");
    exec(
        "INSERT INTO cards (id, deck_id, front, back, created_at, note_id) VALUES "
        "('orphan', 'd1', 'f', 'b', 't', 'gone')");
    korvan::testing::create_schema(db_path_);  // the trigger back
  }

  struct Case {
    std::string name;  // the fault the case guards against
    std::string command;
    std::string args;
    std::string error;
  };

  // Each case must fail with exactly its text and leave every table as it was, without creating
  // a missing database file.
  void expect_failures(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
      // Taken anew for each case, so a case that does change something is not blamed on the ones
      // after it.
      const auto before = snapshot();
      const auto reply = call(c.command, c.args);
      EXPECT_FALSE(reply.ok) << c.name << ": answered " << reply.body;
      EXPECT_EQ(reply.body, c.error) << c.name;
      EXPECT_EQ(snapshot(), before) << c.name;
      // A plain SQLite open may create a file that is not there, so a command that opened first
      // and checked later could leave one behind.
      EXPECT_FALSE(fs::exists(missing_)) << c.name;
    }
  }

  // The order of these members matters: db_path_ is built from home_ and missing_ from harness_,
  // so each comes after its source. Destruction runs backwards, so db_ goes before the harness and
  // the home.
  korvan::testing::TempHome home_;
  korvan::testing::PluginHarness harness_{{}, korvan::dispatch_command};
  fs::path db_path_ = home_.path() / "Storage" / "korvan-learn.db";
  // The file of the default layout, which no test creates. The commands agree to look at this
  // path, so they answer that the file is missing rather than refusing the path.
  std::string missing_ = korvan::access::default_layout(harness_.app().folders()).database.string();
  shell::SqliteDatabase db_;
};

// The template key repeats the card type. Failure cases pass c9 and n9 as ids not yet taken, so
// that only the value under test can clash.
std::string single_args(const std::string& path, const std::string& card_type,
                        const std::string& card_id = "c1", const std::string& note_id = "n1",
                        const std::string& deck = "d1") {
  return ObjectWriter()
      .text("databasePath", path)
      .text("cardId", card_id)
      .text("noteId", note_id)
      .text("deckId", deck)
      .text("cardType", card_type)
      .text("templateKey", card_type)
      .text("contentJson", "{\"front\":\"F\",\"back\":\"B\"}")
      .text("front", "F")
      .text("back", "B")
      .text("createdAt", "2024-01-01T00:00:00.000Z")
      .finish();
}

// The sides carry a tab, U+2003 and U+00A0 at their edges, so an update that stores them untrimmed
// is noticed. The deck is not sent, and "fallback" is the note id to use only when the card has
// none.
std::string single_update_args(const std::string& path, const std::string& card_id,
                               const std::string& card_type) {
  return ObjectWriter()
      .text("databasePath", path)
      .text("cardId", card_id)
      .text("fallbackNoteId", "fallback")
      .text("cardType", card_type)
      .text("templateKey", card_type)
      .text("contentJson", "{\"new\":true}")
      .text("front", "\t Neue Frage \u2003")
      .text("back", "Neue Antwort\u00a0")
      .text("updatedAt", "2024-02-02T00:00:00.000Z")
      .finish();
}

// ---- single-card notes --------------------------------------------------------------------

TEST_F(NoteCommands, SingleCardCreateStoresTrimmedSidesAndAnswersTheRecord) {
  // Guards against JavaScript-style trimming: U+3000, U+0085 and U+2028 go, U+FEFF stays.
  const auto args = ObjectWriter()
                        .text("databasePath", db_path_.string())
                        .text("cardId", "c1")
                        .text("noteId", "n1")
                        .text("deckId", "d1")
                        .text("cardType", "typed-recall")
                        .text("templateKey", "typed-recall")
                        .text("contentJson", " {\"raw\": 1} ")
                        .text("front", "\u3000\u0085 Frage\u2028")
                        .text("back", "\ufeffAntwort\ufeff")
                        .text("createdAt", "2024-01-01T00:00:00.000Z")
                        .text("ignored", "x")
                        .finish();
  const auto reply = call("create_single_card_note", args);
  EXPECT_EQ(korvan::testing::value_of(reply),
            R"({"id":"c1","noteId":"n1","deckId":"d1","front":"Frage","back":")"
            "\ufeffAntwort\ufeff"
            R"(","createdAt":"2024-01-01T00:00:00.000Z"})");
  // contentJson is stored as sent, outer spaces included, since trimming applies to the sides
  // alone. A new note carries the creation time in both time columns.
  EXPECT_EQ(rows("SELECT id, deck_id, type, content_json, created_at, updated_at FROM card_notes"),
            std::vector<std::string>{"n1|d1|typed-recall| {\"raw\": 1} |2024-01-01T00:00:00.000Z|"
                                     "2024-01-01T00:00:00.000Z"});
  EXPECT_EQ(rows("SELECT id, deck_id, front, back, note_id, template_key, fsrs_state FROM cards"),
            std::vector<std::string>{"c1|d1|Frage|\ufeffAntwort\ufeff|n1|typed-recall|<null>"});

  // Blank sides are accepted and stored empty.
  const auto blank = ObjectWriter()
                         .text("databasePath", db_path_.string())
                         .text("cardId", "c2")
                         .text("noteId", "n2")
                         .text("deckId", "d1")
                         .text("cardType", "basic")
                         .text("templateKey", "basic")
                         .text("contentJson", "{}")
                         .text("front", "  ")
                         .text("back", "")
                         .text("createdAt", "t")
                         .finish();
  // Two spaces trim to an empty front, and that is no error for a basic card, unlike for a cloze
  // variant.
  EXPECT_EQ(korvan::testing::value_of(call("create_single_card_note", blank)),
            R"({"id":"c2","noteId":"n2","deckId":"d1","front":"","back":"","createdAt":"t"})");
}

TEST_F(NoteCommands, SingleCardCreateFailuresChangeNothing) {
  ASSERT_TRUE(call("create_single_card_note", single_args(db_path_.string(), "basic")).ok);
  const std::string db = db_path_.string();
  const std::string unsupported =
      "Kartentyp wird von der Single-Card-Persistenz nicht unterstützt: ";
  const std::string saved = "Karte konnte nicht gespeichert werden: ";
  // The text() calls write strings, so the number is put in by replacing the 11 characters of
  // "front":"F". The same words inside contentJson do not match, because their quotes are escaped
  // there.
  auto front_number = single_args(db, "basic", "c9", "n9");
  front_number.replace(front_number.find("\"front\":\"F\""), 11, "\"front\":5");
  // A bad type sent with missing_ as path shows that the type is checked before the file, and
  // exactly: Basic is not basic. In the taken card id case n9 is free but c1 is not, so a note
  // left without its card would show in the snapshot. Argument errors name key and command, while
  // failed writes carry the saving prefix and SQLite's own message.
  expect_failures({
      {"type checked before the file", "create_single_card_note", single_args(missing_, "Basic"),
       unsupported + "Basic"},
      {"multi-card type refused", "create_single_card_note", single_args(db, "cloze", "c9", "n9"),
       unsupported + "cloze"},
      {"empty type refused", "create_single_card_note", single_args(db, "", "c9", "n9"),
       unsupported},
      {"missing file not created", "create_single_card_note", single_args(missing_, "basic"),
       "Datenbankdatei wurde nicht gefunden: " + missing_},
      {"deck foreign key", "create_single_card_note",
       single_args(db, "basic", "c9", "n9", "no-deck"), saved + "FOREIGN KEY constraint failed"},
      {"taken note id", "create_single_card_note", single_args(db, "basic", "c9", "n1"),
       saved + "UNIQUE constraint failed: card_notes.id"},
      {"taken card id leaves no note behind", "create_single_card_note",
       single_args(db, "basic", "c1", "n9"), saved + "UNIQUE constraint failed: cards.id"},
      {"number as text refused", "create_single_card_note", front_number,
       "invalid args `front` for command `create_single_card_note`: invalid type: integer `5`, "
       "expected a string"},
      {"missing key refused", "create_single_card_note", R"({"databasePath":"x"})",
       "invalid args `cardId` for command `create_single_card_note`: command "
       "create_single_card_note missing required key cardId"},
  });
}

TEST_F(NoteCommands, SingleCardUpdateRewritesNoteAndCardButNotItsSchedule) {
  ASSERT_TRUE(call("create_single_card_note", single_args(db_path_.string(), "basic")).ok);
  add_review("r1", "c1");
  const auto reply =
      call("update_single_card_note", single_update_args(db_path_.string(), "c1", "basic"));
  EXPECT_EQ(korvan::testing::value_of(reply), "null");
  EXPECT_EQ(rows("SELECT id, type, content_json, created_at, updated_at FROM card_notes"),
            std::vector<std::string>{
                "n1|basic|{\"new\":true}|2024-01-01T00:00:00.000Z|2024-02-02T00:00:00.000Z"});
  // Of the card's columns only the two sides change, here trimmed at both ends. Deck, note id,
  // creation time and schedule stay.
  EXPECT_EQ(rows("SELECT id, deck_id, front, back, created_at, note_id, template_key, "
                 "fsrs_state, next_review_at FROM cards"),
            std::vector<std::string>{"c1|d1|Neue Frage|Neue Antwort|2024-01-01T00:00:00.000Z|n1|"
                                     "basic|{\"s\":1}|t2"});
  EXPECT_EQ(rows("SELECT id FROM reviews"), std::vector<std::string>{"r1"});
}

TEST_F(NoteCommands, SingleCardUpdateGivesACardWithoutNoteTheFallbackNote) {
  // Guards against a legacy card (NULL or blank note id) failing or getting a note elsewhere.
  exec("DROP TRIGGER trg_cards_note_exists_insert");
  // One card has NULL and the other two spaces as note id; both count as having none. They sit in
  // d2 with creation times of their own, so the values the new note takes over can be traced.
  exec(
      "INSERT INTO cards (id, deck_id, front, back, created_at, note_id) VALUES "
      "('a', 'd2', 'f', 'b', 'made-a', NULL), ('b', 'd2', 'f', 'b', 'made-b', '  ')");
  korvan::testing::create_schema(db_path_);  // the trigger back
  for (const std::string id : {"a", "b"}) {
    // Both rounds create a note with the id "fallback", so the one from the first has to go before
    // the second.
    exec("DELETE FROM card_notes");
    EXPECT_EQ(korvan::testing::value_of(
                  call("update_single_card_note",
                       single_update_args(db_path_.string(), id, "multiple-choice"))),
              "null");
    // Deck and creation time come from the card, not from the call: card a gives d2 and made-a.
    // Only updated_at is the time sent.
    EXPECT_EQ(rows("SELECT id, deck_id, type, content_json, created_at, updated_at "
                   "FROM card_notes"),
              std::vector<std::string>{"fallback|d2|multiple-choice|{\"new\":true}|made-" + id +
                                       "|2024-02-02T00:00:00.000Z"});
    EXPECT_EQ(rows("SELECT note_id, template_key, front FROM cards WHERE id = '" + id + "'"),
              std::vector<std::string>{"fallback|multiple-choice|Neue Frage"});
  }
}

TEST_F(NoteCommands, SingleCardUpdateFailuresChangeNothing) {
  const std::string db = db_path_.string();
  ASSERT_TRUE(call("create_single_card_note", single_args(db, "basic")).ok);
  ASSERT_TRUE(
      call("create_cloze_note", cloze_args("cn", {variant("cz", "cloze:c1", "Frage", "Antwort")}))
          .ok);
  add_orphan_card();
  // The type sent is compared with the type stored on the note, so c1 cannot turn from basic to
  // typed-recall and cz cannot be edited as basic. The orphan's note id is not blank, so it gets
  // no fallback note; the update fails with the database's message and leaves nothing behind.
  expect_failures({
      {"type checked before the file", "update_single_card_note",
       single_update_args(missing_, "c1", "cloze"),
       "Kartentyp wird von der Single-Card-Persistenz nicht unterstützt: cloze"},
      {"missing file not created", "update_single_card_note",
       single_update_args(missing_, "c1", "basic"),
       "Datenbankdatei wurde nicht gefunden: " + missing_},
      {"unknown card", "update_single_card_note", single_update_args(db, "nope", "basic"),
       "Karte wurde nicht gefunden."},
      {"note type changed", "update_single_card_note", single_update_args(db, "c1", "typed-recall"),
       "Kartentyp kann nicht von basic nach typed-recall geändert werden."},
      {"multi-card note touched", "update_single_card_note", single_update_args(db, "cz", "basic"),
       "Kartentyp kann nicht von cloze nach basic geändert werden."},
      {"card pointed at a missing note", "update_single_card_note",
       single_update_args(db, "orphan", "basic"),
       "Karte konnte nicht aktualisiert werden: Invalid cards.note_id"},
  });
}

// ---- cloze notes --------------------------------------------------------------------------

TEST_F(NoteCommands, ClozeCreateAnswersRecordsInVariantOrder) {
  // A variant in array form, and one with a key outside the record, read like the object.
  const auto args = cloze_args(
      "n1", {R"(["k2","cloze:c2"," Zwei ","\nB2"])",
             R"({"cardId":"k1","templateKey":"cloze:c1","front":"Eins","back":"B1","x":[1]})"});
  // The answer keeps the order of the variants sent, so cloze:c2 stands before cloze:c1. The \n in
  // the raw literal is a JSON escape; it is read as a line break and trimmed off, which leaves
  // "B2".
  EXPECT_EQ(korvan::testing::value_of(call("create_cloze_note", args)),
            R"([{"id":"k2","noteId":"n1","deckId":"d1","templateKey":"cloze:c2","front":"Zwei",)"
            R"("back":"B2","createdAt":"2024-01-01T00:00:00.000Z"},)"
            R"({"id":"k1","noteId":"n1","deckId":"d1","templateKey":"cloze:c1","front":"Eins",)"
            R"("back":"B1","createdAt":"2024-01-01T00:00:00.000Z"}])");
  EXPECT_EQ(rows("SELECT id, type, content_json FROM card_notes"),
            std::vector<std::string>{"n1|cloze|{\"text\":\"x\"}"});
  EXPECT_EQ(rows("SELECT id, front, back, note_id, template_key FROM cards ORDER BY rowid"),
            (std::vector<std::string>{"k2|Zwei|B2|n1|cloze:c2", "k1|Eins|B1|n1|cloze:c1"}));
}

TEST_F(NoteCommands, ClozeFailuresChangeNothing) {
  ASSERT_TRUE(call("create_cloze_note", cloze_args("n1", {variant("k1", "cloze:c1", "F1", "B1"),
                                                          variant("k2", "cloze:c2", "F2", "B2")}))
                  .ok);
  const auto v1 = variant("x1", "cloze:c1", "F", "B");
  const std::string saved = "Lückentext konnte nicht gespeichert werden: ";
  const std::string args_error = "invalid args `variants` for command `create_cloze_note`: ";
  // Cases that pass missing_ with a faulty list must get the list's error, so the variants are
  // checked before the file. In "blank side wins over duplicate" the second variant has both
  // faults, and the blank side is reported. A variant in array form needs exactly four elements.
  // In the last case k2 is to be removed, since its key cloze:c2 is no longer sent, yet a new card
  // wants its id; the clash shows that new cards are inserted before old ones are deleted.
  expect_failures({
      {"empty list", "create_cloze_note", cloze_args("n9", {}, "d1", missing_),
       "Lückentext benötigt mindestens eine Lernkarte."},
      {"capital C key", "create_cloze_note",
       cloze_args("n9", {v1, variant("x2", "cloze:C2", "F", "B")}, "d1", missing_),
       "Ungültiger Cloze-Template-Key: cloze:C2"},
      {"blank side", "create_cloze_note",
       cloze_args("n9", {variant("x1", "cloze:c1", "F", " \u00a0")}, "d1", missing_),
       "Cloze-Frage und -Antwort dürfen nicht leer sein."},
      {"duplicate key", "create_cloze_note", cloze_args("n9", {v1, v1}, "d1", missing_),
       "Doppelter Cloze-Template-Key: cloze:c1"},
      {"blank side wins over duplicate", "create_cloze_note",
       cloze_args("n9", {v1, variant("x2", "cloze:c1", "F", "")}, "d1", missing_),
       "Cloze-Frage und -Antwort dürfen nicht leer sein."},
      {"missing file not created", "create_cloze_note", cloze_args("n9", {v1}, "d1", missing_),
       "Datenbankdatei wurde nicht gefunden: " + missing_},
      {"deck foreign key", "create_cloze_note", cloze_args("n9", {v1}, "no-deck"),
       saved + "FOREIGN KEY constraint failed"},
      {"taken card id leaves no note behind", "create_cloze_note",
       cloze_args("n9", {v1, variant("k2", "cloze:c2", "F", "B")}),
       saved + "UNIQUE constraint failed: cards.id"},
      {"short array", "create_cloze_note", cloze_args("n9", {R"(["x1","cloze:c1","F"])"}),
       args_error + "invalid length 3, expected struct ClozeVariantInput with 4 elements"},
      {"long array", "create_cloze_note",
       cloze_args("n9", {R"(["x1","cloze:c1","F","B","extra"])"}),
       args_error + "invalid length 5, expected fewer elements in array"},
      {"missing back", "create_cloze_note",
       cloze_args("n9", {R"({"cardId":"x1","templateKey":"cloze:c1","front":"F"})"}),
       args_error + "missing field `back`"},
      {"not a record", "create_cloze_note", cloze_args("n9", {"5"}),
       args_error + "invalid type: integer `5`, expected struct ClozeVariantInput"},
      {"update: empty list", "update_cloze_note", update_args("k1", {}, missing_),
       "Lückentext benötigt mindestens eine Lernkarte."},
      {"update: unknown card", "update_cloze_note", update_args("nope", {v1}),
       "Karte wurde nicht gefunden."},
      {"update: reused id of a card being deleted", "update_cloze_note",
       update_args("k1", {v1, variant("k2", "cloze:c3", "F", "B")}),
       "Lückentext konnte nicht aktualisiert werden: UNIQUE constraint failed: cards.id"},
  });
}

TEST_F(NoteCommands, ClozeUpdateRefusesCardsOfOtherNotes) {
  ASSERT_TRUE(
      call("create_reverse_note", cloze_args("rn", {variant("ra", "reverse:a-to-b", "A", "B"),
                                                    variant("rb", "reverse:b-to-a", "B", "A")}))
          .ok);
  exec(
      "INSERT INTO cards (id, deck_id, front, back, created_at) VALUES "
      "('loose', 'd1', 'f', 'b', 't')");
  // A BLOB never equals a TEXT id in decks, so the next insert passes only with the foreign key
  // check off.
  exec("PRAGMA foreign_keys = OFF");
  exec(
      "INSERT INTO cards (id, deck_id, front, back, created_at) VALUES "
      "('blob', X'6431', 'f', 'b', 't')");
  const auto v1 = variant("x1", "cloze:c1", "F", "B");
  // The unreadable deck_id comes back as a plain message, without the prefix that failed writes
  // carry. The variant sent is valid, so each refusal stems from the card: one of another note
  // type, one unreadable, one without a note.
  expect_failures({
      {"reverse card", "update_cloze_note", update_args("ra", {v1}),
       "Ausgewählte Karte ist kein Lückentext."},
      {"unreadable column answered bare, not taken as text", "update_cloze_note",
       update_args("blob", {v1}), "column `deck_id` holds BLOB, expected TEXT"},
      {"card without note", "update_cloze_note", update_args("loose", {v1}),
       "Ausgewählte Karte ist kein Lückentext."},
  });
}

TEST_F(NoteCommands, ClozeUpdateKeepsReviewedCardsAddsNewOnesAndDropsRemovedOnes) {
  ASSERT_TRUE(call("create_cloze_note", cloze_args("n1", {variant("k1", "cloze:c1", "F1", "B1"),
                                                          variant("k2", "cloze:c2", "F2", "B2")}))
                  .ok);
  add_review("r1", "k1");
  add_review("r2", "k2");
  exec(
      "INSERT INTO card_media VALUES ('m2', 'k2', 'front', 'media/a.png', 'image/png', "
      "'a.png', 0)");
  // Edited through the card that goes away; the variant ids of kept keys are ignored.
  const auto reply =
      call("update_cloze_note", update_args("k2", {variant("ignored", "cloze:c1", " Neu1 ", "NB1"),
                                                   variant("k3", "cloze:c3", "F3", "B3")}));
  EXPECT_EQ(korvan::testing::value_of(reply), "null");
  // Cards are matched by template key, not by id. cloze:c1 is still sent, so k1 keeps its id,
  // creation time and schedule and takes the trimmed front "Neu1". cloze:c2 is no longer sent, so
  // k2 is deleted, though the call named it, and its review and media row go too. cloze:c3 is new,
  // so k3 is inserted with the time of the update and no schedule.
  EXPECT_EQ(rows("SELECT id, deck_id, front, back, created_at, note_id, template_key, "
                 "fsrs_state, next_review_at, last_review_at FROM cards ORDER BY id"),
            (std::vector<std::string>{
                "k1|d1|Neu1|NB1|2024-01-01T00:00:00.000Z|n1|cloze:c1|{\"s\":1}|t2|t1",
                "k3|d1|F3|B3|2024-02-02T00:00:00.000Z|n1|cloze:c3|<null>|<null>|<null>"}));
  EXPECT_EQ(rows("SELECT id, card_id FROM reviews"), std::vector<std::string>{"r1|k1"});
  EXPECT_TRUE(rows("SELECT id FROM card_media").empty());
  EXPECT_EQ(
      rows("SELECT content_json, created_at, updated_at FROM card_notes"),
      std::vector<std::string>{"{\"v\":2}|2024-01-01T00:00:00.000Z|2024-02-02T00:00:00.000Z"});
}

// ---- reverse notes ------------------------------------------------------------------------

TEST_F(NoteCommands, ReverseCreateAcceptsEitherKeyOrder) {
  const auto reply =
      call("create_reverse_note", cloze_args("n1", {variant("b", "reverse:b-to-a", "B ", "A"),
                                                    variant("a", "reverse:a-to-b", "A", " B")}));
  EXPECT_EQ(korvan::testing::value_of(reply),
            R"([{"id":"b","noteId":"n1","deckId":"d1","templateKey":"reverse:b-to-a","front":"B",)"
            R"("back":"A","createdAt":"2024-01-01T00:00:00.000Z"},)"
            R"({"id":"a","noteId":"n1","deckId":"d1","templateKey":"reverse:a-to-b","front":"A",)"
            R"("back":"B","createdAt":"2024-01-01T00:00:00.000Z"}])");
  // cloze_args is shared by both kinds, so the note type can come only from the command called.
  EXPECT_EQ(rows("SELECT type FROM card_notes"), std::vector<std::string>{"reverse"});
}

TEST_F(NoteCommands, ReverseFailuresChangeNothing) {
  const auto ab = variant("a", "reverse:a-to-b", "A", "B");
  const auto ba = variant("b", "reverse:b-to-a", "B", "A");
  ASSERT_TRUE(call("create_reverse_note", cloze_args("n1", {ab, ba})).ok);
  ASSERT_TRUE(
      call("create_cloze_note", cloze_args("cn", {variant("cz", "cloze:c1", "F", "B")})).ok);
  exec(
      "INSERT INTO cards (id, deck_id, front, back, created_at) VALUES "
      "('loose', 'd1', 'f', 'b', 't')");
  add_orphan_card();
  const auto x = variant("x", "reverse:a-to-b", "A", "B");
  const auto y = variant("y", "reverse:b-to-a", "B", "A");
  // The count is checked first, so {x, y, y} is refused for its number and not for the repeated
  // key; {x, x} has the right number but lacks the other direction. U+205F counts as blank. On
  // update, loose has no note id and gets an answer of its own, while orphan, whose id names a
  // missing note, is answered like a card of the wrong type.
  expect_failures({
      {"one variant", "create_reverse_note", cloze_args("n9", {x}, "d1", missing_),
       "Beidseitig benoetigt genau zwei Lernkarten."},
      {"three variants", "create_reverse_note", cloze_args("n9", {x, y, y}, "d1", missing_),
       "Beidseitig benoetigt genau zwei Lernkarten."},
      {"same key twice", "create_reverse_note", cloze_args("n9", {x, x}, "d1", missing_),
       "Ungueltige Beidseitig-Varianten."},
      {"blank back of the second", "create_reverse_note",
       cloze_args("n9", {x, variant("y", "reverse:b-to-a", "B", "\u205f")}, "d1", missing_),
       "Beide Seiten muessen Inhalt enthalten."},
      {"deck foreign key", "create_reverse_note", cloze_args("n9", {x, y}, "no-deck"),
       "Beidseitig konnte nicht gespeichert werden: FOREIGN KEY constraint failed"},
      {"update: unknown card", "update_reverse_note", update_args("nope", {x, y}),
       "Karte wurde nicht gefunden."},
      {"update: card without note", "update_reverse_note", update_args("loose", {x, y}),
       "Beidseitig-Lerninhalt besitzt keine Note."},
      {"update: cloze card", "update_reverse_note", update_args("cz", {x, y}),
       "Der Lerninhalt ist nicht vom Typ Beidseitig."},
      {"update: missing note", "update_reverse_note", update_args("orphan", {x, y}),
       "Der Lerninhalt ist nicht vom Typ Beidseitig."},
  });
  // The note row is written first here; a later failure must still take it back.
  exec("DELETE FROM cards WHERE id = 'b'");
  // With b gone, its side has to be inserted anew under the id sent for it. That id, cz, belongs
  // to the cloze card, so the insert fails. The snapshot is taken after the DELETE above, so only
  // the command's own changes count.
  expect_failures({{"update: re-created side with a taken id", "update_reverse_note",
                    update_args("a", {x, variant("cz", "reverse:b-to-a", "B", "A")}),
                    "Beidseitig konnte nicht aktualisiert werden: UNIQUE constraint failed: "
                    "cards.id"}});
}

TEST_F(NoteCommands, ReverseUpdateRecreatesAMissingSideWithTheEditedCardsTime) {
  ASSERT_TRUE(
      call("create_reverse_note", cloze_args("n1", {variant("a", "reverse:a-to-b", "A", "B"),
                                                    variant("b", "reverse:b-to-a", "B", "A")}))
          .ok);
  add_review("r1", "a");
  exec("DELETE FROM cards WHERE id = 'b'");
  // A third card in the same note, with a key that is neither direction. The update has to remove
  // it, so that just the two sides remain.
  exec(
      "INSERT INTO cards (id, deck_id, front, back, created_at, note_id, template_key) "
      "VALUES ('old', 'd1', 'f', 'b', 't', 'n1', 'basic')");
  // Card a is matched by its key, so the id zz has no effect. The id b2 is used, because no card
  // has the key reverse:b-to-a any more.
  const auto reply =
      call("update_reverse_note", update_args("a", {variant("zz", "reverse:a-to-b", "A2", "B2"),
                                                    variant("b2", "reverse:b-to-a", "B2", "A2")}));
  EXPECT_EQ(korvan::testing::value_of(reply), "null");
  // b2 takes its creation time from card a, unlike a new cloze card, which gets the time of the
  // update. It starts with no schedule, while a keeps its own.
  EXPECT_EQ(rows("SELECT id, front, back, created_at, template_key, fsrs_state FROM cards "
                 "ORDER BY id"),
            (std::vector<std::string>{"a|A2|B2|2024-01-01T00:00:00.000Z|reverse:a-to-b|{\"s\":1}",
                                      "b2|B2|A2|2024-01-01T00:00:00.000Z|reverse:b-to-a|<null>"}));
  EXPECT_EQ(rows("SELECT id FROM reviews"), std::vector<std::string>{"r1"});
  EXPECT_EQ(rows("SELECT updated_at FROM card_notes"),
            std::vector<std::string>{"2024-02-02T00:00:00.000Z"});
}

// ---- image-occlusion notes ----------------------------------------------------------------

class ImageOcclusionCommands : public NoteCommands {
 protected:
  // The asset is JSON text and goes in as it is, so a failure case can send a broken record. By
  // default the note is n1 with image img1, the state the update tests start from.
  std::string create_args(const std::vector<std::string>& variants,
                          const std::string& asset = media("img1", "media/old.png"),
                          std::string path = {}, const std::string& note_id = "n1") {
    return ObjectWriter()
        .text("databasePath", path.empty() ? db_path_.string() : path)
        .text("noteId", note_id)
        .text("deckId", "d1")
        .text("contentJson", "{\"imageId\":\"img1\"}")
        .raw("asset", asset)
        .raw("variants", list(variants))
        .text("createdAt", "2024-01-01T00:00:00.000Z")
        .finish();
  }

  // The replacement has three forms: nullopt leaves the key out, the text "null" sends an explicit
  // null, and an object sends a new image.
  std::string occlusion_update(const std::string& card_id, const std::vector<std::string>& variants,
                               const std::optional<std::string>& replacement) {
    ObjectWriter writer;
    writer.text("databasePath", db_path_.string())
        .text("cardId", card_id)
        .text("contentJson", "{\"v\":2}");
    if (replacement) writer.raw("replacementAsset", *replacement);
    return writer.raw("variants", list(variants))
        .text("updatedAt", "2024-02-02T00:00:00.000Z")
        .finish();
  }

  // The starting point for the image tests: two masks on img1. k1 has no question, which is
  // allowed for masks, and " Label B " is trimmed. A failed ASSERT leaves only this helper, not
  // the test that called it.
  void create_note() {
    ASSERT_EQ(korvan::testing::value_of(
                  call("create_image_occlusion_note",
                       create_args({variant("k1", "mask:a", "", "Label A"),
                                    variant("k2", "mask:b", "Frage", " Label B ")}))),
              R"([{"id":"k1","noteId":"n1","deckId":"d1","templateKey":"mask:a","front":"",)"
              R"("back":"Label A","createdAt":"2024-01-01T00:00:00.000Z"},)"
              R"({"id":"k2","noteId":"n1","deckId":"d1","templateKey":"mask:b","front":"Frage",)"
              R"("back":"Label B","createdAt":"2024-01-01T00:00:00.000Z"}])");
  }
};

TEST_F(ImageOcclusionCommands, CreateStoresTheImageRowAsSent) {
  create_note();
  EXPECT_EQ(rows("SELECT * FROM note_media"),
            std::vector<std::string>{
                "img1|n1|image-occlusion-source|media/old.png|image/png|bild.png|0"});
  EXPECT_EQ(rows("SELECT type FROM card_notes"), std::vector<std::string>{"image-occlusion"});
}

TEST_F(ImageOcclusionCommands, FailuresChangeNothing) {
  create_note();
  ASSERT_TRUE(
      call("create_cloze_note", cloze_args("cn", {variant("cz", "cloze:c1", "F", "B")})).ok);
  const auto m = variant("x1", "mask:x", "", "L");
  const std::string asset_error =
      "invalid args `asset` for command `create_image_occlusion_note`: ";
  // media() takes the order as an integer, so the three wrong values are put in by replacing the
  // 13 characters of "sortOrder":0.
  auto fraction = media("img9", "media/p.png");
  fraction.replace(fraction.find("\"sortOrder\":0"), 13, "\"sortOrder\":1.5");
  // One more than the largest signed 64-bit value, 9223372036854775807. It is still an integer, so
  // the error speaks of its value and not of its type.
  auto too_big = media("img9", "media/p.png");
  too_big.replace(too_big.find("\"sortOrder\":0"), 13, "\"sortOrder\":9223372036854775808");
  auto as_text = media("img9", "media/p.png");
  as_text.replace(as_text.find("\"sortOrder\":0"), 13, "\"sortOrder\":\"1\"");
  // As with cloze notes, faults in the masks are reported before the file is looked for. The taken
  // img1 fails in note_media, and the new note n9 must not stay behind. The last case sends a
  // replacement together with a mask whose id cz is taken: neither the new image nor the new
  // content may remain.
  expect_failures({
      {"no mask", "create_image_occlusion_note",
       create_args({}, media("i", "media/p.png"), missing_),
       "Bild verdecken benötigt mindestens eine Maske."},
      {"cloze key", "create_image_occlusion_note",
       create_args({variant("x", "cloze:c1", "F", "B")}, media("i", "media/p.png"), missing_),
       "Ungültiger Masken-Template-Key: cloze:c1"},
      {"blank label", "create_image_occlusion_note",
       create_args({variant("x", "mask:x", "F", "\u2029")}, media("i", "media/p.png"), missing_),
       "Jede Maske benötigt eine Bezeichnung."},
      {"duplicate mask", "create_image_occlusion_note",
       create_args({m, m}, media("i", "media/p.png"), missing_),
       "Doppelter Masken-Template-Key: mask:x"},
      {"missing file not created", "create_image_occlusion_note",
       create_args({m}, media("i", "media/p.png"), missing_),
       "Datenbankdatei wurde nicht gefunden: " + missing_},
      {"taken image id leaves no note behind", "create_image_occlusion_note",
       create_args({m}, media("img1", "media/p.png"), {}, "n9"),
       "Bildverdeckung konnte nicht gespeichert werden: UNIQUE constraint failed: note_media.id"},
      {"fractional sort order", "create_image_occlusion_note", create_args({m}, fraction),
       asset_error + "invalid type: floating point `1.5`, expected i64"},
      {"sort order beyond 64 bits", "create_image_occlusion_note", create_args({m}, too_big),
       asset_error + "invalid value: integer `9223372036854775808`, expected i64"},
      {"sort order as text", "create_image_occlusion_note", create_args({m}, as_text),
       asset_error + "invalid type: string \"1\", expected i64"},
      {"short media array", "create_image_occlusion_note",
       create_args({m}, R"(["i","r","p","t","o"])"),
       asset_error + "invalid length 5, expected struct NoteMediaInput with 6 elements"},
      {"update: cloze card", "update_image_occlusion_note",
       occlusion_update("cz", {m}, std::nullopt), "Ausgewählte Karte ist keine Bildverdeckung."},
      {"update: unknown card", "update_image_occlusion_note",
       occlusion_update("nope", {m}, std::nullopt), "Karte wurde nicht gefunden."},
      {"update: new mask with a taken id, replacement sent", "update_image_occlusion_note",
       occlusion_update("k1", {variant("cz", "mask:new", "", "L")}, media("img2", "media/new.png")),
       "Bildverdeckung konnte nicht aktualisiert werden: UNIQUE constraint failed: cards.id"},
  });
}

TEST_F(ImageOcclusionCommands, UpdateWithReplacementAnswersTheReplacedPath) {
  create_note();
  add_review("r1", "k1");
  add_review("r2", "k2");
  // A second source row with sort order 5 against 0 for img1. Its id sorts before img1, so picking
  // the image by id would answer the wrong path.
  exec(
      "INSERT INTO note_media VALUES ('img0', 'n1', 'image-occlusion-source', "
      "'media/older.png', 'image/png', 'o.png', 5)");
  // mask:a matches k1, so the id x is not used; mask:c is new and becomes k3; mask:b is no longer
  // sent, so k2 goes although the call names it.
  const auto reply =
      call("update_image_occlusion_note",
           occlusion_update("k2",
                            {variant("x", "mask:a", "", "Neu A"), variant("k3", "mask:c", "", "C")},
                            media("img2", "media/new.png", 3)));
  // Of two source rows the one with the lower sort order was the image; both go.
  EXPECT_EQ(korvan::testing::value_of(reply), "\"media/old.png\"");
  EXPECT_EQ(rows("SELECT * FROM note_media"),
            std::vector<std::string>{
                "img2|n1|image-occlusion-source|media/new.png|image/png|bild.png|3"});
  EXPECT_EQ(rows("SELECT id, back, created_at, template_key, fsrs_state FROM cards ORDER BY id"),
            (std::vector<std::string>{"k1|Neu A|2024-01-01T00:00:00.000Z|mask:a|{\"s\":1}",
                                      "k3|C|2024-02-02T00:00:00.000Z|mask:c|<null>"}));
  EXPECT_EQ(rows("SELECT id FROM reviews"), std::vector<std::string>{"r1"});
}

TEST_F(ImageOcclusionCommands, UpdateWithoutReplacementKeepsTheImageAndAnswersNull) {
  create_note();
  const auto before = rows("SELECT * FROM note_media");
  const auto masks =
      std::vector<std::string>{variant("k1", "mask:a", "", "A"), variant("k2", "mask:b", "", "B")};
  // Absent and null mean the same.
  EXPECT_EQ(korvan::testing::value_of(
                call("update_image_occlusion_note", occlusion_update("k1", masks, std::nullopt))),
            "null");
  EXPECT_EQ(korvan::testing::value_of(
                call("update_image_occlusion_note", occlusion_update("k1", masks, "null"))),
            "null");
  EXPECT_EQ(rows("SELECT * FROM note_media"), before);

  // A note without a source row gets the replacement and answers null.
  exec("DELETE FROM note_media");
  // The answer is the path of the image replaced, so there is none to give when the note had no
  // image row.
  EXPECT_EQ(
      korvan::testing::value_of(call("update_image_occlusion_note",
                                     occlusion_update("k1", masks, media("img2", "media/p.png")))),
      "null");
  EXPECT_EQ(rows("SELECT id FROM note_media"), std::vector<std::string>{"img2"});
}

}  // namespace

// ---- a second writer ----------------------------------------------------------------------

// Holds the write lock of the database from another connection for `hold`, as a second
// program window or process would.
class OtherWriter {
 public:
  // The lock is taken on the calling thread, so it is held by the time the constructor returns and
  // a command started next will meet it. BEGIN IMMEDIATE asks for the write lock at once, and the
  // update sets each name to itself, so no data changes.
  OtherWriter(const fs::path& path, std::chrono::milliseconds hold) {
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    db_.reset(raw);
    EXPECT_EQ(sqlite3_exec(raw, "BEGIN IMMEDIATE; UPDATE decks SET name = name", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    // Only the wait and the COMMIT run on the thread. The lambda holds a pointer to this object,
    // which therefore has to stay in place until the thread ends.
    thread_ = std::thread([this, hold] {
      std::this_thread::sleep_for(hold);
      sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr);
    });
  }
  // The body runs before the members are destroyed, so the COMMIT still has an open connection. A
  // std::thread destroyed while joinable would end the program.
  ~OtherWriter() { thread_.join(); }

 private:
  shell::SqliteDatabase db_;
  std::thread thread_;
};

TEST_F(ImageOcclusionCommands, UpdatesWaitForAnotherWriterInsteadOfFailingAtOnce) {
  // Guards against deferred transactions: a read followed by a write cannot wait on the busy
  // timeout and failed at once with "database is locked".
  create_note();
  // Each of the four update commands needs a card of its own kind. The single card's note is
  // called sn because n1 already belongs to the image note.
  ASSERT_TRUE(
      call("create_single_card_note", single_args(db_path_.string(), "basic", "c1", "sn")).ok);
  ASSERT_TRUE(
      call("create_cloze_note", cloze_args("cn", {variant("cz", "cloze:c1", "F", "B")})).ok);
  ASSERT_TRUE(
      call("create_reverse_note", cloze_args("rn", {variant("ra", "reverse:a-to-b", "A", "B"),
                                                    variant("rb", "reverse:b-to-a", "B", "A")}))
          .ok);
  struct Case {
    const char* command;
    std::string args;
  };
  const Case cases[] = {
      {"update_single_card_note", single_update_args(db_path_.string(), "c1", "basic")},
      {"update_cloze_note", update_args("cz", {variant("cz", "cloze:c1", "F2", "B2")})},
      {"update_reverse_note", update_args("ra", {variant("ra", "reverse:a-to-b", "A2", "B2"),
                                                 variant("rb", "reverse:b-to-a", "B2", "A2")})},
      {"update_image_occlusion_note",
       occlusion_update("k1", {variant("k1", "mask:a", "", "A2")}, std::nullopt)},
  };
  for (const auto& c : cases) {
    const auto started = std::chrono::steady_clock::now();
    Reply reply;
    {
      // Each command meets a new lock, held for 2000 ms. Leaving the block waits for the COMMIT,
      // so the next command's writer finds the database free.
      OtherWriter writer(db_path_, std::chrono::milliseconds(2000));
      reply = call(c.command, c.args);
    }
    // To succeed, the command must keep trying until the lock is released, so its busy timeout has
    // to outlast the hold. If it gives up, the body shows the error.
    EXPECT_TRUE(reply.ok) << c.command << ": " << reply.body;
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1900))
        << c.command << " did not wait for the other writer";
  }
}
