// The test host as the UI tests use it: a process that reads requests from stdin.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using korvan::testing::read_text;
using korvan::testing::TempHome;
using korvan::testing::write_text;

// Runs the host over `requests` (one per line); its answer lines.
std::vector<std::string> run_host(const TempHome& home, const std::string& requests) {
  const auto in = home.path() / "requests";
  const auto out = home.path() / "answers";
  write_text(in, requests);
  const std::string command = std::string("'") + KORVAN_TEST_HOST + "' < '" + in.string() +
                              "' > '" + out.string() + "' 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << "the host did not end normally";
  std::vector<std::string> lines;
  std::istringstream answers(read_text(out));
  for (std::string line; std::getline(answers, line);) lines.push_back(line);
  return lines;
}

TEST(TestHost, AnswersADeepRequestWithAnErrorAndGoesOn) {
  // Guards against a deeply nested request running the host out of stack.
  TempHome home;
  const std::string deep(100'000, '[');
  const auto answers =
      run_host(home, R"({"id":1,"cmd":"plugin:path|resolve_directory","args":{"x":)" + deep +
                         "}}\n" + R"({"id":3,"cmd":"no_such_command","args":{}})" + "\n");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[0].starts_with(
      R"({"error":"malformed call: nested deeper than 512 levels: {\"id\":1,)"))
      << answers[0];
  EXPECT_TRUE(answers[0].ends_with(R"(","id":null,"ok":false})")) << answers[0];
  EXPECT_EQ(answers[1], R"({"error":"Command no_such_command not found","id":3,"ok":false})");
}

}  // namespace
