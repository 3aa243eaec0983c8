#include "card_persistence/cloze.h"

#include <unordered_set>

namespace korvan::card_persistence {
namespace {

constexpr std::string_view kLoadFailed = "Lückentext konnte nicht geladen werden";
constexpr std::string_view kUpdateFailed = "Lückentext konnte nicht aktualisiert werden";

}  // namespace

namespace cloze {

Result<void> validate_variants(const std::vector<ClozeVariantInput>& variants) {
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

}  // namespace cloze

Result<std::vector<ClozeCardRecord>> create_cloze_note(std::string database_path, std::string note_id,
                               std::string deck_id, std::string content_json,
                               std::vector<ClozeVariantInput> variants, std::string created_at) {
  if (auto valid = cloze::validate_variants(variants); !valid) return valid.error();
  static constexpr CreateTexts texts{
      "INSERT INTO card_notes (id, deck_id, type, content_json, created_at, updated_at) "
      "VALUES (?1, ?2, 'cloze', ?3, ?4, ?4)",
      "Lückentext konnte nicht gespeichert werden", kCommitFailed};
  return create_multi_card_note(texts, database_path, note_id, deck_id, content_json, variants,
                                created_at, [](database::Connection&) {
                                  return Result<void>();
                                });
}

Result<void> update_cloze_note(std::string database_path, std::string card_id,
                               std::string content_json,
                               std::vector<ClozeVariantInput> variants, std::string updated_at) {
  if (auto valid = cloze::validate_variants(variants); !valid) return valid.error();

  auto session = open_session(database_path);
  if (!session) return session.error();
  auto& [connection, transaction] = session.value();

  auto read = read_edited_card(connection, card_id, EditedCardColumns::without_created_at);
  if (!read) return read_failed(kLoadFailed, read.error());
  if (!read.value()) return Error{std::string(kCardNotFound)};
  const EditedCard& card = *read.value();
  if (card.note_type != "cloze") return Error{"Ausgewählte Karte ist kein Lückentext."};
  if (!card.note_id || is_blank(*card.note_id)) {
    return Error{"Lückentext besitzt keine gültige Note-ID."};
  }
  const std::string& note_id = *card.note_id;

  auto current = read_current_cards(connection, note_id);
  if (!current) {
    return read_failed("Bestehende Cloze-Karten konnten nicht geladen werden", current.error());
  }
  const auto& rows = current.value();

  auto written = connection.execute(
      "UPDATE card_notes SET content_json = ?1, updated_at = ?2 WHERE id = ?3 AND type = 'cloze'",
      {content_json, updated_at, note_id});
  if (written) {
    // A new cloze number's card is created now.
    written = replace_variant_cards(connection, std::span<const ClozeVariantInput>(variants),
                                    std::span<const CurrentCard>(rows), card.deck_id, note_id,
                                    updated_at);
  }
  if (!written) return failed(kUpdateFailed, written.error());
  if (auto commit = transaction.commit(); !commit) return failed(kCommitFailed, commit.error());
  return {};
}

}  // namespace korvan::card_persistence
