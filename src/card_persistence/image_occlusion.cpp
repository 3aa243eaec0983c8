/*
 * Creates and updates notes made of masks over an image, using the shared multi-card functions and
 * adding steps for the note_media table. Creating inserts the image row through a callback;
 * updating touches note_media only when a replacement is given. The callbacks receive the
 * connection the shared function works on, so the image rows belong to the same write as the note
 * and its cards.
 */
#include "card_persistence/image_occlusion.h"

#include "card_persistence/multi_card_note.h"
#include "card_persistence/session.h"
#include "card_persistence/unicode_trim.h"

namespace korvan::card_persistence {
namespace {

// Reading and deleting source rows both filter on this role, while inserting stores the role the
// asset brings. An asset must therefore carry exactly this value to be found by a later update.
constexpr std::string_view kSourceRole = "image-occlusion-source";

Result<void> validate_variants(std::span<const CardVariant> variants) {
  // Only the back is tested for blankness, in contrast to cloze cards, where both sides must have
  // text.
  static constexpr KeyedVariantRules kRules{
      .none = "Bild verdecken benötigt mindestens eine Maske.",
      .key_prefix = "mask:",
      .invalid_key = "Ungültiger Masken-Template-Key: ",
      // The back is the mask's label; a mask's front may be empty.
      .blank = [](const CardVariant& v) { return is_blank(v.back); },
      .blank_text = "Jede Maske benötigt eine Bezeichnung.",
      .duplicate_key = "Doppelter Masken-Template-Key: ",
  };
  return check_keyed_variants(variants, kRules);
}

constexpr MultiCardNoteType kImageOcclusion{
    .type = "image-occlusion",
    .validate = validate_variants,
    .commit_failed = kCommitFailed,
    .save_failed = "Bildverdeckung konnte nicht gespeichert werden",
    .load_failed = "Bildverdeckung konnte nicht geladen werden",
    .wrong_type = "Ausgewählte Karte ist keine Bildverdeckung.",
    .no_note_id = "Bildverdeckung besitzt keine gültige Note-ID.",
    .cards_load_failed = "Bestehende Masken-Karten konnten nicht geladen werden",
    .update_failed = "Bildverdeckung konnte nicht aktualisiert werden",
};

// INSERT of `media` as a row of the note.
Result<void> insert_media(database::Connection& connection, const std::string& note_id,
                          const NoteMediaInput& media) {
  return connection.execute(
      "INSERT INTO note_media (id, note_id, role, relative_path, mime_type, original_name, "
      "sort_order) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
      {media.id, note_id, media.role, media.relative_path, media.mime_type, media.original_name,
       media.sort_order});
}

// The current source image's path: the first row by sort order.
Result<std::optional<std::string>> read_source_path(database::Connection& connection,
                                                    const std::string& note_id) {
  // Of source rows with sort orders 2 and 0, the path of the one with 0 is answered.
  auto statement = connection.prepare(
      "SELECT relative_path FROM note_media WHERE note_id = ?1 AND role = ?2 "
      "ORDER BY sort_order LIMIT 1");
  if (!statement) return statement.error();
  auto& query = statement.value();
  if (auto bound = query.bind({note_id, kSourceRole}); !bound) return bound.error();
  auto row = query.step();
  if (!row) return row.error();
  // A note without a source row is no error; the caller then gets an empty optional.
  if (!row.value()) return std::optional<std::string>();
  auto path = query.text(0);
  if (!path) return path.error();
  return std::optional<std::string>(std::move(path).value());
}

}  // namespace

Result<std::vector<ImageOcclusionCardRecord>> create_image_occlusion_note(
    std::string database_path, std::string note_id, std::string deck_id, std::string content_json,
    NoteMediaInput asset, std::vector<ImageOcclusionVariantInput> variants,
    std::string created_at) {
  return create_multi_card_note(kImageOcclusion,
                                {database_path, note_id, deck_id, content_json, created_at},
                                as_card_variants(std::move(variants)),
                                [&](database::Connection& connection, const std::string& id) {
                                  // asset is captured by reference, which is sound because it is a
                                  // parameter of the function that waits for this call.
                                  return insert_media(connection, id, asset);
                                });
}

Result<std::optional<std::string>> update_image_occlusion_note(
    std::string database_path, std::string card_id, std::string content_json,
    std::optional<NoteMediaInput> replacement_asset,
    std::vector<ImageOcclusionVariantInput> variants, std::string updated_at) {
  std::optional<std::string> replaced_path;
  // Left empty when there is no replacement, so the update then changes no image row and the
  // answer is null.
  UpdateSteps steps;
  if (replacement_asset) {
    // The path is read before anything is written; its error is answered as SQLite gave it.
    steps.before_writing = [&](database::Connection& connection, const std::string& note_id) {
      auto path = read_source_path(connection, note_id);
      // The Result<void> is spelled out in both returns because a lambda without a declared return
      // type needs them to agree.
      if (!path) return Result<void>(path.error());
      // Stored outside the lambda, since a step can only report success or failure; the path has
      // to reach the return at the end.
      replaced_path = std::move(path).value();
      return Result<void>();
    };
    // Every source row goes, so the note is left with exactly the replacement.
    steps.after_note_row = [&](database::Connection& connection, const std::string& note_id) {
      // The delete must come before the insert: the replacement normally has the same role, so the
      // other way round it would be removed too. With two old source rows both go, though only the
      // first one's path is answered.
      auto removed = connection.execute("DELETE FROM note_media WHERE note_id = ?1 AND role = ?2",
                                        {note_id, kSourceRole});
      if (!removed) return removed;
      return insert_media(connection, note_id, *replacement_asset);
    };
  }
  auto updated =
      update_multi_card_note(kImageOcclusion, {database_path, card_id, content_json, updated_at},
                             as_card_variants(std::move(variants)), steps);
  // On failure the error is answered instead of the path, so a caller never learns of a replaced
  // image whose replacement did not succeed.
  if (!updated) return updated.error();
  return replaced_path;
}

}  // namespace korvan::card_persistence
