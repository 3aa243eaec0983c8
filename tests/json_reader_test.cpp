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

struct ClozeVariantInput {
  std::string card_id;
  std::string template_key;
  std::string front;
  std::string back;
  static constexpr std::string_view kRecordName = "ClozeVariantInput";
  static constexpr auto record_fields() {
    return std::tuple{json::field("cardId", &ClozeVariantInput::card_id),
                      json::field("templateKey", &ClozeVariantInput::template_key),
                      json::field("front", &ClozeVariantInput::front),
                      json::field("back", &ClozeVariantInput::back)};
  }
};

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

std::string shown(const std::string& text) { return "text " + text; }
std::string shown(std::int64_t number) { return "i64 " + std::to_string(number); }
std::string shown(const ClozeVariantInput& v) {
  return v.card_id + "|" + v.template_key + "|" + v.front + "|" + v.back;
}
std::string shown(const MaskInput& m) {
  return m.id + "|" + std::to_string(m.sort_order) + "|" + m.label.value_or("-");
}
template <typename T>
std::string shown(const std::optional<T>& value) {
  return value ? shown(*value) : "absent";
}
template <typename T>
std::string shown(const std::vector<T>& values) {
  std::string out = "list";
  for (const auto& value : values) out += " [" + shown(value) + "]";
  return out;
}

// Reads key databasePath of command `probe` as a T: the value shown, or the error text.
template <typename T>
std::string probe(const std::string& args_json) {
  const auto read = json::Arguments("probe", args_json).get<T>("databasePath");
  return read ? shown(read.value()) : read.error().text;
}

using Probe = std::string (*)(const std::string&);
constexpr Probe kText = probe<std::string>;
constexpr Probe kOptionalText = probe<std::optional<std::string>>;
constexpr Probe kInteger = probe<std::int64_t>;
constexpr Probe kVariant = probe<ClozeVariantInput>;
constexpr Probe kOptionalVariant = probe<std::optional<ClozeVariantInput>>;
constexpr Probe kVariants = probe<std::vector<ClozeVariantInput>>;
constexpr Probe kMask = probe<MaskInput>;

constexpr const char* kPrefix = "invalid args `databasePath` for command `probe`: ";

struct Case {
  Probe read;
  std::string args;
  std::string expected;  // the value shown, or the error after kPrefix (prefix added below)
  bool error = false;
};

TEST(ArgumentReader, ReadsEveryCaseOfTheTable) {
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
  for (const auto& c : cases) {
    EXPECT_EQ(c.read(c.args), c.error ? kPrefix + c.expected : c.expected) << c.args;
  }
}

TEST(ArgumentReader, RefusesTextThatIsNotOneObject) {
  for (const char* args : {"[1]", "\"x\"", "{\"databasePath\":", "{\"databasePath\":\"x\"} {}",
                           "{\"databasePath\" \"x\"}", "{\"databasePath\":\"x\",}"}) {
    const json::Arguments arguments("probe", args);
    EXPECT_EQ(arguments.error(), "invalid args for command probe: expected a JSON object") << args;
  }
}

TEST(JsonReader, ReadsBackWhatTheWriterWrites) {
  const std::string odd = "quote \" backslash \\ newline \n tab \t bell \x07 Grüße";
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
  EXPECT_EQ(written, R"({"cardId":"quote \" backslash \\ newline \n tab \t bell \u0007 Grüße",)"
                     R"("templateKey":"t","front":"f","back":"b","sortOrder":-9223372036854775808,)"
                     R"("label":null,"done":true,"ids":["1","2"]})");
  const auto read = json::read_json<ClozeVariantInput>(written);
  ASSERT_TRUE(read) << read.error().text;
  EXPECT_EQ(read.value().card_id, odd);

  // Bytes that are not UTF-8 (a path on disk, say) still give valid JSON.
  EXPECT_EQ(json::quote("a\xff"
                        "b"),
            "\"a\xef\xbf\xbd"
            "b\"");
  EXPECT_EQ(json::quote("a\xe2\x82"), "\"a\xef\xbf\xbd\"");
  EXPECT_EQ(json::quote("\xed\xa0\x80"), "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"");
  EXPECT_EQ(json::quote("\xf0\x9f\x98\x80"), "\"\xf0\x9f\x98\x80\"");
  EXPECT_TRUE(json::read_json<std::string>(json::quote("\xc3\x28\xa0\xa1")));
}

}  // namespace

std::string nested(std::size_t depth, std::string_view inner = "1") {
  return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
}

TEST(JsonReader, RefusesNestingBeyondTheBoundInsteadOfRunningOutOfStack) {
  // Guards against a deep document ending the process in a reader or writer that recurses.
  EXPECT_TRUE(json::Document::parse(nested(512)));
  for (const std::size_t depth : {513, 100'000}) {
    const auto read = json::Document::parse(nested(depth));
    ASSERT_FALSE(read) << depth;
    EXPECT_EQ(read.error().text, "nested deeper than 512 levels");
  }
  // Brackets inside strings are text.
  EXPECT_TRUE(json::Document::parse("[\"" + std::string(1000, '[') + "\"]"));

  const std::string args = R"({"variants":)" + nested(100'000) + "}";
  const json::Arguments arguments("probe", args);
  const auto variants = arguments.get<std::vector<ClozeVariantInput>>("variants");
  ASSERT_FALSE(variants);
  EXPECT_NE(variants.error().text.find("nested deeper than 512 levels"), std::string::npos)
      << variants.error().text;
}
