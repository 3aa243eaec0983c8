// What is wrong with a collection's database file before anything opens it for writing: a file
// that is no database, was cut short, cannot be read, may not be written, or was written by a
// later program. Such a file is named to the learner and never opened for writing, so nothing
// writes over what may still be rescued from it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace korvan::database {

enum class CollectionProblem { not_database, truncated, unreadable, read_only, newer_schema };

struct CollectionFinding {
  CollectionProblem problem;
  std::string detail;  // SQLite's or the system's own words, or empty
};

// The problem of the file at `path`, or none. A missing or empty file has none: it is a new
// collection. Reads the header and the schema on a read-only connection; a file with a hot
// journal or a write-ahead log is left to the normal open, which recovers it.
std::optional<CollectionFinding> check_collection_file(const std::filesystem::path& path);

// The answer of the command `check_collection`: the file, and what is wrong with it.
struct CollectionReport {
  std::string path;
  std::optional<CollectionFinding> finding;
  // {"path": …, "problem": "notDatabase" | … | null, "detail": text}
  std::string to_json() const;
};

// The problem's name as the page knows it: "notDatabase", "truncated", …
std::string collection_problem_name(CollectionProblem problem);

}  // namespace korvan::database
