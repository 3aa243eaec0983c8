/*
 * Tests reading and discarding a card transfer, a JSON file that a token names inside one folder
 * of the temp directory. The tests build private folders with TransferFolder, fill them through
 * small JSON builders, then call the two functions directly and compare exact error texts. The
 * cases go from the token over the package rules and the file size to links, pipes, owners and
 * modes planted in the folder, where both calls must answer "not found". The last test goes
 * through the dispatcher instead, which finds the folder by way of TMPDIR.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "card_transfer/commands.h"
#include "dispatcher.h"
#include "support/plugin_harness.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using korvan::card_transfer::discard_card_transfer;
using korvan::card_transfer::read_card_transfer;
using korvan::testing::read_text;

// These texts are compared whole, so rewording an answer in the program means changing it here as
// well.
constexpr const char* kTokenInvalid = "Selka-Transfer-Token ist ungültig.";
constexpr const char* kNotFound = "Selka-Transfer wurde nicht gefunden.";
constexpr const char* kTooLarge = "Selka-Transfer ist zu groß.";
constexpr const char* kVersion = "Selka-Transfer-Version wird nicht unterstützt.";
constexpr const char* kSource = "Selka-Transfer besitzt eine ungültige Quelle.";
constexpr const char* kCardCount = "Selka-Transfer enthält eine ungültige Kartenanzahl.";
constexpr const char* kBlank = "Selka-Transfer enthält ein leeres Pflichtfeld.";
constexpr const char* kIncomplete = "Multiple-Choice-Transfer ist unvollständig.";
constexpr const char* kAnswer = "Multiple-Choice-Antwort ist ungültig.";

// A private temp folder holding the transfer folder, both this user's and closed to others.
class TransferFolder {
 public:
  TransferFolder() {
    // mkdtemp writes the final name over the six X characters, so it needs a mutable buffer, and
    // the string afterwards holds the real path.
    std::string pattern = (fs::temp_directory_path() / "korvan-transfer-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    temp_ = pattern;
    fs::create_directory(folder());
    // The mode create_directory gives depends on the umask; the explicit chmod makes the folder
    // private whatever the umask is.
    chmod(folder().c_str(), 0700);
  }
  ~TransferFolder() {
    std::error_code ignored;
    // The overload with an error code keeps a failed cleanup from throwing out of the destructor.
    // remove_all deletes a symbolic link itself and not its target, so a planted link does not
    // take the other folder's files with it.
    fs::remove_all(temp_, ignored);
  }
  // A copy would delete the same directory a second time, possibly while the other object still
  // uses it.
  TransferFolder(const TransferFolder&) = delete;
  TransferFolder& operator=(const TransferFolder&) = delete;

  const fs::path& temp() const { return temp_; }
  fs::path folder() const { return temp_ / "korvan-card-transfer"; }
  fs::path file(const std::string& token) const { return folder() / (token + ".json"); }

  // Sets the mode after writing, so the file is 0600 under any umask. It returns the path so that
  // a case can loosen the mode or change the owner in the same expression.
  fs::path write(const std::string& token, const std::string& text) const {
    korvan::testing::write_text(file(token), text);
    chmod(file(token).c_str(), 0600);
    return file(token);
  }

 private:
  fs::path temp_;
};

std::string source_json(const std::string& application = "KORVAN Selka",
                        const std::string& note_path = "Notizen/Zellen.md") {
  return R"({"application":")" + application + R"(","notePath":")" + note_path + R"("})";
}

// The version is spliced in as bare text and the cards are joined with commas, so an empty list
// gives "cards":[].
std::string package(const std::vector<std::string>& cards, const std::string& version = "1",
                    const std::string& source = source_json()) {
  std::string text = R"({"schemaVersion":)" + version + R"(,"source":)" + source + R"(,"cards":[)";
  for (std::size_t i = 0; i < cards.size(); ++i) text += (i > 0 ? "," : "") + cards[i];
  return text + "]}";
}

const std::string kBasic = R"({"type":"basic","front":"Frage","back":"Antwort"})";

std::string basic(const std::string& front, const std::string& back) {
  return R"({"type":"basic","front":")" + front + R"(","back":")" + back + R"("})";
}
std::string cloze(const std::string& text, const std::string& extra) {
  return R"({"type":"cloze","text":")" + text + R"(","extra":")" + extra + R"("})";
}
std::string term(const std::string& term, const std::string& definition) {
  return R"({"type":"termDefinition","term":")" + term + R"(","definition":")" + definition +
         R"("})";
}
// The first choice is `one` and the rest are numbered: choice("q", 3, 1) lists "x", "c1", "c2"
// with index 1. Neither the count nor the index is checked, so that cases can build invalid cards.
std::string choice(const std::string& question, std::size_t choices, std::size_t correct,
                   const std::string& explanation = "weil", const std::string& one = "x") {
  std::string list;
  for (std::size_t i = 0; i < choices; ++i) {
    list +=
        (i > 0 ? "," : "") + std::string("\"") + (i == 0 ? one : "c" + std::to_string(i)) + "\"";
  }
  return R"({"type":"multipleChoice","question":")" + question + R"(","choices":[)" + list +
         R"(],"correctChoiceIndex":)" + std::to_string(correct) + R"(,"explanation":")" +
         explanation + R"("})";
}

std::vector<std::string> copies(const std::string& card, std::size_t count) {
  return std::vector<std::string>(count, card);
}

// Folds a result into one string for comparison. The "read: " prefix keeps a package that was read
// by mistake from matching an expected error, and shows its content in the failure output.
std::string error_of(const korvan::Result<korvan::card_transfer::SelkaTransferPackage>& read) {
  return read ? "read: " + read.value().to_json() : read.error().text;
}

TEST(CardTransferToken, AcceptsOnlyOneToEightyLettersDigitsDashesAndUnderscores) {
  struct Case {
    std::string token;
    bool valid;
  };
  std::vector<Case> cases = {
      {"a", true},          {std::string(80, 'Z'), true},  {"AZaz09-_", true},
      {"", false},          {std::string(81, 'a'), false}, {"\xC3\xA4", false},  // ä
      {"a\xC3\xA4", false},
  };
  // Each character sits between valid letters, so a check of just the first or last character
  // would miss it.
  for (const char c : std::string(" ./\\:*?\"'<>|%~+=,;@#$&!()[]{}\t\n")) {
    cases.push_back({std::string("ab") + c + "cd", false});
  }
  // The explicit length of 5 keeps the zero byte and what follows; without it the string would
  // stop at "ab", a valid token.
  cases.push_back({std::string("ab\0cd", 5), false});
  TransferFolder temp;
  for (const auto& c : cases) {
    // A valid token reaches the (empty) folder; an invalid one is refused before any file.
    EXPECT_EQ(error_of(read_card_transfer(temp.temp(), c.token)),
              c.valid ? kNotFound : kTokenInvalid)
        << c.token;
    // Discarding a file that is not there counts as done, so here success depends on the token
    // alone.
    const auto discarded = discard_card_transfer(temp.temp(), c.token);
    EXPECT_EQ(discarded.ok(), c.valid) << c.token;
    if (!discarded) {
      EXPECT_EQ(discarded.error().text, kTokenInvalid);
    }
  }
}

// Cases that break two rules at once fix the order of the checks. Version 0 with a bad source
// reports the version, 201 blank cards report the count, and a blank question with a single choice
// reports the blank field. Cards are judged one after the other, so a bad answer in the second
// card wins over a blank third one.
TEST(CardTransferRead, ChecksEveryRuleOfThePackageInOrder) {
  struct Case {
    std::string name;
    std::string document;
    std::string expected;  // the error text, or "" for a package that passes
  };
  // Both ends of each range are covered: 1 to 200 cards, 2 to 8 choices, and an answer index below
  // the number of choices. The index 18446744073709551615 is the largest unsigned 64-bit value,
  // which would turn into -1 in a signed type. For the card without `extra`, column 126 is the
  // brace that closes that card, the point where the missing field is noticed.
  const std::vector<Case> cases = {
      {"one card", package({kBasic}), ""},
      {"version 2", package({kBasic}, "2"), kVersion},
      {"version 0 before a bad source", package({}, "0", source_json("x", "y")), kVersion},
      {"sender padded", package({kBasic}, "1", source_json(" \\u3000KORVAN Selka\\t ")), ""},
      {"sender in other case", package({kBasic}, "1", source_json("korvan selka")), kSource},
      {"sender with a suffix", package({kBasic}, "1", source_json("KORVAN Selka 2")), kSource},
      {"note path in capitals", package({kBasic}, "1", source_json("KORVAN Selka", "A.Md")), ""},
      {"note path padded before", package({kBasic}, "1", source_json("KORVAN Selka", "  a.md")),
       ""},
      {"note path padded after", package({kBasic}, "1", source_json("KORVAN Selka", "a.md ")),
       kSource},
      {"note path of markdown only", package({kBasic}, "1", source_json("KORVAN Selka", ".md")),
       ""},
      {"note path empty", package({kBasic}, "1", source_json("KORVAN Selka", "")), kSource},
      {"note path other kind", package({kBasic}, "1", source_json("KORVAN Selka", "a.txt")),
       kSource},
      {"no card before a blank one", package({}), kCardCount},
      {"200 cards", package(copies(kBasic, 200)), ""},
      {"201 cards", package(copies(basic(" ", " "), 201)), kCardCount},
      {"basic blank front", package({basic(" \\u2003\\n", "b")}), kBlank},
      {"basic blank back", package({basic("f", "")}), kBlank},
      {"cloze blank extra", package({cloze("{{c1::x}}", "\\u00a0")}), kBlank},
      {"cloze blank text", package({cloze("", "e")}), kBlank},
      {"term blank definition", package({term("t", "\\u3000")}), kBlank},
      {"term blank term", package({term(" ", "d")}), kBlank},
      {"choice blank question before one choice", package({choice(" ", 1, 0)}), kBlank},
      {"choice blank explanation", package({choice("q", 2, 0, "\\t")}), kBlank},
      {"one choice", package({choice("q", 1, 0)}), kIncomplete},
      {"two choices", package({choice("q", 2, 1)}), ""},
      {"eight choices", package({choice("q", 8, 7)}), ""},
      {"nine choices", package({choice("q", 9, 0)}), kIncomplete},
      {"no choices", package({choice("q", 0, 0)}), kIncomplete},
      {"a blank choice before a bad answer", package({choice("q", 3, 3, "e", "\\u2028")}),
       kIncomplete},
      {"answer equal to the count", package({choice("q", 3, 3)}), kAnswer},
      {"answer far out", package({choice("q", 3, 18446744073709551615u)}), kAnswer},
      {"second card blank", package({kBasic, basic("f", " ")}), kBlank},
      {"first failing card decides", package({kBasic, choice("q", 2, 5), basic("", "")}), kAnswer},
      {"not a package", package({R"({"type":"cloze","text":"t"})"}),
       "Selka-Transfer ist ungültiges JSON: missing field `extra` at line 1 column 126"},
      {"empty file", "",
       "Selka-Transfer ist ungültiges JSON: EOF while parsing a value at line 1 column 0"},
  };
  TransferFolder temp;
  for (const auto& c : cases) {
    // All cases share one token, so each write replaces the document of the case before.
    const auto path = temp.write("tok", c.document);
    const auto read = read_card_transfer(temp.temp(), "tok");
    EXPECT_EQ(read ? "" : read.error().text, c.expected) << c.name;
    // Read or refused, the file stays as it was.
    EXPECT_EQ(read_text(path), c.document) << c.name;
  }
}

TEST(CardTransferRead, ReturnsThePackageAsReadAndLeavesTheFile) {
  TransferFolder temp;
  // The sender and note path are padded, the sides carry spaces and a line break, and the card has
  // an unknown key and its keys in another order. Checks may trim for comparison, but the text
  // must come back untrimmed; the unknown key is dropped and "type" is written first.
  const std::string document =
      "{\"schemaVersion\":1,\"source\":{\"application\":\" KORVAN Selka \",\"notePath\":\" "
      "Biologie/Zelle.MD\"},\"cards\":[{\"front\":\"  Was ist eine Zelle? \",\"type\":\"basic\","
      "\"back\":\"Die kleinste Einheit\\n\",\"extra\":1}]}";
  const auto path = temp.write("Tk-1_x", document);
  const std::string expected =
      "{\"schemaVersion\":1,\"source\":{\"application\":\" KORVAN Selka \",\"notePath\":\" "
      "Biologie/Zelle.MD\"},\"cards\":[{\"type\":\"basic\",\"front\":\"  Was ist eine Zelle? \","
      "\"back\":\"Die kleinste Einheit\\n\"}]}";
  // The second round shows that reading does not use the transfer up.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(error_of(read_card_transfer(temp.temp(), "Tk-1_x")), "read: " + expected);
    EXPECT_EQ(read_text(path), document);
  }
}

TEST(CardTransferRead, RefusesFilesBySizeAndContent) {
  TransferFolder temp;
  constexpr std::size_t kLimit = 1'048'576;
  const std::string valid = package({kBasic});

  // Exactly the limit passes; one byte more is too large, whatever it holds.
  temp.write("limit", valid + std::string(kLimit - valid.size(), ' '));
  // The padding is white space after the JSON, which a parser accepts, so the size is the one
  // thing under test.
  EXPECT_TRUE(read_card_transfer(temp.temp(), "limit").ok());
  // The content is not JSON either, so getting the size error shows that the size is judged before
  // parsing.
  temp.write("over", std::string(kLimit + 1, '!'));
  EXPECT_EQ(error_of(read_card_transfer(temp.temp(), "over")), kTooLarge);

  // FC and DF are Latin-1 bytes that do not form valid UTF-8.
  temp.write("latin1", package({basic("Gr\xFC\xDF", "b")}));
  EXPECT_EQ(error_of(read_card_transfer(temp.temp(), "latin1")),
            "Selka-Transfer konnte nicht gelesen werden: stream did not contain valid UTF-8");

  // A private directory named like a transfer file passes the owner and mode rules and fails at
  // the read, so it gets a read error. Discarding such a directory answers "not found" instead.
  fs::create_directory(temp.file("folder"));
  chmod(temp.file("folder").c_str(), 0700);
  EXPECT_EQ(error_of(read_card_transfer(temp.temp(), "folder")),
            "Selka-Transfer konnte nicht gelesen werden: Is a directory (os error 21)");

  EXPECT_EQ(error_of(read_card_transfer(temp.temp(), "missing")), kNotFound);
  // A missing file, a missing transfer folder and a missing temp folder must all give the same
  // answer.
  fs::remove_all(temp.folder());
  EXPECT_EQ(error_of(read_card_transfer(temp.temp(), "missing")), kNotFound);
  EXPECT_EQ(error_of(read_card_transfer(temp.temp() / "gone", "missing")), kNotFound);
}

// What another local account could have planted in the shared temp folder, or redirected
// there: it is no transfer, and discarding it touches nothing.
struct Planted {
  std::string name;
  // A plain function pointer, so the lambdas cannot capture anything. `elsewhere` is the temp
  // folder of the second fixture, so a link target has to add the transfer folder's name.
  void (*plant)(const TransferFolder& temp, const fs::path& elsewhere);
};

// Runs each case with two fresh fixtures: one to plant in, and one with a valid transfer that must
// survive untouched.
void expect_no_transfer(const std::vector<Planted>& cases) {
  const std::string valid = package({kBasic});
  for (const auto& c : cases) {
    TransferFolder temp;
    TransferFolder elsewhere;  // the sound transfer a link points at
    const auto target = elsewhere.write("tok", valid);
    c.plant(temp, elsewhere.temp());

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(error_of(read_card_transfer(temp.temp(), "tok")), kNotFound) << c.name;
    // A plain open of a pipe for reading waits until a writer appears, and none does here. The
    // bound catches a read that waits for a while before giving up.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.name;

    const auto discarded = discard_card_transfer(temp.temp(), "tok");
    // A planted entry is refused, unlike a missing file, which discard reports as success.
    EXPECT_EQ(discarded ? "null" : discarded.error().text, kNotFound) << c.name;
    EXPECT_EQ(read_text(target), valid) << c.name;
    // symlink_status looks at the last path component itself, so a link counts as present without
    // being followed.
    EXPECT_TRUE(fs::exists(fs::symlink_status(temp.file("tok")))) << c.name;
  }
}

TEST(CardTransferFile, RefusesLinksPipesAndWhatOthersMayWrite) {
  expect_no_transfer({
      {"a link in place of the file",
       [](const TransferFolder& temp, const fs::path& elsewhere) {
         // The target is a valid private file, so it is the link itself that has to cause the
         // refusal.
         fs::create_symlink(elsewhere / "korvan-card-transfer" / "tok.json", temp.file("tok"));
       }},
      {"a link in place of the folder",
       [](const TransferFolder& temp, const fs::path& elsewhere) {
         // The real folder has to go first, because a link cannot be created over an existing
         // path.
         fs::remove_all(temp.folder());
         fs::create_directory_symlink(elsewhere / "korvan-card-transfer", temp.folder());
       }},
      {"a world-writable folder",
       [](const TransferFolder& temp, const fs::path&) {
         temp.write("tok", package({kBasic}));
         chmod(temp.folder().c_str(), 0777);
       }},
      {"a sticky world-writable folder",
       [](const TransferFolder& temp, const fs::path&) {
         temp.write("tok", package({kBasic}));
         // The sticky bit stops other accounts from deleting files they do not own, but they can
         // still add new ones, so the folder is refused all the same.
         chmod(temp.folder().c_str(), 01777);
       }},
      {"a world-writable file",
       [](const TransferFolder& temp, const fs::path&) {
         // The chmod must follow write, which sets 0600. The folder stays at 0700, so the file's
         // mode alone decides.
         chmod(temp.write("tok", package({kBasic})).c_str(), 0666);
       }},
      {"a pipe in place of the file",
       [](const TransferFolder& temp, const fs::path&) { mkfifo(temp.file("tok").c_str(), 0600); }},
  });
}

TEST(CardTransferFile, RefusesWhatAnotherAccountOwns) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another account needs root";
  expect_no_transfer({
      {"a file of another user",
       [](const TransferFolder& temp, const fs::path&) {
         // A failed ASSERT leaves just this lambda; the checks in expect_no_transfer still run
         // afterwards.
         ASSERT_EQ(chown(temp.write("tok", package({kBasic})).c_str(), 4242, 4242), 0);
       }},
      {"a folder of another user",
       [](const TransferFolder& temp, const fs::path&) {
         temp.write("tok", package({kBasic}));
         ASSERT_EQ(chown(temp.folder().c_str(), 4242, 4242), 0);
       }},
      {"a folder writable by another group",
       [](const TransferFolder& temp, const fs::path&) {
         temp.write("tok", package({kBasic}));
         // The owner stays the same and only the group differs from the process's own, which
         // separates this case from the accepted one in the next test.
         ASSERT_EQ(chown(temp.folder().c_str(), geteuid(), getegid() + 4242), 0);
         chmod(temp.folder().c_str(), 0770);
       }},
  });
}

TEST(CardTransferFile, AcceptsAFolderWritableByTheUsersOwnGroup) {
  TransferFolder temp;
  temp.write("tok", package({kBasic}));
  // A new folder can inherit its group from the parent directory on some systems, so the group is
  // set explicitly.
  ASSERT_EQ(chown(temp.folder().c_str(), geteuid(), getegid()), 0);
  chmod(temp.folder().c_str(), 0770);
  chmod(temp.file("tok").c_str(), 0660);
  EXPECT_TRUE(read_card_transfer(temp.temp(), "tok").ok());
  EXPECT_TRUE(discard_card_transfer(temp.temp(), "tok").ok());
  EXPECT_FALSE(fs::exists(temp.file("tok")));
}

TEST(CardTransferDiscard, RemovesOnlyTheRegularFileAndCountsAMissingOneAsDone) {
  TransferFolder temp;
  // Discarding does not depend on the content: a file that would fail to parse is still removed.
  temp.write("tok", "not even JSON");
  temp.write("other", package({kBasic}));

  EXPECT_TRUE(discard_card_transfer(temp.temp(), "tok").ok());
  EXPECT_FALSE(fs::exists(temp.file("tok")));
  EXPECT_TRUE(fs::exists(temp.file("other")));
  EXPECT_TRUE(fs::is_directory(temp.folder()));
  // Twice, and in a folder that is not there.
  EXPECT_TRUE(discard_card_transfer(temp.temp(), "tok").ok());
  EXPECT_TRUE(discard_card_transfer(temp.temp() / "gone", "tok").ok());
  EXPECT_EQ(error_of(read_card_transfer(temp.temp(), "tok")), kNotFound);

  // A folder in the file's place stays.
  fs::create_directory(temp.file("folder"));
  chmod(temp.file("folder").c_str(), 0700);
  const auto discarded = discard_card_transfer(temp.temp(), "folder");
  // The directory is neither removed nor counted as already gone.
  EXPECT_EQ(discarded ? "null" : discarded.error().text, kNotFound);
  EXPECT_TRUE(fs::is_directory(temp.file("folder")));

  // The empty folder is left in place.
  fs::remove(temp.file("folder"));
  // This takes away the last file, and the folder must outlive it.
  EXPECT_TRUE(discard_card_transfer(temp.temp(), "other").ok());
  EXPECT_TRUE(fs::is_directory(temp.folder()));
  EXPECT_TRUE(fs::is_empty(temp.folder()));
}

// The page's calls, through the program's dispatcher, in the temp folder TMPDIR names.
TEST(CardTransferCommands, AnswerThePageThroughTheDispatcher) {
  korvan::testing::TempHome home;
  // Must be built before TMPDIR changes, since its constructor asks temp_directory_path, which
  // reads that variable.
  TransferFolder temp;
  const char* old = std::getenv("TMPDIR");
  // The value is copied because the pointer from getenv may no longer be valid after setenv.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("TMPDIR", temp.temp().c_str(), 1);
  temp.write("tok", package({choice("Welche?", 2, 1)}));

  korvan::testing::PluginHarness harness({}, korvan::dispatch_command);
  // The extra key "other" must not make the call fail.
  const auto read = harness.call("read_selka_card_transfer", R"({"token":"tok","other":5})");
  EXPECT_TRUE(read.ok) << read.body;
  EXPECT_EQ(
      read.body,
      R"({"schemaVersion":1,"source":{"application":"KORVAN Selka","notePath":"Notizen/Zellen.md"},)"
      R"("cards":[{"type":"multipleChoice","question":"Welche?","choices":["x","c1"],)"
      R"("correctChoiceIndex":1,"explanation":"weil"}]})");

  // As a path this would lead out of the transfer folder; the token rule rejects the dots and the
  // slash.
  const auto bad_token = harness.call("read_selka_card_transfer", R"({"token":"../tok"})");
  EXPECT_FALSE(bad_token.ok);
  EXPECT_EQ(bad_token.body, kTokenInvalid);

  const auto not_text = harness.call("discard_selka_card_transfer", R"({"token":7})");
  EXPECT_FALSE(not_text.ok);
  EXPECT_EQ(not_text.body,
            "invalid args `token` for command `discard_selka_card_transfer`: invalid type: "
            "integer `7`, expected a string");
  // Neither of the refused calls may have removed the file.
  EXPECT_TRUE(fs::exists(temp.file("tok")));

  const auto discarded = harness.call("discard_selka_card_transfer", R"({"token":"tok"})");
  EXPECT_TRUE(discarded.ok);
  // A command without a result answers with the JSON text null.
  EXPECT_EQ(discarded.body, "null");
  EXPECT_FALSE(fs::exists(temp.file("tok")));

  // Later tests in this process would otherwise look in a folder that the fixture has deleted. An
  // unset variable is unset again, since setting it to empty text is not the same state.
  if (saved) {
    setenv("TMPDIR", saved->c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

}  // namespace
