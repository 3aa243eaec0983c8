/*
 * Rewrites an image-occlusion note, starting from the id of one of its cards. The masks are
 * checked before the session opens; then the card leads to its note, and the note to its present
 * cards. The writes follow in one chain: note content, image row if a replacement came, then the
 * cards. A failed write skips the later ones, and the commit is reached only when the chain
 * succeeded.
 */
#include "card_persistence/image_occlusion/update.h"

namespace korvan::card_persistence {
namespace {

using image_occlusion::shared::kSourceRole;

// The current source image's path: the first row by sort order.
Result<std::optional<std::string>> read_source_path(database::Connection& connection,
                                                              const std::string& note_id) {
  auto statement = connection.prepare(
      "SELECT relative_path FROM note_media WHERE note_id = ?1 AND role = ?2 "
      "ORDER BY sort_order LIMIT 1");
  if (!statement) return statement.error();
  auto& query = statement.value();
  if (auto bound = query.bind({note_id, kSourceRole}); !bound) return bound.error();
  auto row = query.step();
  if (!row) return row.error();
  // A note without a source row is no error: the answer is a success holding an empty optional,
  // distinct from a failed read.
  if (!row.value()) return std::optional<std::string>();
  auto path = query.text(0);
  if (!path) return path.error();
  return std::optional<std::string>(std::move(path).value());
}

}  // namespace

Result<std::optional<std::string>> update_image_occlusion_note(std::string database_path, std::string card_id,
                                         std::string content_json,
                                         std::optional<NoteMediaInput> replacement_asset,
                                         std::vector<ImageOcclusionVariantInput> variants,
                                         std::string updated_at) {
  if (auto valid = image_occlusion::shared::validate_variants(variants); !valid) {
    return valid.error();
  }

  // The session must outlive the work below, as connection and transaction are references into it.
  auto session = open_session(database_path);
  if (!session) return session.error();
  auto& [connection, transaction] = session.value();

  auto read = read_edited_card(connection, card_id, EditedCardColumns::without_created_at);
  if (!read) return read_failed("Bildverdeckung konnte nicht geladen werden", read.error());
  if (!read.value()) return Error{std::string(kCardNotFound)};
  const EditedCard& card = *read.value();
  if (card.note_type != "image-occlusion") {
    return Error{"Ausgewählte Karte ist keine Bildverdeckung."};
  }
  // Both a missing and a blank id are refused here, which makes the dereference below valid and
  // keeps the queries from running with an empty note id.
  if (!card.note_id || is_blank(*card.note_id)) {
    return Error{"Bildverdeckung besitzt keine gültige Note-ID."};
  }
  const std::string& note_id = *card.note_id;

  auto current = read_current_cards(connection, note_id);
  if (!current) {
    return read_failed("Bestehende Masken-Karten konnten nicht geladen werden", current.error());
  }
  const auto& rows = current.value();

  // Read before the DELETE below, after which the old path could no longer be found in the table.
  // Stays empty when the image is kept.
  std::optional<std::string> replaced_path;
  if (replacement_asset) {
    auto path = read_source_path(connection, note_id);
    if (!path) return path.error();
    replaced_path = std::move(path).value();
  }

  auto written = connection.execute(
      "UPDATE card_notes SET content_json = ?1, updated_at = ?2 "
      "WHERE id = ?3 AND type = 'image-occlusion'",
      {content_json, updated_at, note_id});
  if (written && replacement_asset) {
    // Every source row goes, so the note is left with exactly the replacement.
    written = connection.execute("DELETE FROM note_media WHERE note_id = ?1 AND role = ?2",
                                 {note_id, kSourceRole});
    if (written) {
      written = image_occlusion::shared::insert_media(connection, note_id, *replacement_asset);
    }
  }
  if (written) {
    // A new mask's card is created now.
    written = replace_variant_cards(
        connection, std::span<const ImageOcclusionVariantInput>(variants),
        std::span<const CurrentCard>(rows), card.deck_id, note_id, updated_at);
  }
  // The first failure in the chain lands here, before the commit, whichever write it came from.
  if (!written) return failed("Bildverdeckung konnte nicht aktualisiert werden", written.error());
  if (auto commit = transaction.commit(); !commit) return failed(kCommitFailed, commit.error());
  // Empty when no replacement was sent or the note had no source row before.
  return replaced_path;
}

}  // namespace korvan::card_persistence
