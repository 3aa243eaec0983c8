/*
 * Registers a URL scheme handler inside a temporary home and reads back the two files this leaves
 * behind, the desktop entry and the mimeapps list. A returned std::nullopt stands for success;
 * otherwise the optional carries the error text. The quoting of the program path is checked apart
 * from that, without touching the disk.
 */
#include "shell/desktop_scheme.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace {

using korvan::testing::read_text;

// Both targets lie below home, so the tests leave the real associations of the user alone. The
// right-hand parts must stay relative: with a leading slash, operator/ would drop home.
shell::SchemeRegistration registration_in(const std::filesystem::path& home,
                                          const std::string& program) {
  return {.desktop_id = "korvan-learn-handler.desktop",
          .display_name = "KORVAN Dedod",
          .program = program,
          .schemes = {"korvan-learn"},
          .applications_dir = home / ".local/share/applications",
          .mimeapps_list = home / ".config/mimeapps.list"};
}

TEST(SchemeRegistration, WritesHiddenHandlerAndDefaultAndRepeatsSafely) {
  korvan::testing::TempHome home;
  // The seeded comment, foreign default and second section make a rewrite from scratch fail the
  // checks at the end.
  korvan::testing::write_text(home.path() / ".config/mimeapps.list",
                              "# mine\n[Default Applications]\ntext/html=browser.desktop\n"
                              "[Added Associations]\nimage/png=viewer.desktop;\n");
  const auto registration = registration_in(home.path(), "/opt/korvan/korvan-learn");
  ASSERT_EQ(shell::register_url_schemes(registration), std::nullopt);
  ASSERT_EQ(shell::register_url_schemes(registration), std::nullopt);  // every start

  const auto entry =
      read_text(home.path() / ".local/share/applications/korvan-learn-handler.desktop");
  EXPECT_NE(entry.find("Exec=/opt/korvan/korvan-learn %u"), std::string::npos);
  EXPECT_NE(entry.find("NoDisplay=true"), std::string::npos);
  EXPECT_NE(entry.find("MimeType=x-scheme-handler/korvan-learn;"), std::string::npos);

  const auto mimeapps = read_text(home.path() / ".config/mimeapps.list");
  EXPECT_NE(mimeapps.find("x-scheme-handler/korvan-learn=korvan-learn-handler.desktop"),
            std::string::npos);
  // The user's other associations survive.
  EXPECT_NE(mimeapps.find("text/html=browser.desktop"), std::string::npos);
  EXPECT_NE(mimeapps.find("image/png=viewer.desktop;"), std::string::npos);
  EXPECT_NE(mimeapps.find("# mine"), std::string::npos);
}

TEST(SchemeRegistration, ProgramPathIsQuotedForExec) {
  // Plain paths stay bare and a space only brings the quotes. In the third case $, the double
  // quote and the backtick each also get a backslash.
  const struct {
    const char* path;
    const char* quoted;
  } cases[] = {
      {"/usr/bin/korvan-learn", "/usr/bin/korvan-learn"},
      {"/home/a b/korvan", "\"/home/a b/korvan\""},
      {"/x/$HOME\"q`", "\"/x/\\$HOME\\\"q\\`\""},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::quote_exec_argument(c.path), c.quoted) << c.path;
}

TEST(SchemeRegistration, UnwritableFolderIsAnError) {
  korvan::testing::TempHome home;
  // A file where the applications folder should be.
  korvan::testing::write_text(home.path() / ".local/share/applications", "not a folder");
  // A regular file blocks the folder even for root, whom permission bits would not stop.
  const auto error = shell::register_url_schemes(registration_in(home.path(), "/bin/x"));
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("applications"), std::string::npos);
}

}  // namespace
