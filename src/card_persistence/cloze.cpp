#include "card_persistence/cloze.h"

#include <unordered_set>

namespace korvan::card_persistence {
namespace {

constexpr std::string_view kLoadFailed = "Lückentext konnte nicht geladen werden";
constexpr std::string_view kUpdateFailed = "Lückentext konnte nicht aktualisiert werden";

}  // namespace

namespace cloze {

std::optional<std::string> validate_variants(const std::vector<ClozeVariantInput>& variants) {
  if (variants.empty()) return "Lückentext benötigt mindestens eine Lernkarte.";
  std::unordered_set<std::string_view> seen;
  for (const auto& variant : variants) {
    if (!variant.template_key.starts_with("cloze:c")) {
      return "Ungültiger Cloze-Template-Key: " + variant.template_key;
    }
    if (is_blank(variant.front) || is_blank(variant.back)) {
      return "Cloze-Frage und -Antwort dürfen nicht leer sein.";
    }
    if (!seen.insert(variant.template_key).second) {
      return "Doppelter Cloze-Template-Key: " + variant.template_key;
    }
  }
  return std::nullopt;
}

}  // namespace cloze

shell::Reply create_cloze_note(std::string database_path, std::string note_id,
                               std::string deck_id, std::string content_json,
                               std::vector<ClozeVariantInput> variants, std::string created_at) {
  if (auto message = cloze::validate_variants(variants)) return shell::Reply::error(*message);
  static constexpr CreateTexts texts{
      "INSERT INTO card_notes (id, deck_id, type, content_json, created_at, updated_at) "
      "VALUES (?1, ?2, 'cloze', ?3, ?4, ?4)",
      "Lückentext konnte nicht gespeichert werden", kCommitFailed};
  return create_multi_card_note(texts, database_path, note_id, deck_id, content_json, variants,
                                created_at, [](database::Connection&) {
                                  return std::optional<database::Failure>();
                                });
}

shell::Reply update_cloze_note(std::string database_path, std::string card_id,
                               std::string content_json,
                               std::vector<ClozeVariantInput> variants, std::string updated_at) {
  if (auto message = cloze::validate_variants(variants)) return shell::Reply::error(*message);

  auto session = open_session(database_path);
  if (!session) return shell::Reply::error(session.error());
  auto& [connection, transaction] = session.value();

  auto read = read_edited_card(connection, card_id, EditedCardColumns::without_created_at);
  if (!read) {
    const auto& failure = read.failure();
    return shell::Reply::error(read_failed(kLoadFailed, failure));
  }
  if (!read.value()) {
    transaction.rollback();
    return shell::Reply::error(std::string(kCardNotFound));
  }
  const EditedCard& card = *read.value();
  if (card.note_type != "cloze") {
    transaction.rollback();
    return shell::Reply::error("Ausgewählte Karte ist kein Lückentext.");
  }
  if (!card.note_id || is_blank(*card.note_id)) {
    transaction.rollback();
    return shell::Reply::error("Lückentext besitzt keine gültige Note-ID.");
  }
  const std::string& note_id = *card.note_id;

  auto current = read_current_cards(connection, note_id);
  if (!current) {
    const auto& failure = current.failure();
    return shell::Reply::error(
        read_failed("Bestehende Cloze-Karten konnten nicht geladen werden", failure));
  }
  const auto& rows = current.value();

  auto failure = connection.execute(
      "UPDATE card_notes SET content_json = ?1, updated_at = ?2 WHERE id = ?3 AND type = 'cloze'",
      {content_json, updated_at, note_id});
  if (!failure) {
    // A new cloze number's card is created now.
    failure = replace_variant_cards(connection, std::span<const ClozeVariantInput>(variants),
                                    std::span<const CurrentCard>(rows), card.deck_id, note_id,
                                    updated_at);
  }
  if (failure) {
    transaction.rollback();
    return shell::Reply::error(failed(kUpdateFailed, *failure));
  }
  if (auto commit = transaction.commit()) {
    return shell::Reply::error(failed(kCommitFailed, *commit));
  }
  return shell::Reply::value("null");
}

}  // namespace korvan::card_persistence
