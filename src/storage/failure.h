// Helpers for the storage steps' answers: a German sentence, often followed by the system's
// error text.
#pragma once

#include <string>
#include <system_error>

#include "result.h"

namespace korvan::storage {

// "{sentence}{the system's error text}".
inline Error with_error(const char* sentence, const std::error_code& error) {
  return Error{std::string(sentence) + error.message()};
}

inline bool is_missing(const std::error_code& error) {
  return error == std::errc::no_such_file_or_directory;
}

}  // namespace korvan::storage
