/*
 * Checks shell::JsonScanner: reading one value stops right at its end, refuses an unfinished or
 * mismatched one, and bounds nesting only when a bound is passed.
 */
#include "shell/json_scanner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using shell::JsonScanner;

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonScanner, AValueEndsAtItsOwnCloserAndNoEarlier) {
  const struct {
    std::string text;
    std::string value;  // empty: refused
  } cases[] = {
      {R"("a\"b" ,)", R"("a\"b")"},
      {R"("a\\" ,")", R"("a\\")"},  // an even run of backslashes escapes nothing
      {R"("a\\\"b",)", R"("a\\\"b")"},
      {R"({"k":["}",{"]":1}]}x)", R"({"k":["}",{"]":1}]})"},
      {"-1.5e3,", "-1.5e3"},
      {"true}", "true"},
      {R"("open)", ""},
      {R"("open\")", ""},
      {"[1}", ""},
      {"[[1]", ""},
      {",", ""},
  };
  for (const auto& c : cases) {
    JsonScanner scanner(c.text);
    const bool read = scanner.value();
    EXPECT_EQ(read, !c.value.empty()) << c.text;
    if (read) {
      // since(0) gives the text from the start to where the scan stopped, so a trailing comma or
      // brace taken by mistake would show here.
      EXPECT_EQ(scanner.since(0), c.value) << c.text;
    }
    // A syntax error such as "[1}" must not be mistaken for a refusal because of depth.
    EXPECT_FALSE(scanner.too_deep()) << c.text;
  }
}

TEST(JsonScanner, NestingIsBoundOnlyWhenABoundIsGiven) {
  JsonScanner at_bound(nested(3));
  EXPECT_TRUE(at_bound.value(3));

  JsonScanner beyond(nested(4));
  EXPECT_FALSE(beyond.value(3));
  EXPECT_TRUE(beyond.too_deep());

  // No recursion, so no depth ends the process.
  const std::string deep = nested(100'000);
  JsonScanner unbound(deep);
  EXPECT_TRUE(unbound.value());
  EXPECT_EQ(unbound.position(), deep.size());
}

}  // namespace
