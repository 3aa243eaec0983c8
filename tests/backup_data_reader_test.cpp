// data.json of a backup is read while it still inflates, through a feed whose read bytes are
// let go of as reading moves on (json::TextFeed). Whatever the text, the answer must be the
// one-pass reader's own: the same records, or the same first failure at the same place. Each
// case edits the text of a large backup and compares the two, with the bytes arriving in
// pieces of every size.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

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
// kind of border; it notes the largest window the reader kept.
class Pieces final : public korvan::json::TextFeed {
 public:
  explicit Pieces(const std::string& text) : text_(text) {}
  bool more(std::string& window) override {
    largest_window = std::max(largest_window, window.size());
    if (at_ == text_.size()) return false;
    static const std::vector<std::size_t> sizes = {1, 3, 4'093, 65'536, 2};
    const std::size_t size = std::min(sizes[count_++ % sizes.size()], text_.size() - at_);
    window.append(text_, at_, size);
    at_ += size;
    return true;
  }
  std::size_t largest_window = 0;

 private:
  const std::string& text_;
  std::size_t at_ = 0;
  std::size_t count_ = 0;
};

Result<backup::BackupData> read_in_pieces(Pieces& pieces, std::size_t kept_bytes = 1024 * 1024) {
  korvan::json::Reader reader(pieces, korvan::json::Form::document, kept_bytes);
  backup::BackupData data;
  auto read = korvan::json::read_value(reader, data);
  if (read) read = reader.finish();
  if (!read) return read.error();
  return data;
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
  ASSERT_GT(text.size(), 2u * 1024u * 1024u);  // larger than the window
  const std::string cards = "\"cards\":[";
  const std::string reviews = "\"reviews\":[";
  struct Case {
    std::string label;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"as written", text},
      {"a comma missing in the cards", edited(text, R"("id":"card2000",)", R"("id":"card2000")")},
      {"a broken note and a broken card",
       edited(edited(text, R"("id":"card10",)", R"("id":card10,)"), R"("id":"note3000",)",
              R"("id":"note3000",,)")},
      {"a control character in a card's text", edited(text, "Antwort", "Ant\x01wort", cards)},
      {"a card list closed by a brace", edited(text, "\n],", "\n},", cards)},
      {"the cards twice", edited(text, "{\"subjectAreas\"", "{\"cards\":[],\"subjectAreas\"")},
      {"a list of no record, brackets in its strings",
       edited(text, "{\"subjectAreas\"",
              "{\"extra\":[[1,\"]\"],{\"a\":\"[\\\"\"}],\"subjectAreas\"")},
      {"a key written with escapes", edited(text, "\"cards\":", "\"c\\u0061rds\":")},
      {"a key with an escaped quote", edited(text, "\"cards\":", "\"c\\\"ards\":")},
      {"no subject areas", edited(text, "\"subjectAreas\":", "\"subjectAreaz\":")},
      {"no reviews", edited(text, "\"reviews\":", "\"reviewz\":")},
      {"the last review broken, past the first megabyte",
       edited(text, R"("id":"review3999")", R"("id":"review3999" "x")")},
      {"a review that is no record", edited(text, "{", "7,", reviews)},
      {"text after the document", text + "\n{}"},
      {"cut off in the cards", text.substr(0, text.find(cards) + 200'000)},
      {"an array at the top", "[" + text.substr(1)},
      {"a string at the top", "\"" + text.substr(1)},
  };
  for (const auto& c : cases) {
    const auto expected = korvan::json::read_json<backup::BackupData>(c.text);
    Pieces pieces(c.text);
    expect_same(read_in_pieces(pieces), expected, c.label);
    // Read text let go of almost at once: every place is told across windows.
    Pieces small_windows(c.text);
    expect_same(read_in_pieces(small_windows, 100), expected, c.label + ", small windows");
  }
}

// The fault guarded against: a reader that keeps every byte it was fed holds the whole text
// of a large backup beside its records.
TEST(BackupDataReader, KeepsAWindowNotTheText) {
  const std::string text = backup::print_backup_data(korvan::testing::BackupFixture::large().data);
  Pieces pieces(text);
  ASSERT_TRUE(read_in_pieces(pieces));
  EXPECT_LT(pieces.largest_window, 1280u * 1024u) << "of " << text.size() << " bytes";
}

}  // namespace
