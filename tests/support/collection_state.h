// A collection as text, to compare one state with another: every row of the learning tables
// and the settings, and the image files.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace korvan::testing {

// Every row of the seven learning tables, the review summary, app_settings and
// learning_hub_preferences (when it exists), by table and key, each value with its storage class.
std::string database_dump(const std::filesystem::path& database);

// Each difference between the review summaries (per card, and per quarter hour and per deck when
// the file has them) and what its reviews give, one per line; empty when they agree.
std::string review_summary_differences(const std::filesystem::path& database);

// Every file below `folder` (relative path → content); empty when there is no folder.
std::map<std::string, std::string> folder_files(const std::filesystem::path& folder);

// The image files the database refers to (media records under `media`, covers under
// `covers`), by stored path → content, or "<missing>".
std::map<std::string, std::string> referenced_images(const std::filesystem::path& database,
                                                     const std::filesystem::path& media,
                                                     const std::filesystem::path& covers);

}  // namespace korvan::testing
