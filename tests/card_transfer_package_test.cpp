/*
 * Holds the package reader to exact results, since both its refusals and its replies are compared
 * as whole strings. The first test feeds documents to read_package and expects one message and
 * position for each. The next two read documents that must be taken and compare the JSON that
 * to_json writes back, so differently spelled inputs can be judged by one common reply. The last
 * test leaves the reader out: it builds packages in memory and hands them to check_package, which
 * holds the size bound of a card text. The tests share helpers and constants but no state, so they
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_transfer/package.h"
#include "card_transfer/package_checks.h"
#include "text_limits.h"

namespace {

using korvan::card_transfer::read_package;
using korvan::card_transfer::SelkaTransferPackage;

// A package whose cards each stand on a line of their own (line 2 on), so a card's errors
// read "at line 2 column <bytes of the card line read>".
std::string with_cards(const std::vector<std::string>& cards) {
  // The head is a valid version and source, so when a document built here is refused, the cause
  // lies in a card. The array form of the source is used, which the reader takes just like the
  // object form.
  std::string text = R"({"schemaVersion":1,"source":["KORVAN Selka","n.md"],"cards":[)";
  for (std::size_t i = 0; i < cards.size(); ++i) text += (i > 0 ? ",\n" : "\n") + cards[i];
  return text + "\n]}";
}
std::string with_card(const std::string& card) { return with_cards({card}); }

// Builds lists inside each other, so nested(2) gives [[0]]. The tests use it on both sides of the
// depth limit for cards. The root object, the card list and the card are levels 1 to 3, so
// nested(124) inside a card reaches level 127 and is read, while nested(125) reaches 128 and is
// refused. The position is that of the bracket one too deep: 43 bytes stand before the first
// bracket in the object case, and 43 + 125 gives column 168.
std::string nested(std::size_t levels, const std::string& inner = "0") {
  return std::string(levels, '[') + inner + std::string(levels, ']');
}

// Shared end of the message for a tag that matches no card type. Tags are compared exactly, so
// both `Basic` and `multiple-choice` end up here. It is a plain pointer, which is why the rows
// start with a std::string: two literals cannot be joined with +.
constexpr const char* kUnknownVariant =
    "expected one of `basic`, `cloze`, `multipleChoice`, `termDefinition`";

// One row of the table. The message is compared in full, position included, so any byte added or
// removed before the error in a document also moves the expected column. In {"schemaVersion":"1"}
// the value starts after 17 bytes and is 3 bytes long, which gives column 20.
struct Refused {
  std::string document;
  std::string message;
};

TEST(CardTransferPackage, RefusesEachDocumentWithItsMessageAndPosition) {
  // Start of a multiple choice card up to the value of its choices, 50 bytes long; each row adds
  // the rest. It shows where errors in a variant's own values are placed: with "a" as choices the
  // wrong value ends at byte 53, yet the expected column is 95, the length of the whole card (50 +
  // 3 + 23 + 18 + 1).
  const std::string mc_head = R"({"type":"multipleChoice","question":"q","choices":)";
  // For a card in array form, the length in a message counts the elements behind the tag:
  // ["basic"] has length 0 and ["basic","q","a","x"] has length 3. The package and the source have
  // no tag, so there the count covers all elements. A surplus element also reads differently: in
  // the package or the source it is reported as trailing characters, in a card as an invalid
  // length.
  const std::vector<Refused> cases = {
      // The root.
      {"", "EOF while parsing a value at line 1 column 0"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {R"("x")",
       R"(invalid type: string "x", expected struct SelkaTransferPackage at line 1 column 3)"},
      {"null", "invalid type: null, expected struct SelkaTransferPackage at line 1 column 4"},
      {R"({"source":["KORVAN Selka","n.md"],"cards":[]})",
       "missing field `schemaVersion` at line 1 column 45"},
      {R"({"schemaVersion":1,"schemaVersion":1,"source":["KORVAN Selka","n.md"],"cards":[]})",
       "duplicate field `schemaVersion` at line 1 column 35"},
      {R"([1,["KORVAN Selka","n.md"]])",
       "invalid length 2, expected struct SelkaTransferPackage with 3 elements at line 1 column 27"},
      {R"([1,["KORVAN Selka","n.md"],[],[]])", "trailing characters at line 1 column 31"},
      {R"([1,["KORVAN Selka","n.md"],[]] [])", "trailing characters at line 1 column 32"},
      {R"([1,["KORVAN Selka","n.md"],[]]x)", "trailing characters at line 1 column 31"},
      // schemaVersion: a JSON integer within 32 bits, nothing else.
      {R"({"schemaVersion":"1"})", R"(invalid type: string "1", expected u32 at line 1 column 20)"},
      {R"({"schemaVersion":1.0})",
       "invalid type: floating point `1.0`, expected u32 at line 1 column 20"},
      {R"({"schemaVersion":1e0})",
       "invalid type: floating point `1.0`, expected u32 at line 1 column 20"},
      {R"({"schemaVersion":4294967296})",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 27"},
      {R"({"schemaVersion":-1})", "invalid value: integer `-1`, expected u32 at line 1 column 19"},
      {R"({"schemaVersion":null})", "invalid type: null, expected u32 at line 1 column 21"},
      // The source.
      {R"([1,5,[]])",
       "invalid type: integer `5`, expected struct SelkaTransferSource at line 1 column 4"},
      {R"([1,["KORVAN Selka"],[]])",
       "invalid length 1, expected struct SelkaTransferSource with 2 elements at line 1 column 19"},
      {R"([1,["KORVAN Selka","n.md","x"],[]])", "trailing characters at line 1 column 27"},
      {R"([1,{"application":"KORVAN Selka"},[]])", "missing field `notePath` at line 1 column 33"},
      {R"([1,{"application":7,"notePath":"n.md"},[]])",
       "invalid type: integer `7`, expected a string at line 1 column 19"},
      {R"([1,["KORVAN Selka","n.md"],{}])",
       "invalid type: map, expected a sequence at line 1 column 28"},
      // A card: its shape and its tag, placed where they stand.
      {with_card(R"("basic")"),
       R"(invalid type: string "basic", expected internally tagged enum SelkaTransferCard at line 2 column 7)"},
      {with_card(R"({"front":"f","back":"b"})"), "missing field `type` at line 2 column 24"},
      {with_card("[]"), "missing field `type` at line 2 column 2"},
      {with_card(R"({"type":"basic","type":"basic","front":"f","back":"b"})"),
       "duplicate field `type` at line 2 column 23"},
      {with_card(R"({"type":"Basic","front":"f","back":"b"})"),
       std::string("unknown variant `Basic`, ") + kUnknownVariant + " at line 2 column 15"},
      {with_card(R"(["multiple-choice","q",["a","b"],0,"e"])"),
       std::string("unknown variant `multiple-choice`, ") + kUnknownVariant +
           " at line 2 column 18"},
      {with_card(R"({"front":"f","type":5,"back":"b"})"),
       "invalid type: integer `5`, expected variant identifier at line 2 column 21"},
      // The variant's own keys and values: placed just behind the card.
      {with_card(R"({"type":"cloze","text":"t"})"), "missing field `extra` at line 2 column 27"},
      {with_card(R"({"type":"basic","front":"f","front":"g","back":"b"})"),
       "duplicate field `front` at line 2 column 51"},
      {with_card(R"({"type":"basic","front":1,"back":"b"})"),
       "invalid type: integer `1`, expected a string at line 2 column 37"},
      {with_card(mc_head + R"("a","correctChoiceIndex":0,"explanation":"e"})"),
       R"(invalid type: string "a", expected a sequence at line 2 column 95)"},
      {with_card(mc_head + R"(["a",1],"correctChoiceIndex":0,"explanation":"e"})"),
       "invalid type: integer `1`, expected a string at line 2 column 99"},
      {with_card(mc_head + R"(["a","b"],"correctChoiceIndex":-1,"explanation":"e"})"),
       "invalid value: integer `-1`, expected u64 at line 2 column 102"},
      {with_card(mc_head +
                 R"(["a","b"],"correctChoiceIndex":18446744073709551616,"explanation":"e"})"),
       "invalid type: floating point `1.8446744073709552e19`, expected u64 at line 2 column 120"},
      {with_card(mc_head + R"(["a","b"],"correctChoiceIndex":"0","explanation":"e"})"),
       R"(invalid type: string "0", expected u64 at line 2 column 103)"},
      {with_card(R"(["basic"])"),
       "invalid length 0, expected struct variant SelkaTransferCard::Basic with 2 elements at line 2 column 9"},
      {with_card(R"(["basic","q"])"),
       "invalid length 1, expected struct variant SelkaTransferCard::Basic with 2 elements at line 2 column 13"},
      {with_card(R"(["multipleChoice","q",["a"],0])"),
       "invalid length 3, expected struct variant SelkaTransferCard::MultipleChoice with 4 elements at line 2 column 30"},
      {with_card(R"(["basic","q","a","x"])"),
       "invalid length 3, expected 2 elements in sequence at line 2 column 21"},
      {with_card(R"(["termDefinition","t","d",1,2])"),
       "invalid length 4, expected 2 elements in sequence at line 2 column 30"},
      // A type error comes before the surplus.
      {with_card(R"(["cloze",1,"e","x"])"),
       "invalid type: integer `1`, expected a string at line 2 column 19"},
      // Syntax errors stand where they occur.
      {R"({"schemaVersion":1,"cards":[)", "EOF while parsing a list at line 1 column 28"},
      {R"({"schemaVersion":1)", "EOF while parsing an object at line 1 column 18"},
      {R"({"schemaVersion":1,"source":{"application":"KORV)",
       "EOF while parsing a string at line 1 column 48"},
      {R"({"schemaVersion")", "EOF while parsing an object at line 1 column 16"},
      {R"({"schemaVersion" 1})", "expected `:` at line 1 column 18"},
      {R"({"schemaVersion":1 "source":[]})", "expected `,` or `}` at line 1 column 20"},
      {with_card(R"(["basic","q" "a"])"), "expected `,` or `]` at line 2 column 14"},
      {with_card(R"({"type":"basic","front":"f","back":"b","x":tru})"),
       "expected ident at line 2 column 47"},
      {with_card(R"({"type":"basic","front":"f","back":"b","x":nul})"),
       "expected ident at line 2 column 47"},
      {with_card(R"({"type":"basic","front":"f","back":"b","x":?})"),
       "expected value at line 2 column 44"},
      {with_card(R"({"type":"basic","front":"\q","back":"b"})"),
       "invalid escape at line 2 column 27"},
      {with_card(R"({"type":"basic","front":"f","back":"b","x":01})"),
       "invalid number at line 2 column 45"},
      {with_card(R"({"type":"basic","front":"f","back":"b","x":-})"),
       "invalid number at line 2 column 45"},
      {with_card(R"({"type":"basic","front":"f","back":"b","x":1e999})"),
       "number out of range at line 2 column 48"},
      {with_card("{\"type\":\"basic\",\"front\":\"a\tb\",\"back\":\"b\"}"),
       "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 27"},
      {with_card(R"({"type":"basic",5:"f"})"), "key must be a string at line 2 column 17"},
      {with_card(R"({"type":"basic","front":"\ud800x","back":"b"})"),
       "lone leading surrogate in hex escape at line 2 column 31"},
      {with_card(R"({"type":"basic","front":"\udc00","back":"b"})"),
       "lone leading surrogate in hex escape at line 2 column 31"},
      {with_card(R"({"type":"basic","front":"\ud800\u0041","back":"b"})"),
       "lone leading surrogate in hex escape at line 2 column 37"},
      {with_card(R"({"type":"basic","front":"\ud800\n","back":"b"})"),
       "unexpected end of hex escape at line 2 column 33"},
      {with_card(R"({"type":"basic","front":"\u00g0","back":"b"})"),
       "invalid escape at line 2 column 30"},
      {with_card("{\"type\":\"basic\",\"front\":\"\xC3\x28\",\"back\":\"b\"}"),
       "invalid unicode code point at line 2 column 26"},
      {with_card(R"({"type":"basic","front":"f","back":"b",})"),
       "trailing comma at line 2 column 40"},
      {with_card(R"(["basic","q","a",])"), "trailing comma at line 2 column 18"},
      // Nesting: 127 levels counted from the root (a card is level 3), skipped keys of cards
      // included.
      {with_card(R"({"type":"basic","front":"f","back":"b","x":)" + nested(125) + "}"),
       "recursion limit exceeded at line 2 column 168"},
      {with_card(R"(["basic","f","b",)" + nested(125) + "]"),
       "recursion limit exceeded at line 2 column 142"},
  };
  for (const auto& c : cases) {
    const auto read = read_package(c.document);
    // A document that is wrongly accepted ends the test here, because the next line needs an error
    // to read. A wrong message only marks its row, and the remaining rows still run.
    ASSERT_FALSE(read.ok()) << c.document;
    EXPECT_EQ(read.error().text, c.message) << c.document;
  }
}

TEST(CardTransferPackage, ReadsEveryFormAlike) {
  // The reference: one card of each type, in object form with the type first. Its multiple choice
  // card has no choices and the largest 64-bit index, and it must still be read, so reading does
  // not compare the index with the number of choices. One more, 18446744073709551616, is refused
  // in the table above because it is taken as a floating point number.
  const std::string objects = with_cards({
      R"({"type":"basic","front":"f","back":"b"})",
      R"({"type":"cloze","text":"{{c1::x}}","extra":""})",
      R"({"type":"multipleChoice","question":"q","choices":[],"correctChoiceIndex":18446744073709551615,"explanation":"e"})",
      R"({"type":"termDefinition","term":"t","definition":"d"})",
  });
  // Each document must carry the same four cards with the same values as the reference, or its
  // reply cannot match. Together they also show that the depth limit belongs to the cards: 400
  // levels under an unknown key of the package and 300 under one of the source are skipped without
  // an error, while a card is held to 127.
  const std::vector<std::string> alike = {
      // Keys in any order, the tag anywhere, unknown keys and other variants' keys skipped.
      with_cards({
          R"({"back":"b","type":"basic","front":"f","note":1.5,"text":7})",
          R"({"extra":"","junk":{"deep":[[[]]]},"text":"{{c1::x}}","type":"cloze"})",
          R"({"choices":[],"correctChoiceIndex":18446744073709551615,"explanation":"e","question":"q","type":"multipleChoice"})",
          R"({"definition":"d","term":"t","type":"termDefinition"})",
      }),
      // Array forms of the package, the source and the cards.
      R"([1,["KORVAN Selka","n.md"],[["basic","f","b"],["cloze","{{c1::x}}",""],)"
      R"(["multipleChoice","q",[],18446744073709551615,"e"],["termDefinition","t","d"]]])",
      // Unknown keys of the package and the source, however deep, and white space around.
      " \t\r\n{\"extra\":" + nested(400) + R"(,"source":{"x":)" + nested(300) +
          R"(,"notePath":"n.md","application":"KORVAN Selka"},"schemaVersion":1,"cards":[)" +
          R"({"type":"basic","front":"f","back":"b"},{"type":"cloze","text":"{{c1::x}}","extra":""},)"
          R"({"type":"multipleChoice","question":"q","choices":[],"correctChoiceIndex":18446744073709551615,"explanation":"e"},)"
          R"({"type":"termDefinition","term":"t","definition":"d"}]} )"
          "\n",
      // The deepest nesting a card may hold: 127 levels.
      with_cards({
          R"({"type":"basic","front":"f","back":"b","x":)" + nested(124) + "}",
          R"({"type":"cloze","text":"{{c1::x}}","extra":""})",
          R"({"type":"multipleChoice","question":"q","choices":[],"correctChoiceIndex":18446744073709551615,"explanation":"e"})",
          R"({"type":"termDefinition","term":"t","definition":"d"})",
      }),
  };
  const auto expected = read_package(objects);
  ASSERT_TRUE(expected.ok()) << expected.error().text;
  const std::string reply = expected.value().to_json();
  // Pins the reference reply to a literal before anything is compared with it. Without this, a
  // mistake that affects all forms in the same way would go unnoticed in the loop below. Keys come
  // out in a fixed order, whatever their order in the input.
  EXPECT_EQ(
      reply,
      R"({"schemaVersion":1,"source":{"application":"KORVAN Selka","notePath":"n.md"},"cards":[)"
      R"({"type":"basic","front":"f","back":"b"},{"type":"cloze","text":"{{c1::x}}","extra":""},)"
      R"({"type":"multipleChoice","question":"q","choices":[],"correctChoiceIndex":18446744073709551615,"explanation":"e"},)"
      R"({"type":"termDefinition","term":"t","definition":"d"}]})");
  for (const auto& document : alike) {
    const auto read = read_package(document);
    ASSERT_TRUE(read.ok()) << read.error().text << "\n" << document;
    EXPECT_EQ(read.value().to_json(), reply) << document;
  }
}

// The document is a raw string, so the backslashes reach the reader as JSON escapes and are not
// resolved by the compiler. The version is the largest the reader takes; 4294967296 is refused in
// the first test. The Ä stands unescaped in the document and is expected back as the bytes C3 84,
// so this source has to stay encoded as UTF-8.
TEST(CardTransferPackage, RepliesWithEveryTextAsReadInCompactJson) {
  // Escapes in, raw non-ASCII and only the required escapes out; nothing trimmed.
  const std::string document =
      R"({"schemaVersion":4294967295,"source":{"application":"  KORVAN Selka\t","notePath":"\/notes\/Ä.md"},)"
      R"("cards":[{"type":"basic","front":" \"q\" \\ \u00e9\ud83d\ude00 ","back":"a\b\f\n\r\t\u0001\u001f\u007f\u2028"}]})";
  const auto read = read_package(document);
  ASSERT_TRUE(read.ok()) << read.error().text;
  EXPECT_EQ(read.value().to_json(),
            "{\"schemaVersion\":4294967295,\"source\":{\"application\":\"  KORVAN Selka\\t\","
            "\"notePath\":\"/notes/\xC3\x84.md\"},\"cards\":[{\"type\":\"basic\",\"front\":"
            "\" \\\"q\\\" \\\\ \xC3\xA9\xF0\x9F\x98\x80 \",\"back\":"
            "\"a\\b\\f\\n\\r\\t\\u0001\\u001f\x7f\xE2\x80\xA8\"}]}");
}

}  // namespace

namespace {

using korvan::card_transfer::BasicCard;
using korvan::card_transfer::MultipleChoiceCard;
using korvan::card_transfer::TermDefinitionCard;

// Guards: a card text above the bound of a card side taken in. The file's own bound keeps such a
// text out of any transfer file today; the check holds the same number should that bound grow.
TEST(CardTransferPackage, RefusesACardTextAboveTheBoundOfACardSide) {
  // One byte per character, so the string length is the size in bytes that the bound counts. The
  // two strings differ by a single byte and sit on either side of the limit.
  const std::string at_bound(korvan::kMaxCardSideBytes, 'x');
  const std::string above(korvan::kMaxCardSideBytes + 1, 'x');
  const struct {
    const char* name;
    // Placed behind a valid card, so a refusal has to name card 2: the check counts cards from one
    // and goes on past the first.
    korvan::card_transfer::SelkaTransferCard second;
    const char* refused;  // "" when taken
  } cases[] = {
      {"a basic card at the bound", {BasicCard{at_bound, at_bound}}, ""},
      {"a basic answer above it", {BasicCard{"f", above}}, "Karte 2"},
      {"a term above it", {TermDefinitionCard{above, "d"}}, "Karte 2"},
      {"a choice above it", {MultipleChoiceCard{"q", {"a", above}, 0, "e"}}, "Karte 2"},
  };
  for (const auto& c : cases) {
    SelkaTransferPackage package;
    package.schema_version = 1;
    package.source = {"KORVAN Selka", "n.md"};
    package.cards = {{BasicCard{"f", "b"}}, c.second};
    const auto checked = korvan::card_transfer::check_package(package);
    // Rows with an empty `refused` expect success and leave the loop body here, before the lines
    // below that require an error.
    if (std::string(c.refused).empty()) {
      EXPECT_TRUE(checked.ok()) << c.name << ": " << checked.error().text;
      continue;
    }
    ASSERT_FALSE(checked.ok()) << c.name;
    EXPECT_EQ(checked.error().text,
              std::string("Selka-Transfer: ") + c.refused + " enthält einen Text über 1 MB.")
        << c.name;
  }
}

}  // namespace
