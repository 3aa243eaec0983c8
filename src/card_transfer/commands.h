// The two card transfer commands the page calls with a token from a transfer link: reading and
// checking the package, and discarding its file. Both run on the main thread; neither keeps
// state, nor creates, lists or cleans the transfer folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "card_transfer/package.h"
#include "result.h"

namespace korvan::card_transfer {

// 1 to 80 bytes of ASCII letters, digits, '-' and '_'.
Result<void> validate_token(std::string_view token);

// The package a token names, read and checked; the file stays as it is.
Result<SelkaTransferPackage> read_selka_card_transfer(std::string token);
// Deletes the file a token names; a file already gone is no error.
Result<void> discard_selka_card_transfer(std::string token);

// The same over a given temp folder in place of the system's.
Result<SelkaTransferPackage> read_card_transfer(const std::filesystem::path& temp_folder,
                                                std::string_view token);
Result<void> discard_card_transfer(const std::filesystem::path& temp_folder,
                                   std::string_view token);

}  // namespace korvan::card_transfer
