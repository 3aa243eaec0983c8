// The transfer file a token names: `<token>.json` in the folder `korvan-card-transfer` of the
// system temp folder, which every local account can write into. The folder and the file are
// opened without following links and are trusted only when this user owns them and nobody
// else may write them; anything else reads as no transfer at all.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "result.h"

namespace korvan::card_transfer {

inline constexpr std::size_t kMaxTransferBytes = 1'048'576;

// TMPDIR when set, else /tmp.
std::filesystem::path system_temp_folder();

// `token` must already be valid (see commands.h), so the path stays inside the folder.
std::filesystem::path transfer_path(const std::filesystem::path& temp_folder,
                                    std::string_view token);

// The file's whole text, checked to be UTF-8 and at most kMaxTransferBytes long.
Result<std::string> read_transfer_file(const std::filesystem::path& temp_folder,
                                       std::string_view token);

// Removes the file when it is a trusted regular file; a missing folder or file is done already.
Result<void> remove_transfer_file(const std::filesystem::path& temp_folder, std::string_view token);

}  // namespace korvan::card_transfer
