/*
 * Turns a transfer token into a checked package, or into the removal of its file. The token is
 * validated before it becomes part of a file name. Reading then passes the text through parsing
 * and the package rules, stopping at the first error.
 */
#include "card_transfer/commands.h"

#include <algorithm>

#include "card_transfer/package_checks.h"
#include "card_transfer/transfer_file.h"

namespace korvan::card_transfer {
namespace {

constexpr std::size_t kMaxTokenBytes = 80;

// Neither '.' nor '/' is in the set, so a token like "../x" fails on its first character and can't
// lead out of the transfer folder.
bool token_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

}  // namespace

// Emptiness needs its own test because all_of is true for an empty range. A token of 80 letters
// passes, one of 81 is refused.
Result<void> validate_token(std::string_view token) {
  // Any byte outside the set, every byte of a non-ASCII character included, fails.
  if (token.empty() || token.size() > kMaxTokenBytes ||
      !std::all_of(token.begin(), token.end(), token_character)) {
    return Error{"Selka-Transfer-Token ist ungültig.", Error::Kind::refused};
  }
  return {};
}

Result<SelkaTransferPackage> read_card_transfer(const std::filesystem::path& temp_folder,
                                                std::string_view token) {
  if (auto valid = validate_token(token); !valid) return valid.error();
  auto text = read_transfer_file(temp_folder, token);
  if (!text) return text.error();
  auto package = read_package(text.value());
  if (!package) {
    return Error{"Selka-Transfer ist ungültiges JSON: " + package.error().text,
                 Error::Kind::refused};
  }
  if (auto checked = check_package(package.value()); !checked) return checked.error();
  return package;
}

// The content is neither read nor parsed, so a file whose package was refused can still be
// discarded.
Result<void> discard_card_transfer(const std::filesystem::path& temp_folder,
                                   std::string_view token) {
  if (auto valid = validate_token(token); !valid) return valid;
  return remove_transfer_file(temp_folder, token);
}

Result<SelkaTransferPackage> read_selka_card_transfer(std::string token) {
  return read_card_transfer(system_temp_folder(), token);
}

Result<void> discard_selka_card_transfer(std::string token) {
  return discard_card_transfer(system_temp_folder(), token);
}

}  // namespace korvan::card_transfer
