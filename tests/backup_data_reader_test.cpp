// data.json of a large backup is read with its lists side by side while it still inflates
// (backup/data_reader.h). Whatever the text, the answer must be the one-pass reader's own: the
// same records, or the same first failure at the same place. Each case edits the text of a
// large backup and compares the two, with the bytes arriving at once and in pieces.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "backup/data_reader.h"
#include "backup/manifest.h"
#include "backup/records.h"
#include "json/reader.h"
#include "support/backup_fixture.h"

namespace {

namespace backup = korvan::backup;
using korvan::Result;

// `text` with its first `from` (searched from `after` on) made `to`.
std::string edited(std::string text, const std::string& from, const std::string& to,
                   const std::string& after = "") {
  const std::size_t start = after.empty() ? 0 : text.find(after);
  const std::size_t at = start == std::string::npos ? start : text.find(from, start);
  if (at == std::string::npos) {
    ADD_FAILURE() << "not in the text: " << from;
    return text;
  }
  return text.replace(at, from.size(), to);
}

// The bytes in pieces of changing sizes, so that strings, escapes and brackets fall on every
// kind of border.
Result<backup::BackupData> read_in_pieces(const std::string& text) {
  backup::DataReader reader(text.size(), backup::BackupCounts{1, 2, 4'001, 4'002, 4'001, 1});
  const std::vector<std::size_t> sizes = {1, 3, 4'093, 65'536, 2};
  std::size_t at = 0;
  for (std::size_t i = 0; at < text.size(); ++i) {
    const std::size_t size = std::min(sizes[i % sizes.size()], text.size() - at);
    EXPECT_TRUE(reader.add(std::string_view(text).substr(at, size)));
    at += size;
  }
  return reader.finish();
}

void expect_same(const Result<backup::BackupData>& read, const Result<backup::BackupData>& expected,
                 const std::string& label) {
  ASSERT_EQ(read.ok(), expected.ok()) << label << ": " << (read ? "" : read.error().text)
                                      << (expected ? "" : expected.error().text);
  if (expected) {
    EXPECT_TRUE(read.value() == expected.value()) << label;
  } else {
    EXPECT_EQ(read.error().text, expected.error().text) << label;
  }
}

TEST(BackupDataReader, AnswersAsTheOnePassReader) {
  const std::string text = backup::print_backup_data(korvan::testing::BackupFixture::large().data);
  ASSERT_GT(text.size(), 1024u * 1024u);  // read side by side
  const std::string cards = "\n  \"cards\": [";
  const std::string reviews = "\n  \"reviews\": [";
  struct Case {
    std::string label;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"as written", text},
      {"a comma missing in the cards", edited(text, R"("id": "card2000",)", R"("id": "card2000")")},
      {"a broken note and a broken card",
       edited(edited(text, R"("id": "card10",)", R"("id": card10,)"), R"("id": "note3000",)",
              R"("id": "note3000",,)")},
      {"a control character in a card's text", edited(text, "Antwort", "Ant\x01wort", cards)},
      {"a card list closed by a brace", edited(text, "\n  ],", "\n  },", cards)},
      {"the cards twice", edited(text, "{\n", "{\n  \"cards\": [],\n")},
      {"a list of no record, brackets in its strings",
       edited(text, "{\n", "{\n  \"extra\": [[1, \"]\"], {\"a\": \"[\\\"\"}],\n")},
      {"a key written with escapes", edited(text, "\"cards\":", "\"c\\u0061rds\":")},
      {"a key with an escaped quote", edited(text, "\"cards\":", "\"c\\\"ards\":")},
      {"no subject areas", edited(text, "\"subjectAreas\":", "\"subjectAreaz\":")},
      {"no reviews", edited(text, "\"reviews\":", "\"reviewz\":")},
      {"a review that is no record", edited(text, "{", "7,", reviews)},
      {"text after the document", text + "\n{}"},
      {"cut off in the cards", text.substr(0, text.find(cards) + 200'000)},
      {"an array at the top", "[" + text.substr(1)},
      {"a string at the top", "\"" + text.substr(1)},
  };
  for (const auto& c : cases) {
    const auto expected = korvan::json::read_json<backup::BackupData>(c.text);
    expect_same(backup::read_backup_data(c.text), expected, c.label + ", at once");
    expect_same(read_in_pieces(c.text), expected, c.label + ", in pieces");
  }
}

}  // namespace
