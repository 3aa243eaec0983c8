// The collection's schema as the web UI builds it (ui/data/schema-steps.json, embedded at build
// time), and its version: the number of steps, which the UI stamps into `PRAGMA user_version`
// once it has run them, so a file written by a later program (more steps) is known as newer.
#pragma once

#include <filesystem>

#include "result.h"

namespace korvan::database {

// How many schema steps this program knows.
int known_schema_version();

// Creates a new database file at `path` (which must not exist yet) with every schema step and
// the settings row marked as past the onboarding: the collection it stands in for was in use.
Result<void> create_collection_database(const std::filesystem::path& path);

}  // namespace korvan::database
