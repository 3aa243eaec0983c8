#include "card_persistence/unicode_trim.h"

#include <gtest/gtest.h>

#include <string_view>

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
    EXPECT_EQ(is_blank(c.text), c.trimmed.empty()) << c.name;
  }
}

}  // namespace
