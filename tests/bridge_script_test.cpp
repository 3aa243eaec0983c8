/*
 * Checks that the page scripts carry the given names as quoted literals, and that an empty name in
 * either place is reported as a problem.
 */
#include "shell/bridge_script.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BridgeScript, UsesOnlyTheNamesTheProgramGives) {
  const shell::BridgeNames names{.page_global = "pageApi", .message_channel = "chan\"nel"};
  const std::string shim = shell::bridge_shim_script(names);
  // The quote in the channel name must arrive escaped, or it would end the literal early.
  EXPECT_TRUE(shim.ends_with(R"(("pageApi", "chan\"nel");)")) << shim;
  EXPECT_EQ(shim.find("korvan"), std::string::npos);
  EXPECT_EQ(shell::event_dispatch_script(names, "deep-link://new-url", R"({"a":1})"),
            R"(window["pageApi"] && window["pageApi"].dispatch("deep-link://new-url", {"a":1});)");
}

TEST(BridgeScript, RefusesMissingNames) {
  EXPECT_FALSE(shell::bridge_names_problem({"api", "channel"}));
  EXPECT_TRUE(shell::bridge_names_problem({"", "channel"}));
  EXPECT_TRUE(shell::bridge_names_problem({"api", ""}));
}

}  // namespace
