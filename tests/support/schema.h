// Test databases with the schema the web UI creates, built from the UI's own list of schema
// steps (ui/data/schema-steps.json), so the backend's tests and the UI cannot drift apart.
#pragma once

#include <filesystem>

namespace korvan::testing {

// Creates (or brings up to date) the database file with every schema step. The legacy-card
// migration step has nothing to do on a database made for a test and is skipped.
void create_schema(const std::filesystem::path& database);

}  // namespace korvan::testing
