// The bounds of a backup archive. The reader refuses an archive beyond any of them, so the
// writer checks the same numbers before it completes one: a backup that could never be
// restored is a failed backup, not a successful one. Both sides use these constants only.
#pragma once

#include <cstdint>

namespace korvan::backup {

// Entries in the central directory, the two JSON entries included.
inline constexpr std::uint64_t kMaxArchiveEntries = 100'000;
// Sum of the uncompressed sizes of all entries: 8 GiB.
inline constexpr std::uint64_t kMaxArchiveBytes = 8ULL * 1024 * 1024 * 1024;
// Uncompressed size of manifest.json: 1 MiB.
inline constexpr std::uint64_t kMaxManifestBytes = 1024ULL * 1024;
// Uncompressed size of data.json: 3 GiB. Written compact (data_text.h), a review takes about
// 500 bytes and a card with its note about 1 kB, so a collection of 100,000 cards and
// 5,000,000 reviews (about 2.6 GB) fits, below the 4 GiB that no entry may reach.
inline constexpr std::uint64_t kMaxDataBytes = 3ULL * 1024 * 1024 * 1024;
// Uncompressed size of any one entry: archives are written without the large-file (ZIP64)
// sizes, so no entry may reach 4 GiB.
inline constexpr std::uint64_t kMaxEntryBytes = 0xFFFF'FFFFULL;

}  // namespace korvan::backup
