/*
 * Creates an image-occlusion note from its masks. The variants are checked before the shared
 * creation routine is called, so a broken mask list is refused without a write. That routine gets
 * the note's INSERT, its error texts and a callback that adds the image row on the same
 * connection.
 */
#include "card_persistence/image_occlusion/create.h"

namespace korvan::card_persistence {

Result<std::vector<ImageOcclusionCardRecord>> create_image_occlusion_note(std::string database_path, std::string note_id,
                                         std::string deck_id, std::string content_json,
                                         NoteMediaInput asset,
                                         std::vector<ImageOcclusionVariantInput> variants,
                                         std::string created_at) {
  if (auto valid = image_occlusion::shared::validate_variants(variants); !valid) {
    return valid.error();
  }
  // ?4 fills both time columns, so a new note starts with updated_at equal to created_at.
  static constexpr CreateTexts texts{
      "INSERT INTO card_notes (id, deck_id, type, content_json, created_at, updated_at) "
      "VALUES (?1, ?2, 'image-occlusion', ?3, ?4, ?4)",
      "Bildverdeckung konnte nicht gespeichert werden", kCommitFailed};
  return create_multi_card_note(texts, database_path, note_id, deck_id, content_json, variants,
                                created_at, [&](database::Connection& connection) {
                                  return image_occlusion::shared::insert_media(connection,
                                                                               note_id, asset);
                                });
}

}  // namespace korvan::card_persistence
