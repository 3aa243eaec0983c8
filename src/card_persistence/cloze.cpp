#include "card_persistence/cloze.h"

#include <unordered_set>

#include "card_persistence/multi_card_note.h"
#include "card_persistence/session.h"
#include "card_persistence/unicode_trim.h"

namespace korvan::card_persistence {
namespace {

Result<void> validate_variants(std::span<const CardVariant> variants) {
  if (variants.empty()) return Error{"Lückentext benötigt mindestens eine Lernkarte."};
  std::unordered_set<std::string_view> seen;
  for (const auto& variant : variants) {
    if (!variant.template_key.starts_with("cloze:c")) {
      return Error{"Ungültiger Cloze-Template-Key: " + variant.template_key};
    }
    if (is_blank(variant.front) || is_blank(variant.back)) {
      return Error{"Cloze-Frage und -Antwort dürfen nicht leer sein."};
    }
    if (!seen.insert(variant.template_key).second) {
      return Error{"Doppelter Cloze-Template-Key: " + variant.template_key};
    }
  }
  return {};
}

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

Result<std::vector<ClozeCardRecord>> create_cloze_note(std::string database_path,
                                                       std::string note_id, std::string deck_id,
                                                       std::string content_json,
                                                       std::vector<ClozeVariantInput> variants,
                                                       std::string created_at) {
  return create_multi_card_note(kCloze,
                                {database_path, note_id, deck_id, content_json, created_at},
                                as_card_variants(std::move(variants)));
}

Result<void> update_cloze_note(std::string database_path, std::string card_id,
                               std::string content_json,
                               std::vector<ClozeVariantInput> variants, std::string updated_at) {
  return update_multi_card_note(kCloze, {database_path, card_id, content_json, updated_at},
                                as_card_variants(std::move(variants)));
}

}  // namespace korvan::card_persistence
