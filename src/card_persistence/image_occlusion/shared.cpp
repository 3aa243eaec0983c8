/*
 * Holds the mask rules and the image-row INSERT that creating and updating an image-occlusion note
 * both use. Neither function opens a transaction, so the caller decides what is committed
 * together.
 */
#include "card_persistence/image_occlusion/shared.h"

#include <unordered_set>

namespace korvan::card_persistence::image_occlusion::shared {

Result<void> validate_variants(
    const std::vector<ImageOcclusionVariantInput>& variants) {
  if (variants.empty()) return Error{"Bild verdecken benötigt mindestens eine Maske."};
  // The views point into the variants' own keys, which the loop leaves unchanged, so no key is
  // copied.
  std::unordered_set<std::string_view> seen;
  for (const auto& variant : variants) {
    if (!variant.template_key.starts_with("mask:")) {
      return Error{"Ungültiger Masken-Template-Key: " + variant.template_key};
    }
    // The back is the mask's label; a mask's front may be empty.
    if (is_blank(variant.back)) return Error{"Jede Maske benötigt eine Bezeichnung."};
    // The insert reports false for a key already seen: with mask:1, mask:2, mask:1 the third
    // variant is refused.
    if (!seen.insert(variant.template_key).second) {
      return Error{"Doppelter Masken-Template-Key: " + variant.template_key};
    }
  }
  return {};
}

Result<void> insert_media(database::Connection& connection,
                                              const std::string& note_id,
                                              const NoteMediaInput& media) {
  return connection.execute(
      "INSERT INTO note_media (id, note_id, role, relative_path, mime_type, original_name, "
      "sort_order) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
      {media.id, note_id, media.role, media.relative_path, media.mime_type, media.original_name,
       media.sort_order});
}

}  // namespace korvan::card_persistence::image_occlusion::shared
