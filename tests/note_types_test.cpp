// The backend's table of note types against the two other places that must name the same
// types: the schema's CHECK on card_notes.type and the page's list. A type added to one and
// missed in another would be refused by the database or shown as the wrong card.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "card_persistence/note_types.h"

namespace {

using korvan::card_persistence::kNoteTypes;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> quoted_names(const std::string& text) {
  std::set<std::string> names;
  const std::regex quoted(R"(['"]([a-z-]+)['"])");
  for (std::sregex_iterator m(text.begin(), text.end(), quoted), end; m != end; ++m) {
    names.insert((*m)[1]);
  }
  return names;
}

std::set<std::string> backend_names() {
  std::set<std::string> names;
  for (const auto& type : kNoteTypes) names.insert(std::string(type.name));
  return names;
}

TEST(NoteTypes, TheSchemaAndThePageNameTheBackendsTypes) {
  const auto steps = read_file(KORVAN_SCHEMA_STEPS);
  std::smatch check;
  ASSERT_TRUE(std::regex_search(
      steps, check,
      std::regex(R"(TABLE IF NOT EXISTS card_notes .*?CHECK \(type IN \(([^)]*)\))")));
  EXPECT_EQ(quoted_names(check[1]), backend_names());

  const auto page = read_file(KORVAN_PAGE_NOTE_TYPES);
  std::smatch list;
  ASSERT_TRUE(
      std::regex_search(page, list, std::regex(R"(CARD_TYPES = Object\.freeze\(\[([^\]]*)\])")));
  EXPECT_EQ(quoted_names(list[1]), backend_names());
  EXPECT_EQ(backend_names().size(), kNoteTypes.size());  // no name twice
}

}  // namespace
