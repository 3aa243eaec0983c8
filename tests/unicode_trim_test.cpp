/*
 * Checks trim_white_space and is_blank in two ways: against a table of chosen strings, many of
 * them ill-formed UTF-8, and against the JSON list of white space for nearly every code point. The
 * second test encodes each code point itself and asks is_blank about that one character.
 */
#include "card_persistence/unicode_trim.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/reader.h"
#include "support/temp_home.h"

namespace {

using korvan::card_persistence::is_blank;
using korvan::card_persistence::trim_white_space;

TEST(UnicodeTrim, TakesWhiteSpaceOffBothEndsAndNothingElse) {
  struct Case {
    const char* name;
    std::string_view text;
    std::string_view trimmed;
  };
  const Case cases[] = {
      {"ASCII white space", " \t\r\nFrage\v\f ", "Frage"},
      {"Unicode white space", "\u3000\u0085\u00a0Frage\u2028\u2003\u202f", "Frage"},
      {"inner white space stays", " a \u3000 b ", "a \u3000 b"},
      {"U+FEFF is no white space", "\ufeffAntwort\ufeff", "\ufeffAntwort\ufeff"},
      {"all white space", " \u3000\t", ""},
      // An overlong U+00A0 is ill-formed: text, not a no-break space.
      {"overlong C0 A0 at the start", "\xc0\xa0x", "\xc0\xa0x"},
      {"overlong C0 A0 at the end", "x\xc0\xa0", "x\xc0\xa0"},
      {"overlong E0 80 A0 (U+0020)", "\xe0\x80\xa0x\xe0\x80\xa0", "\xe0\x80\xa0x\xe0\x80\xa0"},
      {"cut-off U+3000 at the end", "x \xe3\x80", "x \xe3\x80"},
      {"lone continuation byte", " \xa0 ", "\xa0"},
      {"surrogate-encoded bytes", " \xed\xa0\x80 ", "\xed\xa0\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trim_white_space(c.text), c.trimmed) << c.name;
    // Blank must mean that trimming leaves nothing, so only the all-white-space case expects true
    // here.
    EXPECT_EQ(is_blank(c.text), c.trimmed.empty()) << c.name;
  }
}

}  // namespace

namespace {

// What read_json fills from the list: record_fields ties the JSON key "ranges" to the member. Each
// inner vector is used as a first and a last code point.
struct WhiteSpaceDefinition {
  std::vector<std::vector<std::int64_t>> ranges;
  static constexpr std::string_view kRecordName = "WhiteSpaceDefinition";
  static constexpr auto record_fields() {
    return std::tuple{korvan::json::field("ranges", &WhiteSpaceDefinition::ranges)};
  }
};

// Encodes one code point in one to four bytes: U+0085 gives C2 85 and U+3000 gives E3 80 80. It
// does not check for surrogates or values above U+10FFFF; the caller keeps those out.
std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Guards against the page and the backend disagreeing on what a blank side is (a U+0085 front
// passed the import's check and was stored empty): the trim follows the shared list, code
// point by code point.
TEST(UnicodeTrim, FollowsTheWhiteSpaceListThePageUses) {
  const auto definition =
      korvan::json::read_json<WhiteSpaceDefinition>(korvan::testing::read_text(KORVAN_WHITE_SPACE));
  ASSERT_TRUE(definition) << definition.error().text;
  const auto listed = [&](char32_t c) {
    for (const auto& range : definition.value().ranges) {
      // Both ends belong to the range, so a single code point is listed as a pair of equal
      // numbers. An entry that is not a pair matches nothing.
      if (range.size() == 2 && c >= range[0] && c <= range[1]) return true;
    }
    return false;
  };
  // Starts at 1, so U+0000 is not covered; without the surrogates, 1,112,063 code points are
  // checked.
  for (char32_t c = 1; c <= 0x10FFFF; ++c) {
    // Surrogates have no well-formed UTF-8, so there is no character to ask about.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    // ASSERT stops at the first disagreement; EXPECT could print a message for each of very many
    // code points.
    ASSERT_EQ(is_blank(utf8(c)), listed(c)) << "U+" << std::hex << static_cast<std::uint32_t>(c);
  }
}

}  // namespace
