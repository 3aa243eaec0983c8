/*
 * Checks UTF-8 handling at two levels: decoding one sequence at the start of a string, and turning
 * whole strings into valid UTF-8 or quoted JSON. Both levels are held to the same count, one
 * U+FFFD for each maximal ill-formed part. Well-formed text is compared with nlohmann::json as the
 * reference.
 */
#include "shell/utf8.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "shell/text_codec.h"

namespace {

TEST(Utf8, DecodesWellFormedAndRefusesIllFormedSequences) {
  const struct {
    std::string bytes;
    char32_t code_point;  // U+FFFD for an ill-formed sequence
    // Bytes the decoded sequence takes up; for a truncated one, just the prefix that could still
    // have been completed, so E2 80 'x' gives 2 and leaves the 'x' to be decoded next.
    std::size_t length;
  } cases[] = {
      {"A", U'A', 1},
      {"\xc3\xa4x", U'\u00e4', 2},
      {"\xe2\x80\xaf", U'\u202f', 3},
      {"\xf0\x9f\x98\x80", U'\U0001f600', 4},
      {"\xf4\x8f\xbf\xbf", U'\U0010ffff', 4},
      // overlong forms of U+0020/U+00A0, U+0000 and U+0000
      {"\xc0\xa0", 0xfffd, 1},
      {"\xc1\xbf", 0xfffd, 1},
      {"\xe0\x80\x80", 0xfffd, 1},
      {"\xf0\x80\x80\x80", 0xfffd, 1},
      // surrogates, above U+10FFFF, no lead byte, cut short
      {"\xed\xa0\x80", 0xfffd, 1},
      {"\xf4\x90\x80\x80", 0xfffd, 1},
      {"\xf5\x80\x80\x80", 0xfffd, 1},
      {"\x80", 0xfffd, 1},
      {"\xe2\x80", 0xfffd, 2},
      {"\xe2\x80x", 0xfffd, 2},
      {"\xf0\x9f\x98", 0xfffd, 3},
  };
  for (const auto& c : cases) {
    const auto decoded = shell::decode_utf8(c.bytes);
    EXPECT_EQ(decoded.code_point, c.code_point) << testing::PrintToString(c.bytes);
    EXPECT_EQ(decoded.length, c.length) << testing::PrintToString(c.bytes);
    // Validity is derived from the expected code point, so a well-formed U+FFFD (EF BF BD) cannot
    // be a row in this table.
    EXPECT_EQ(decoded.valid, c.code_point != 0xfffd) << testing::PrintToString(c.bytes);
  }
}

TEST(Utf8, TextCodecReplacesEachMaximalIllFormedPart) {
  // C0 and A0 are replaced separately, the cut-short E2 80 once. The literal is split because
  // "\xa0b" would be read as a single hex escape.
  EXPECT_EQ(shell::valid_utf8("a\xc0\xa0"
                              "b\xe2\x80"),
            "a\xef\xbf\xbd\xef\xbf\xbd"
            "b\xef\xbf\xbd");
  std::string json;
  // ED cannot be followed by A0, so the surrogate's three bytes give three replacements, while C3
  // A4 passes through unchanged.
  shell::append_json_string(json, "\xed\xa0\x80\xc3\xa4");
  EXPECT_EQ(json, "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xc3\xa4\"");
  json.clear();
  shell::append_json_string(json, "ok \xff\"x\n\xe2\x80");
  EXPECT_EQ(json, "\"ok \xef\xbf\xbd\\\"x\\n\xef\xbf\xbd\"");
}

// Well-formed text comes out as a JSON writer writes it (control characters escaped, the rest as
// it is), appended to what the output already holds.
TEST(Utf8, JsonStringsOfWellFormedTextMatchAJsonWriter) {
  std::string every_ascii;
  // The counter is an int because a signed char could not reach 0x80 to end the loop.
  for (int c = 0; c < 0x80; ++c) every_ascii += static_cast<char>(c);
  const std::string long_run(100'000, 'x');
  const std::string texts[] = {
      "",
      "plain",
      every_ascii,
      "\"quoted\" and \\back\\slashed\\",
      std::string("nul \0 inside", 12),
      "tab\tline\nreturn\rfeed\fback\b\x01\x1f\x7f",
      "Lücke {{c1::Straße}} \xe2\x80\xa8 \xf0\x9f\x98\x80 end",
      "\xc3\xa4",
      long_run + "\"" + long_run,
  };
  for (const auto& text : texts) {
    std::string out = "[1,";
    shell::append_json_string(out, text);
    // dump() throws on ill-formed UTF-8 by default, so each text here must be well-formed.
    EXPECT_EQ(out, "[1," + nlohmann::json(text).dump()) << testing::PrintToString(text);
  }
}

}  // namespace
