#include "card_persistence/import_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temp_home.h"
#include "text_limits.h"

namespace {

namespace fs = std::filesystem;
using korvan::card_persistence::decode_import_text;
using korvan::card_persistence::read_import_file;
using namespace std::string_literals;

// Guards: a UTF-16 or UTF-32 file (a spreadsheet's "Unicode text") read as garbage or refused
// with a vague text, a byte order mark kept in the first column's name, and a file that is not
// UTF-8 imported with U+FFFD in place of its umlauts.
TEST(ImportFile, DecodesByTheByteOrderMarkAndRefusesWhatIsNotText) {
  const std::string text = "deck;front\nÄ;𝄞";  // a letter beyond the first plane as well
  const struct {
    const char* name;
    std::string bytes;
    std::string answer;  // the text, or the refusal
    bool ok;
  } cases[] = {
      {"UTF-8", text, text, true},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + text, text, true},
      {"empty", "", "", true},
      {"UTF-16LE",
       "\xFF\xFE"
       "d\0;\0\xC4\0\x34\xD8\x1E\xDD"s,
       "d;Ä𝄞", true},
      {"UTF-16BE",
       "\xFE\xFF"
       "\0d\0;\0\xC4\xD8\x34\xDD\x1E"s,
       "d;Ä𝄞", true},
      {"UTF-32LE",
       "\xFF\xFE\0\0"
       "d\0\0\0\xC4\0\0\0\x1E\xD1\x01\0"s,
       "dÄ𝄞", true},
      {"UTF-32BE",
       "\0\0\xFE\xFF"
       "\0\0\0d\0\0\0\xC4\0\x01\xD1\x1E"s,
       "dÄ𝄞", true},
      {"Latin-1", "Gr\xFCn", "Die Datei ist keine gültige UTF-8-Textdatei.", false},
      {"UTF-8 cut short", "a\xC3", "Die Datei ist keine gültige UTF-8-Textdatei.", false},
      {"an encoded surrogate", "\xED\xA0\x80", "Die Datei ist keine gültige UTF-8-Textdatei.",
       false},
      {"UTF-16 without its mark", "d\0e\0"s, "Die Datei ist keine gültige UTF-8-Textdatei.", false},
      {"UTF-16LE of odd length",
       "\xFF\xFE"
       "d\0e"s,
       "Die Datei ist keine gültige UTF-16LE-Textdatei.", false},
      {"UTF-16BE with a lone surrogate",
       "\xFE\xFF"
       "\xD8\x34\0d"s,
       "Die Datei ist keine gültige UTF-16BE-Textdatei.", false},
      {"UTF-16LE with a NUL",
       "\xFF\xFE"
       "d\0\0\0"s,
       "Die Datei ist keine gültige UTF-16LE-Textdatei.", false},
      {"UTF-32LE beyond U+10FFFF",
       "\xFF\xFE\0\0"
       "\0\0\x11\0"s,
       "Die Datei ist keine gültige UTF-32LE-Textdatei.", false},
  };
  for (const auto& c : cases) {
    const auto decoded = decode_import_text(c.bytes);
    ASSERT_EQ(decoded.ok(), c.ok) << c.name;
    EXPECT_EQ(c.ok ? decoded.value() : decoded.error().text, c.answer) << c.name;
  }
}

// Guards: a huge file read whole (the window froze for a minute on 600 MB) before it was
// refused, and the bound off by one either way.
TEST(ImportFile, RefusesAFileAboveTheBoundBeforeReadingIt) {
  korvan::testing::TempHome home;
  const auto limit = korvan::kMaxImportFileBytes;
  const fs::path at_bound = home.path() / "at-bound.csv";
  korvan::testing::write_text(at_bound, std::string(limit, 'a'));
  const auto read = read_import_file(at_bound.string(), limit);
  ASSERT_TRUE(read.ok()) << read.error().text;
  EXPECT_EQ(read.value().size(), limit);

  // One byte more (a sparse file: nothing of it is ever read).
  const fs::path above = home.path() / "above.csv";
  korvan::testing::write_text(above, "");
  fs::resize_file(above, limit + 1);
  EXPECT_EQ(read_import_file(above.string(), limit).error().text,
            "Die Datei ist zu groß für den Import (65 MB, höchstens 64 MB).");

  // Neither a folder nor a pipe is read (a pipe would block the reading thread for ever).
  const fs::path pipe = home.path() / "pipe.csv";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const fs::path& odd : {fs::path(home.path()), pipe}) {
    EXPECT_EQ(read_import_file(odd.string(), limit).error().text,
              "Die Datei konnte nicht gelesen werden: keine gewöhnliche Datei")
        << odd;
  }
  EXPECT_EQ(read_import_file((home.path() / "missing.csv").string(), limit).error().text,
            "Die Datei konnte nicht gelesen werden: No such file or directory");
}

}  // namespace
