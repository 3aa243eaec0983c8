// What a storage step answers: nothing when it succeeded, else the German text the page shows.
#pragma once

#include <optional>
#include <string>
#include <system_error>

namespace korvan::storage {

using Failure = std::optional<std::string>;

// "{sentence}{the system's error text}".
inline std::string with_error(const char* sentence, const std::error_code& error) {
  return std::string(sentence) + error.message();
}

inline bool is_missing(const std::error_code& error) {
  return error == std::errc::no_such_file_or_directory;
}

}  // namespace korvan::storage
