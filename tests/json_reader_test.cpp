/*
 * Holds the JSON readers and the writer to exact answers, mostly through tables pairing an input
 * text with one expected string. Small records list their own fields, and the readers fill them
 * from an object or from an array in field order. `probe` reads one key of an arguments object and
 * `document` reads a whole text; both turn the result into a string, using the `shown` overloads
 * for a value and the error text otherwise. Later tests read back what the writer produced and
 * feed in nesting far deeper than a call stack could follow.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "json/arguments.h"
#include "json/reader.h"
#include "json/writer.h"

namespace {

namespace json = korvan::json;

// Four required texts and nothing else, so leaving any one out is an error. The order in
// `record_fields` is part of the contract: the array ["c","t","f","b"] fills `card_id`,
// `template_key`, `front` and `back` in that order, and swapping two entries would swap their
// values without a type error.
struct ClozeVariantInput {
  std::string card_id;
  std::string template_key;
  std::string front;
  std::string back;
  // Appears word for word in the expected errors ("expected struct ClozeVariantInput"), so
  // renaming it means changing those rows too.
  static constexpr std::string_view kRecordName = "ClozeVariantInput";
  static constexpr auto record_fields() {
    return std::tuple{json::field("cardId", &ClozeVariantInput::card_id),
                      json::field("templateKey", &ClozeVariantInput::template_key),
                      json::field("front", &ClozeVariantInput::front),
                      json::field("back", &ClozeVariantInput::back)};
  }
};

// Mixes a text, an integer and an optional, to show where the two forms differ:
// {"id":"m","sortOrder":2} reads with no label, while ["m",2] is refused as length 2 of 3.
struct MaskInput {
  std::string id;
  std::int64_t sort_order = 0;
  std::optional<std::string> label;
  static constexpr std::string_view kRecordName = "MaskInput";
  static constexpr auto record_fields() {
    return std::tuple{json::field("id", &MaskInput::id),
                      json::field("sortOrder", &MaskInput::sort_order),
                      json::field("label", &MaskInput::label)};
  }
};

// The type stands in front of the value, so the text "5" and the integer 5 give different strings,
// and a text "absent" is not mistaken for an empty optional.
std::string shown(const std::string& text) { return "text " + text; }
std::string shown(std::int64_t number) { return "i64 " + std::to_string(number); }
// Fields are joined without escaping, so a table value that held a bar itself would make the
// expected string ambiguous.
std::string shown(const ClozeVariantInput& v) {
  return v.card_id + "|" + v.template_key + "|" + v.front + "|" + v.back;
}
// A missing label shows as "-", the same as a label whose text is "-"; rows should not use that
// text as a label.
std::string shown(const MaskInput& m) {
  return m.id + "|" + std::to_string(m.sort_order) + "|" + m.label.value_or("-");
}
// The text and integer overloads must be declared above this template. Argument-dependent lookup
// does not search this namespace for a std::string or an integer, whereas the records declared
// further down are still found through their own type.
template <typename T>
std::string shown(const std::optional<T>& value) {
  return value ? shown(*value) : "absent";
}
// An empty list gives the bare word "list", which keeps it apart from "absent"; two elements give
// "list [..] [..]". The brackets keep element borders visible when records are nested in a record.
template <typename T>
std::string shown(const std::vector<T>& values) {
  std::string out = "list";
  for (const auto& value : values) out += " [" + shown(value) + "]";
  return out;
}

// Reads key databasePath of command `probe` as a T: the value shown, or the error text.
template <typename T>
std::string probe(const std::string& args_json) {
  // Command and key are fixed, so rows differ only in their JSON and their type T. The Arguments
  // object is a temporary that ends with this statement, while the result is used on the next
  // line.
  const auto read = json::Arguments("probe", args_json).get<T>("databasePath");
  return read ? shown(read.value()) : read.error().text;
}

using Probe = std::string (*)(const std::string&);
// Each instantiation has the same signature whatever its T, which lets one table hold rows for
// texts, integers, records and lists as plain function pointers.
constexpr Probe kText = probe<std::string>;
constexpr Probe kOptionalText = probe<std::optional<std::string>>;
constexpr Probe kInteger = probe<std::int64_t>;
constexpr Probe kVariant = probe<ClozeVariantInput>;
constexpr Probe kOptionalVariant = probe<std::optional<ClozeVariantInput>>;
constexpr Probe kVariants = probe<std::vector<ClozeVariantInput>>;
constexpr Probe kMask = probe<MaskInput>;

// Stands before every error the table expects, the one for a missing key included. Rows leave it
// out and hold only the part that differs.
constexpr const char* kPrefix = "invalid args `databasePath` for command `probe`: ";

struct Case {
  Probe read;
  std::string args;
  std::string expected;  // the value shown, or the error after kPrefix (prefix added below)
  // Left out by rows that expect a value. An error row that forgets it fails, as its expected
  // string is then compared without the prefix.
  bool error = false;
};

// Two rules here differ from those for records in the document test below. A repeated argument key
// answers with its last value, where a repeated record field is refused. An unread key may hold a
// number out of range such as 1e400, where a document refuses one even under an unknown key. Empty
// argument text counts as an object without keys.
TEST(ArgumentReader, ReadsEveryCaseOfTheTable) {
  // The integer rows follow how a number is classified before its range is checked.
  // 9223372036854775807 is the largest i64 and reads. One more still fits 64 unsigned bits, so it
  // is reported as an integer with an invalid value. 123456789012345678901 fits neither kind,
  // becomes a floating point number and is reported as the wrong type, in its rounded form
  // 1.2345678901234568e20.
  const std::vector<Case> cases = {
      // Text.
      {kText, R"({})", "command probe missing required key databasePath", true},
      {kText, "", "command probe missing required key databasePath", true},
      {kText, R"({"databasePath":null})", "invalid type: null, expected a string", true},
      {kText, R"({"databasePath":5})", "invalid type: integer `5`, expected a string", true},
      {kText, R"({"databasePath":-5})", "invalid type: integer `-5`, expected a string", true},
      {kText, R"({"databasePath":true})", "invalid type: boolean `true`, expected a string", true},
      {kText, R"({"databasePath":["a"]})", "invalid type: sequence, expected a string", true},
      {kText, R"({"databasePath":{}})", "invalid type: map, expected a string", true},
      {kText, R"({"databasePath":"Grüße \"a\"\n"})", "text Grüße \"a\"\n"},
      {kText, R"({"database\u0050ath":"escaped key"})", "text escaped key"},
      {kText, R"({"databasePath":"first","databasePath":"last"})", "text last"},
      // Keys are exact: snake_case and other spellings are someone else's keys.
      {kText, R"({"database_path":"x","DatabasePath":"y"})",
       "command probe missing required key databasePath", true},
      // Keys not read are not looked at, however odd their values.
      {kText, R"({"a":1e400,"b":"\ud800","databasePath":"x","c":[{"d":[1e999]}]})", "text x"},
      // Optional text.
      {kOptionalText, R"({})", "absent"},
      {kOptionalText, R"({"databasePath":null})", "absent"},
      {kOptionalText, R"({"databasePath":"x"})", "text x"},
      {kOptionalText, R"({"databasePath":-5})", "invalid type: integer `-5`, expected a string",
       true},
      // Signed 64-bit integers only.
      {kInteger, R"({"databasePath":9223372036854775807})", "i64 9223372036854775807"},
      {kInteger, R"({"databasePath":-9223372036854775808})", "i64 -9223372036854775808"},
      {kInteger, R"({"databasePath":-5})", "i64 -5"},
      {kInteger, R"({"databasePath":9223372036854775808})",
       "invalid value: integer `9223372036854775808`, expected i64", true},
      {kInteger, R"({"databasePath":1.0})", "invalid type: floating point `1.0`, expected i64",
       true},
      {kInteger, R"({"databasePath":1.5})", "invalid type: floating point `1.5`, expected i64",
       true},
      {kInteger, R"({"databasePath":-0.001})",
       "invalid type: floating point `-0.001`, expected i64", true},
      {kInteger, R"({"databasePath":1e20})", "invalid type: floating point `1e20`, expected i64",
       true},
      {kInteger, R"({"databasePath":123456789012345678901})",
       "invalid type: floating point `1.2345678901234568e20`, expected i64", true},
      {kInteger, R"({"databasePath":"1"})", "invalid type: string \"1\", expected i64", true},
      {kInteger, R"({"databasePath":"a\"b\n"})", "invalid type: string \"a\\\"b\\n\", expected i64",
       true},
      // Records: an object (unknown keys ignored) or an array in field order.
      {kVariant,
       R"({"databasePath":{"cardId":"c","templateKey":"t","front":"f","back":"b","x":[{}],"card_id":"no"}})",
       "c|t|f|b"},
      {kVariant, R"({"databasePath":["c","t","f","b"]})", "c|t|f|b"},
      {kVariant, R"({"databasePath":["c","t","f"]})",
       "invalid length 3, expected struct ClozeVariantInput with 4 elements", true},
      {kVariant, R"({"databasePath":["c","t","f","b","x"]})",
       "invalid length 5, expected fewer elements in array", true},
      {kVariant, R"({"databasePath":{"cardId":"c","templateKey":"t","back":"b"}})",
       "missing field `front`", true},
      {kVariant, R"({"databasePath":{"cardId":"c","templateKey":"t","front":5,"back":"b"}})",
       "invalid type: integer `5`, expected a string", true},
      {kVariant, R"({"databasePath":"x"})",
       "invalid type: string \"x\", expected struct ClozeVariantInput", true},
      {kVariant, R"({"databasePath":null})",
       "invalid type: null, expected struct ClozeVariantInput", true},
      {kOptionalVariant, R"({"databasePath":null})", "absent"},
      {kOptionalVariant, R"({})", "absent"},
      {kOptionalVariant, R"({"databasePath":["c","t","f","b"]})", "c|t|f|b"},
      // An optional field may be left out of an object, never out of an array.
      {kMask, R"({"databasePath":{"id":"m","sortOrder":2}})", "m|2|-"},
      {kMask, R"({"databasePath":["m",2,null]})", "m|2|-"},
      {kMask, R"({"databasePath":["m",2]})",
       "invalid length 2, expected struct MaskInput with 3 elements", true},
      {kMask, R"({"databasePath":{"id":"m","sortOrder":2.0}})",
       "invalid type: floating point `2.0`, expected i64", true},
      // Lists of records.
      {kVariants, R"({"databasePath":[]})", "list"},
      {kVariants,
       R"({"databasePath":[["1","t","f","b"],{"cardId":"2","templateKey":"t","front":"f","back":"b"}]})",
       "list [1|t|f|b] [2|t|f|b]"},
      {kVariants, R"({"databasePath":{"cardId":"c"}})", "invalid type: map, expected a sequence",
       true},
      {kVariants, R"({"databasePath":[["1","t","f","b"],["2"]]})",
       "invalid length 1, expected struct ClozeVariantInput with 4 elements", true},
  };
  // Expectations rather than assertions, so one wrong row does not hide those after it; the
  // argument text is printed because all rows share one source line.
  for (const auto& c : cases) {
    EXPECT_EQ(c.read(c.args), c.error ? kPrefix + c.expected : c.expected) << c.args;
  }
}

// Covers both valid JSON of the wrong kind (an array, a string) and broken JSON: cut short,
// followed by a second object, missing its colon, or ending in a comma. All get the same text,
// without a position.
TEST(ArgumentReader, RefusesTextThatIsNotOneObject) {
  for (const char* args : {"[1]", "\"x\"", "{\"databasePath\":", "{\"databasePath\":\"x\"} {}",
                           "{\"databasePath\" \"x\"}", "{\"databasePath\":\"x\",}"}) {
    const json::Arguments arguments("probe", args);
    // Asked before any key is read: the refusal belongs to the arguments as a whole and does not
    // wait for a `get`.
    EXPECT_EQ(arguments.error(), "invalid args for command probe: expected a JSON object") << args;
  }
}

// A record with every kind of field a document uses: required, optional (absent when left
// out of an object, required in an array) and defaulted (in both forms).
struct Shelf {
  std::string id;
  // Optional and defaulted at once: a missing key, a null and an array that ends too early are all
  // no area.
  std::optional<std::string> area;
  // The default stands in for a missing value only. An explicit null is still refused with
  // "invalid type: null, expected i64".
  std::int64_t order = 0;
  std::optional<std::string> cover;
  // Required although it may be empty: [] reads, while leaving the key out gives "missing field
  // `masks`".
  std::vector<MaskInput> masks;
  static constexpr std::string_view kRecordName = "Shelf";
  static constexpr auto record_fields() {
    // Which fields have defaults decides the length named for a short array. With ["s"], `id`
    // takes the one element, `area` and `order` fall back to their defaults, and `cover`, at index
    // 3, has none, hence "invalid length 3". With [] the first field already fails, hence length
    // 0.
    return std::tuple{json::field("id", &Shelf::id), json::defaulted_field("area", &Shelf::area),
                      json::defaulted_field("order", &Shelf::order),
                      json::field("cover", &Shelf::cover), json::field("masks", &Shelf::masks)};
  }
};

// Covers the unsigned ranges and the boolean. 4294967296 is one too many for `version` but reads
// into `total`, and -1 is refused by both as an invalid value, not as a wrong type.
struct Counts {
  std::uint32_t version = 0;
  std::uint64_t total = 0;
  bool done = false;
  static constexpr std::string_view kRecordName = "Counts";
  static constexpr auto record_fields() {
    return std::tuple{json::field("version", &Counts::version),
                      json::field("total", &Counts::total), json::field("done", &Counts::done)};
  }
};

std::string shown(const Shelf& s) {
  return s.id + "|" + s.area.value_or("-") + "|" + std::to_string(s.order) + "|" +
         s.cover.value_or("-") + "|" + shown(s.masks);
}
// std::to_string has unsigned overloads for both integers, so the largest total shows as
// 18446744073709551615 and not as -1.
std::string shown(const Counts& c) {
  return std::to_string(c.version) + "|" + std::to_string(c.total) + "|" +
         (c.done ? "true" : "false");
}

// Unlike `probe`, adds no command or key to the error; the place in the text is named by line and
// column instead.
template <typename T>
std::string document(const std::string& text) {
  const auto read = json::read_json<T>(text);
  return read ? shown(read.value()) : read.error().text;
}

TEST(DocumentReader, ReadsEveryCaseOfTheTable) {
  using Read = std::string (*)(const std::string&);
  constexpr Read kShelf = document<Shelf>;
  constexpr Read kShelves = document<std::vector<Shelf>>;
  constexpr Read kCounts = document<Counts>;
  constexpr Read kText = document<std::string>;
  constexpr Read kInteger = document<std::int64_t>;
  // Needs no error flag, as there is no prefix to add: `expected` is the complete answer either
  // way.
  struct DocumentCase {
    Read read;
    std::string text;
    std::string expected;
  };
  // The limits of i64 are not symmetrical in their errors. 9223372036854775808 still fits an
  // unsigned integer and is an invalid value, but -9223372036854775809 fits no integer kind and is
  // reported as a floating point number. A duplicate is reported at the colon after the second
  // key, column 15 in {"id":"s","id":"s","masks":[]}.
  const std::vector<DocumentCase> cases = {
      // Both forms; keys in any order; unknown keys skipped however deep; defaults.
      {kShelf, R"({"id":"s","masks":[]})", "s|-|0|-|list"},
      {kShelf, R"({"masks":[["m",1,null]],"cover":"c","order":-3,"area":"a","id":"s"})",
       "s|a|-3|c|list [m|1|-]"},
      {kShelf, R"({"x":[[[[{"y":[1,2.5e3,"\u00fc",null,true,{}]}]]]],"id":"s","x":1,"masks":[]})",
       "s|-|0|-|list"},
      {kShelf,
       std::string(R"({"deep":)") + std::string(10000, '[') + std::string(10000, ']') +
           R"(,"id":"s","masks":[]})",
       "s|-|0|-|list"},
      {kShelf, R"(["s","a",2,"c",[]])", "s|a|2|c|list"},
      {kShelf, R"(["s",null,2,null,[]])", "s|-|2|-|list"},
      {kShelf, "\n\t {\"id\":\"s\",\"masks\":[]} \r\n\n", "s|-|0|-|list"},
      // Missing: the first required key in field order, at the closing brace.
      {kShelf, R"({"masks":[]})", "missing field `id` at line 1 column 12"},
      {kShelf, "{\n  \"Id\": \"s\",\n  \"masks\": []\n}", "missing field `id` at line 4 column 1"},
      {kShelf, R"({"id":"s"})", "missing field `masks` at line 1 column 10"},
      // Duplicates: refused before the second value is read, even when equal or null.
      {kShelf, R"({"id":"s","id":"s","masks":[]})", "duplicate field `id` at line 1 column 15"},
      {kShelf, R"({"id":"s","cover":null,"cover":"c","masks":[]})",
       "duplicate field `cover` at line 1 column 31"},
      // Wrong types, naming what was found and what was expected.
      {kShelf, R"({"id":5,"masks":[]})",
       "invalid type: integer `5`, expected a string at line 1 column 7"},
      {kShelf, R"({"id":"s","masks":null})",
       "invalid type: null, expected a sequence at line 1 column 22"},
      {kShelf, R"({"id":"s","order":null,"masks":[]})",
       "invalid type: null, expected i64 at line 1 column 22"},
      {kShelf, R"({"id":"s","order":"2","masks":[]})",
       "invalid type: string \"2\", expected i64 at line 1 column 21"},
      {kShelf, R"({"id":"s","order":2.0,"masks":[]})",
       "invalid type: floating point `2.0`, expected i64 at line 1 column 21"},
      {kShelf, R"({"id":"s","order":1e2,"masks":[]})",
       "invalid type: floating point `100.0`, expected i64 at line 1 column 21"},
      {kShelf, R"({"id":"s","order":9223372036854775807,"masks":[]})",
       "s|-|9223372036854775807|-|list"},
      {kShelf, R"({"id":"s","order":-9223372036854775808,"masks":[]})",
       "s|-|-9223372036854775808|-|list"},
      {kShelf, R"({"id":"s","order":9223372036854775808,"masks":[]})",
       "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 37"},
      {kShelf, R"({"id":"s","order":-9223372036854775809,"masks":[]})",
       "invalid type: floating point `-9.223372036854776e18`, expected i64 at line 1 column 38"},
      {kShelf, R"({"id":"s","order":18446744073709551616,"masks":[]})",
       "invalid type: floating point `1.8446744073709552e19`, expected i64 at line 1 column 38"},
      {kShelf, R"({"id":"s","masks":[{"id":"m","sortOrder":true}]})",
       "invalid type: boolean `true`, expected i64 at line 1 column 45"},
      {kShelf, R"("s")", "invalid type: string \"s\", expected struct Shelf at line 1 column 3"},
      {kShelf, R"(null)", "invalid type: null, expected struct Shelf at line 1 column 4"},
      {kShelf, R"({"id":"s","masks":[7]})",
       "invalid type: integer `7`, expected struct MaskInput at line 1 column 20"},
      {kShelf, R"({"id":{"a":1},"masks":[]})",
       "invalid type: map, expected a string at line 1 column 7"},
      // Array form: too short (defaults fill in where the array ended), too long.
      {kShelf, R"(["s"])",
       "invalid length 3, expected struct Shelf with 5 elements at line 1 column 5"},
      {kShelf, R"([])",
       "invalid length 0, expected struct Shelf with 5 elements at line 1 column 2"},
      {kShelf, R"(["s","a",2,"c",[],"x"])", "trailing characters at line 1 column 19"},
      {kShelf, R"({"id":"s","masks":[["m",1]]})",
       "invalid length 2, expected struct MaskInput with 3 elements at line 1 column 26"},
      // Unsigned integer kinds.
      {kCounts, R"({"version":4294967295,"total":18446744073709551615,"done":false})",
       "4294967295|18446744073709551615|false"},
      {kCounts, R"([2,4294967296,true])", "2|4294967296|true"},
      {kCounts, R"({"version":4294967296,"total":0,"done":true})",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 21"},
      {kCounts, R"({"version":-1,"total":0,"done":true})",
       "invalid value: integer `-1`, expected u32 at line 1 column 13"},
      {kCounts, R"({"version":2,"total":-1,"done":true})",
       "invalid value: integer `-1`, expected u64 at line 1 column 23"},
      {kCounts, R"({"version":2,"total":1.0,"done":true})",
       "invalid type: floating point `1.0`, expected u64 at line 1 column 24"},
      {kCounts, R"({"version":2,"total":0,"done":"yes"})",
       "invalid type: string \"yes\", expected a boolean at line 1 column 35"},
      // After the document only white space.
      {kShelf, R"({"id":"s","masks":[]} {})", "trailing characters at line 1 column 23"},
      {kShelf, "{\"id\":\"s\",\"masks\":[]}\nx", "trailing characters at line 2 column 1"},
      {kShelf, "\xef\xbb\xbf{\"id\":\"s\",\"masks\":[]}", "expected value at line 1 column 1"},
      // Syntax.
      {kShelf, R"({"id":"s","masks":[],})", "trailing comma at line 1 column 22"},
      {kShelves, R"([{"id":"a","masks":[]},])", "trailing comma at line 1 column 24"},
      {kShelf, R"({"x":[1,],"id":"s","masks":[]})", "trailing comma at line 1 column 9"},
      {kShelf, R"({"id":"s","masks":[])", "EOF while parsing an object at line 1 column 20"},
      {kShelf, R"({"id":"s","masks":[)", "EOF while parsing a list at line 1 column 19"},
      {kShelf, R"({"id":"s)", "EOF while parsing a string at line 1 column 8"},
      {kShelf, "", "EOF while parsing a value at line 1 column 0"},
      {kShelf, "  \n", "EOF while parsing a value at line 2 column 0"},
      {kShelf, R"({"id" "s"})", "expected `:` at line 1 column 7"},
      {kShelf, R"({"id":"s" "masks":[]})", "expected `,` or `}` at line 1 column 11"},
      {kShelf, R"({id:"s"})", "key must be a string at line 1 column 2"},
      {kShelf, R"({"x":tru,"id":"s"})", "expected ident at line 1 column 9"},
      {kShelf, R"({"x":01,"id":"s"})", "invalid number at line 1 column 7"},
      {kShelf, R"({"x":1e999,"id":"s"})", "number out of range at line 1 column 10"},
      {kShelf, R"({"x":[1e-999,-0.0],"id":"s","masks":[]})", "s|-|0|-|list"},
      {kShelf, R"({"x":+1,"id":"s"})", "expected value at line 1 column 6"},
      {kText, R"("a\qb")", "invalid escape at line 1 column 4"},
      {kText, "\"a\tb\"",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {kText, "\"a\xff\"", "invalid unicode code point at line 1 column 3"},
      {kText, R"("\ud800")", "lone leading surrogate in hex escape at line 1 column 7"},
      // Strings: escapes decoded, UTF-8 kept.
      {kText, R"("q\" b\\ s\/ \b\f\n\r\t \u0001 \u00fc \ud83d\ude00 Grüße")",
       "text q\" b\\ s/ \b\f\n\r\t \x01 \xc3\xbc \xf0\x9f\x98\x80 Grüße"},
      {kInteger, "-0", "i64 0"},
  };
  // The row with 10000 nested lists is over 20000 characters long, so only the start of a text is
  // printed.
  for (const auto& c : cases) EXPECT_EQ(c.read(c.text), c.expected) << c.text.substr(0, 80);

  // A list stops at its first bad element, whatever follows it.
  EXPECT_EQ(kShelves(R"([{"id":"a","masks":[]},{"id":"b"},{"id":1}])"),
            "missing field `masks` at line 1 column 33");
}

TEST(JsonReader, ReadsBackWhatTheWriterWrites) {
  const std::string odd = "quote \" backslash \\ newline \n tab \t bell \x07 Grüße";
  // The smallest i64 is written as a subtraction because 9223372036854775808 alone does not fit
  // the signed type before the minus applies. `raw` takes finished JSON, which is why the list's
  // texts are quoted first.
  const auto written =
      json::ObjectWriter()
          .text("cardId", odd)
          .text("templateKey", "t")
          .text("front", "f")
          .text("back", "b")
          .integer("sortOrder", -9223372036854775807 - 1)
          .optional_text("label", std::nullopt)
          .boolean("done", true)
          .raw("ids", json::array(std::vector<std::string>{json::quote("1"), json::quote("2")}))
          .finish();
  // Keys come out in the order of the calls, and an absent optional text is written as null
  // instead of being left out.
  EXPECT_EQ(written, R"({"cardId":"quote \" backslash \\ newline \n tab \t bell \u0007 Grüße",)"
                     R"("templateKey":"t","front":"f","back":"b","sortOrder":-9223372036854775808,)"
                     R"("label":null,"done":true,"ids":["1","2"]})");
  // The record knows only four of the keys; the other four are skipped as unknown, whatever their
  // type.
  const auto read = json::read_json<ClozeVariantInput>(written);
  ASSERT_TRUE(read) << read.error().text;
  EXPECT_EQ(read.value().card_id, odd);

  // Bytes that are not UTF-8 (a path on disk, say) still give valid JSON.
  EXPECT_EQ(json::quote("a\xff"
                        "b"),
            "\"a\xef\xbf\xbd"
            "b\"");
  // The first two bytes of a three-byte character, cut off by the end of the text, become one
  // replacement character together.
  EXPECT_EQ(json::quote("a\xe2\x82"), "\"a\xef\xbf\xbd\"");
  // An encoded surrogate is never valid UTF-8, and here each of its three bytes is replaced on its
  // own.
  EXPECT_EQ(json::quote("\xed\xa0\x80"), "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"");
  // A complete four-byte character passes through unchanged.
  EXPECT_EQ(json::quote("\xf0\x9f\x98\x80"), "\"\xf0\x9f\x98\x80\"");
  // Mixes a lead byte without its continuation, a plain "(" and two stray bytes. The reader
  // refuses text that is not UTF-8, so reading this back shows that none of the bad bytes got
  // through.
  EXPECT_TRUE(json::read_json<std::string>(json::quote("\xc3\x28\xa0\xa1")));
}

}  // namespace

// Builds balanced lists, so depth is the only unusual thing about them: nested(2) is [[1]].
std::string nested(std::size_t depth, std::string_view inner = "1") {
  return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
}

TEST(JsonReader, DeepDocumentsFailInsteadOfRunningOutOfStack) {
  // Guards against a deep document ending the process in a reader that recurses per level.
  const auto document = json::read_json<std::vector<ClozeVariantInput>>(nested(100'000));
  // Asks only for a failure, not for a certain text. Depth alone is no error in a skipped value,
  // as the row with 10000 lists shows; here the brackets stand where records and their texts are
  // expected.
  ASSERT_FALSE(document);
  // Brackets inside strings are text.
  EXPECT_TRUE(json::read_json<std::vector<std::string>>("[\"" + std::string(1000, '[') + "\"]"));

  // The same nesting as the value of an argument, since `get` reads it by a different entry point
  // than `read_json`.
  const std::string args = R"({"variants":)" + nested(100'000) + "}";
  const json::Arguments arguments("probe", args);
  ASSERT_FALSE(arguments.get<std::vector<ClozeVariantInput>>("variants"));
}
