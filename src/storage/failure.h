// Helpers for the storage steps' answers: a German sentence, often followed by the system's
// error text.
#pragma once

#include <cerrno>
#include <string>
#include <system_error>

#include "result.h"

namespace korvan::storage {

// What a full disk is called in the answers, whichever step ran into it.
inline constexpr const char* kDiskFull = "Auf dem Datenträger ist nicht genug Speicherplatz frei";

inline bool is_disk_full(int error) { return error == ENOSPC || error == EDQUOT; }

// The system's error text; a full disk (or a used-up quota) in the answers' own words.
inline std::string error_text(const std::error_code& error) {
  if (error.category() == std::generic_category() || error.category() == std::system_category()) {
    if (is_disk_full(error.value())) return kDiskFull;
  }
  return error.message();
}

// "{sentence}{the system's error text}".
inline Error with_error(const char* sentence, const std::error_code& error) {
  return Error{std::string(sentence) + error_text(error)};
}

inline bool is_missing(const std::error_code& error) {
  return error == std::errc::no_such_file_or_directory;
}

}  // namespace korvan::storage
