/*
 * Supplies what is particular to cloze notes, namely the rules for their variants and the German
 * messages, and hands the actual work to the shared multi-card create and update. Both entry
 * points pass the same kCloze table, so a change to it affects creating and editing alike.
 */
#include "card_persistence/cloze.h"

#include "card_persistence/multi_card_note.h"
#include "card_persistence/session.h"
#include "card_persistence/unicode_trim.h"

namespace korvan::card_persistence {
namespace {

Result<void> validate_variants(std::span<const CardVariant> variants) {
  // Static so that the rules are built once at compile time; the blank test captures nothing.
  // Unlike a mask, a cloze card is refused when either side is blank, so a filled front with a
  // back of spaces fails.
  static constexpr KeyedVariantRules kRules{
      .none = "Lückentext benötigt mindestens eine Lernkarte.",
      .key_prefix = "cloze:c",
      .invalid_key = "Ungültiger Cloze-Template-Key: ",
      .blank = [](const CardVariant& v) { return is_blank(v.front) || is_blank(v.back); },
      .blank_text = "Cloze-Frage und -Antwort dürfen nicht leer sein.",
      .duplicate_key = "Doppelter Cloze-Template-Key: ",
  };
  return check_keyed_variants(variants, kRules);
}

// validate is a plain function pointer, which lets the whole description be a compile-time
// constant.
constexpr MultiCardNoteType kCloze{
    .type = "cloze",
    .validate = validate_variants,
    .commit_failed = kCommitFailed,
    .save_failed = "Lückentext konnte nicht gespeichert werden",
    .load_failed = "Lückentext konnte nicht geladen werden",
    .wrong_type = "Ausgewählte Karte ist kein Lückentext.",
    .no_note_id = "Lückentext besitzt keine gültige Note-ID.",
    .cards_load_failed = "Bestehende Cloze-Karten konnten nicht geladen werden",
    .update_failed = "Lückentext konnte nicht aktualisiert werden",
};

}  // namespace

Result<std::vector<ClozeCardRecord>> create_cloze_note(
    std::string database_path, std::string note_id, std::string deck_id, std::string content_json,
    std::vector<ClozeVariantInput> variants, std::string created_at,
    std::optional<std::vector<CardMediaInput>> card_media) {
  // Absent media becomes an empty span, the same as an empty list. Otherwise the span points into
  // card_media, a by-value parameter that lives until this call returns.
  return create_multi_card_note(kCloze,
                                {database_path, note_id, deck_id, content_json, created_at,
                                 card_media ? std::span<const CardMediaInput>(*card_media)
                                            : std::span<const CardMediaInput>()},
                                as_card_variants(std::move(variants)));
}

Result<void> update_cloze_note(std::string database_path, std::string card_id,
                               std::string content_json, std::vector<ClozeVariantInput> variants,
                               std::string updated_at,
                               std::optional<std::vector<CardMediaInput>> card_media) {
  // The edit is addressed by a card id, not a note id; wrong_type and no_note_id in kCloze are the
  // messages for a card that does not lead to a cloze note.
  return update_multi_card_note(kCloze,
                                {database_path, card_id, content_json, updated_at,
                                 card_media ? std::span<const CardMediaInput>(*card_media)
                                            : std::span<const CardMediaInput>()},
                                as_card_variants(std::move(variants)));
}

}  // namespace korvan::card_persistence
