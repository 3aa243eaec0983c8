/*
 * Decides whether a parsed package may be used, without changing it. Cheap checks on the package
 * as a whole come first, then each card is visited for its content rules and afterwards for the
 * size of its texts. The first broken rule ends the check with a refusal. Blankness is judged by
 * the same Unicode trimming that card sides get when stored.
 */
#include "card_transfer/package_checks.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "card_persistence/unicode_trim.h"
#include "text_limits.h"

namespace korvan::card_transfer {
namespace {

using card_persistence::is_blank;
using card_persistence::trim_white_space;

constexpr std::string_view kSender = "KORVAN Selka";
constexpr std::size_t kMaxCards = 200;
constexpr std::size_t kMinChoices = 2;
constexpr std::size_t kMaxChoices = 8;

Error refused(std::string text) { return {std::move(text), Error::Kind::refused}; }

const std::string kBlankField = "Selka-Transfer enthält ein leeres Pflichtfeld.";
const std::string kIncompleteChoices = "Multiple-Choice-Transfer ist unvollständig.";

// Every text of a card stays within the bound of one card side.
template <typename... Texts>
bool texts_fit(const Texts&... texts) {
  // Each text is measured alone and in bytes, so the sum may exceed the bound, and an "ä" in UTF-8
  // counts as two.
  return ((texts.size() <= kMaxCardSideBytes) && ...);
}

// These overloads win over the template for whole cards, while plain strings still reach the
// template. A card type lacking one would fall into the template and fail to compile, having no
// size().
bool texts_fit(const MultipleChoiceCard& card) {
  return texts_fit(card.question, card.explanation) &&
         std::all_of(card.choices.begin(), card.choices.end(),
                     [](const std::string& choice) { return texts_fit(choice); });
}
bool texts_fit(const BasicCard& card) { return texts_fit(card.front, card.back); }
bool texts_fit(const ClozeCard& card) { return texts_fit(card.text, card.extra); }
bool texts_fit(const TermDefinitionCard& card) { return texts_fit(card.term, card.definition); }

bool ends_in_md(std::string_view path) {
  // Without this guard the subtraction below would wrap around for a shorter path and substr would
  // throw.
  if (path.size() < 3) return false;
  std::string tail(path.substr(path.size() - 3));
  // Only ASCII letters are lowered, independent of the locale: "Notiz.MD" passes.
  std::transform(tail.begin(), tail.end(), tail.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return tail == ".md";
}

bool source_is_valid(const SelkaTransferSource& source) {
  // White space around the sender's name is tolerated, but its case must match. The path is not
  // trimmed for the suffix test, so "a.md " fails.
  return trim_white_space(source.application) == kSender && !is_blank(source.note_path) &&
         ends_in_md(source.note_path);
}

Result<void> check_card(const BasicCard& card) {
  if (is_blank(card.front) || is_blank(card.back)) return refused(kBlankField);
  return {};
}

Result<void> check_card(const ClozeCard& card) {
  // The extra text is as mandatory as the cloze text itself.
  if (is_blank(card.text) || is_blank(card.extra)) return refused(kBlankField);
  return {};
}

Result<void> check_card(const TermDefinitionCard& card) {
  if (is_blank(card.term) || is_blank(card.definition)) return refused(kBlankField);
  return {};
}

// The number of choices is settled before their content, and the answer index comes last, when the
// list is known to be complete.
Result<void> check_card(const MultipleChoiceCard& card) {
  if (is_blank(card.question) || is_blank(card.explanation)) return refused(kBlankField);
  if (card.choices.size() < kMinChoices || card.choices.size() > kMaxChoices) {
    return refused(kIncompleteChoices);
  }
  if (std::any_of(card.choices.begin(), card.choices.end(),
                  [](const std::string& choice) { return is_blank(choice); })) {
    return refused(kIncompleteChoices);
  }
  // The index counts from zero: with four choices, 3 is the last valid value and 4 is refused.
  if (card.correct_choice_index >= card.choices.size()) {
    return refused("Multiple-Choice-Antwort ist ungültig.");
  }
  return {};
}

}  // namespace

Result<void> check_package(const SelkaTransferPackage& package) {
  if (package.schema_version != 1) {
    return refused("Selka-Transfer-Version wird nicht unterstützt.");
  }
  if (!source_is_valid(package.source)) {
    return refused("Selka-Transfer besitzt eine ungültige Quelle.");
  }
  if (package.cards.empty() || package.cards.size() > kMaxCards) {
    return refused("Selka-Transfer enthält eine ungültige Kartenanzahl.");
  }
  for (std::size_t index = 0; index < package.cards.size(); ++index) {
    const auto& card = package.cards[index];
    // Content rules run before the size rule, so a card breaking both is reported for its content.
    auto checked = std::visit([](const auto& each) { return check_card(each); }, card.value);
    if (!checked) return checked;
    if (!std::visit([](const auto& each) { return texts_fit(each); }, card.value)) {
      // Cards are numbered from one in the message, so index 0 appears as "Karte 1".
      return refused("Selka-Transfer: Karte " + std::to_string(index + 1) +
                     " enthält einen Text über 1 MB.");
    }
  }
  return {};
}

}  // namespace korvan::card_transfer
