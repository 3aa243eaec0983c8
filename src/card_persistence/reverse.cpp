/*
 * Creates and updates notes of the reverse type by handing the caller's data to the shared
 * multi-card routines together with one constant description, kReverse. That description carries
 * the type's check of its variants, its error sentences and the switches for its behaviour, so
 * what sets this type apart is kept here and no SQL is. The two entry functions only convert the
 * variants and the optional media into the form those routines take.
 */
#include "card_persistence/reverse.h"

#include "card_persistence/multi_card_note.h"
#include "card_persistence/unicode_trim.h"

namespace korvan::card_persistence {
namespace {

constexpr std::string_view kAToB = "reverse:a-to-b";
constexpr std::string_view kBToA = "reverse:b-to-a";

Result<void> validate_variants(std::span<const CardVariant> variants) {
  // Goes first because the next lines index variants 0 and 1.
  if (variants.size() != 2) return Error{"Beidseitig benoetigt genau zwei Lernkarten."};
  const auto& first = variants[0].template_key;
  const auto& second = variants[1].template_key;
  // Either order passes, but the same key twice does not: with "reverse:a-to-b" in both places
  // each half of the test fails on its second comparison.
  if (!((first == kAToB && second == kBToA) || (first == kBToA && second == kAToB))) {
    return Error{"Ungueltige Beidseitig-Varianten."};
  }
  for (const auto& variant : variants) {
    // A side holding only white space counts as empty.
    if (is_blank(variant.front) || is_blank(variant.back)) {
      return Error{"Beide Seiten muessen Inhalt enthalten."};
    }
  }
  return {};
}

// Designated initialisers must stay in the order in which MultiCardNoteType declares its members.
constexpr MultiCardNoteType kReverse{
    .type = "reverse",
    .validate = validate_variants,
    .commit_failed = "Transaktion konnte nicht bestaetigt werden",
    .save_failed = "Beidseitig konnte nicht gespeichert werden",
    .load_failed = "Beidseitig konnte nicht gelesen werden",
    .wrong_type = "Der Lerninhalt ist nicht vom Typ Beidseitig.",
    .no_note_id = "Beidseitig-Lerninhalt besitzt keine Note.",
    .cards_load_failed = {},  // a failed read of the cards is a failed update
    .update_failed = "Beidseitig konnte nicht aktualisiert werden",
    .only_missing_note_id_refused = true,
    .note_row_before_cards = true,
    .new_cards_keep_edited_creation = true,
    .remove_one_per_key = true,
};

}  // namespace

Result<std::vector<ReverseCardRecord>> create_reverse_note(
    std::string database_path, std::string note_id, std::string deck_id, std::string content_json,
    std::vector<ReverseVariantInput> variants, std::string created_at,
    std::optional<std::vector<CardMediaInput>> card_media) {
  // No media and an empty media list look the same from here on. The span points into the by-value
  // parameter, which lives until this call returns.
  return create_multi_card_note(kReverse,
                                {database_path, note_id, deck_id, content_json, created_at,
                                 card_media ? std::span<const CardMediaInput>(*card_media)
                                            : std::span<const CardMediaInput>()},
                                as_card_variants(std::move(variants)));
}

Result<void> update_reverse_note(std::string database_path, std::string card_id,
                                 std::string content_json,
                                 std::vector<ReverseVariantInput> variants, std::string updated_at,
                                 std::optional<std::vector<CardMediaInput>> card_media) {
  return update_multi_card_note(kReverse,
                                {database_path, card_id, content_json, updated_at,
                                 card_media ? std::span<const CardMediaInput>(*card_media)
                                            : std::span<const CardMediaInput>()},
                                as_card_variants(std::move(variants)));
}

}  // namespace korvan::card_persistence
