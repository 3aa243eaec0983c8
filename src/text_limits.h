// How much text the program takes from outside (CSV and TSV files, backups, card transfers).
// The longest real card seen holds about 82,000 characters; the bounds leave ample room for real
// cards and keep a hostile file from filling the collection with texts no screen can show. The
// web UI holds the same numbers (ui/data/textLimits.ts).
#pragma once

#include <cstdint>

namespace korvan {

// One side of a card (a question, an answer, a choice), in UTF-8 bytes: 1 MiB.
inline constexpr std::uint64_t kMaxCardSideBytes = 1024ULL * 1024;
// A note's content, which holds its sides with their settings: four sides' worth.
inline constexpr std::uint64_t kMaxNoteContentBytes = 4 * kMaxCardSideBytes;
// A CSV or TSV file taken for import: 64 MiB. 100,000 cards of about 70 and 190 characters a
// side take 32 MiB in the export's layout; the export refuses a file the import would refuse.
inline constexpr std::uint64_t kMaxImportFileBytes = 64ULL * 1024 * 1024;

}  // namespace korvan
