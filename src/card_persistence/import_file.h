// Reading a CSV or TSV file the user picked for import: opened once, its size checked on the
// open file before anything is read (kMaxImportFileBytes), and its bytes decoded strictly. A
// byte order mark names the encoding: UTF-8 (dropped), UTF-16 or UTF-32 in either byte order
// (decoded to UTF-8). Without one the file must be UTF-8 text: a file saved as Latin-1, say,
// is refused instead of turning every umlaut into U+FFFD. A NUL byte is refused too: no text
// holds one, and a UTF-16 file without its mark would otherwise read as UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "result.h"

namespace korvan::card_persistence {

// The file's text as UTF-8; an error in German otherwise. `max_bytes` is the bound on the file.
Result<std::string> read_import_file(const std::string& path, std::uint64_t max_bytes);

// The decoding alone, for bytes already read.
Result<std::string> decode_import_text(std::string_view bytes);

}  // namespace korvan::card_persistence
