#include "card_persistence/image_occlusion/update.h"

#include "json/writer.h"

namespace korvan::card_persistence {
namespace {

using image_occlusion::shared::kSourceRole;

// The current source image's path: the first row by sort order.
database::Result<std::optional<std::string>> read_source_path(database::Connection& connection,
                                                              const std::string& note_id) {
  auto statement = connection.prepare(
      "SELECT relative_path FROM note_media WHERE note_id = ?1 AND role = ?2 "
      "ORDER BY sort_order LIMIT 1");
  if (!statement) return statement.failure();
  auto& query = statement.value();
  if (auto failure = query.bind({note_id, kSourceRole})) return *failure;
  auto row = query.step();
  if (!row) return row.failure();
  if (!row.value()) return std::optional<std::string>();
  auto path = query.text(0);
  if (!path) return path.failure();
  return std::optional<std::string>(std::move(path).value());
}

}  // namespace

shell::Reply update_image_occlusion_note(std::string database_path, std::string card_id,
                                         std::string content_json,
                                         std::optional<NoteMediaInput> replacement_asset,
                                         std::vector<ImageOcclusionVariantInput> variants,
                                         std::string updated_at) {
  if (auto message = image_occlusion::shared::validate_variants(variants)) {
    return shell::Reply::error(*message);
  }

  auto session = open_session(database_path);
  if (!session) return shell::Reply::error(session.error());
  auto& [connection, transaction] = session.value();

  auto read = read_edited_card(connection, card_id, EditedCardColumns::without_created_at);
  if (!read) {
    const auto& failure = read.failure();
    return shell::Reply::error(read_failed("Bildverdeckung konnte nicht geladen werden", failure));
  }
  if (!read.value()) {
    transaction.rollback();
    return shell::Reply::error(std::string(kCardNotFound));
  }
  const EditedCard& card = *read.value();
  if (card.note_type != "image-occlusion") {
    transaction.rollback();
    return shell::Reply::error("Ausgewählte Karte ist keine Bildverdeckung.");
  }
  if (!card.note_id || is_blank(*card.note_id)) {
    return shell::Reply::error("Bildverdeckung besitzt keine gültige Note-ID.");
  }
  const std::string& note_id = *card.note_id;

  auto current = read_current_cards(connection, note_id);
  if (!current) {
    const auto& failure = current.failure();
    return shell::Reply::error(
        read_failed("Bestehende Masken-Karten konnten nicht geladen werden", failure));
  }
  const auto& rows = current.value();

  std::optional<std::string> replaced_path;
  if (replacement_asset) {
    auto path = read_source_path(connection, note_id);
    if (!path) return shell::Reply::error(database_error_text(path.failure()));
    replaced_path = std::move(path).value();
  }

  auto failure = connection.execute(
      "UPDATE card_notes SET content_json = ?1, updated_at = ?2 "
      "WHERE id = ?3 AND type = 'image-occlusion'",
      {content_json, updated_at, note_id});
  if (!failure && replacement_asset) {
    // Every source row goes, so the note is left with exactly the replacement.
    failure = connection.execute("DELETE FROM note_media WHERE note_id = ?1 AND role = ?2",
                                 {note_id, kSourceRole});
    if (!failure) {
      failure = image_occlusion::shared::insert_media(connection, note_id, *replacement_asset);
    }
  }
  if (!failure) {
    // A new mask's card is created now.
    failure = replace_variant_cards(
        connection, std::span<const ImageOcclusionVariantInput>(variants),
        std::span<const CurrentCard>(rows), card.deck_id, note_id, updated_at);
  }
  if (failure) {
    transaction.rollback();
    return shell::Reply::error(
        failed("Bildverdeckung konnte nicht aktualisiert werden", *failure));
  }
  if (auto commit = transaction.commit()) {
    return shell::Reply::error(failed(kCommitFailed, *commit));
  }
  return shell::Reply::value(replaced_path ? json::quote(*replaced_path) : "null");
}

}  // namespace korvan::card_persistence
