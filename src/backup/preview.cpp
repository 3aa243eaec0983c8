/*
 * Answers what an archive holds by running the full validation and copying a summary out of its
 * result. The command gets the backup from checked_validation, which turns exceptions into an
 * error value, and hands it to preview_of; to_json renders the summary.
 */
#include "backup/preview.h"

#include <exception>

#include "json/writer.h"

namespace korvan::backup {

std::string BackupPreview::to_json() const {
  return json::ObjectWriter()
      .integer("version", version)
      .text("appVersion", app_version)
      .text("exportedAt", exported_at)
      .text("scope", scope)
      .boolean("includesLearningProgress", includes_learning_progress)
      .integer("deckCount", static_cast<std::int64_t>(deck_count))
      .integer("noteCount", static_cast<std::int64_t>(note_count))
      .integer("cardCount", static_cast<std::int64_t>(card_count))
      .integer("reviewCount", static_cast<std::int64_t>(review_count))
      .integer("mediaCount", static_cast<std::int64_t>(media_count))
      .optional_text("deckName", deck_name)
      .finish();
}

BackupPreview preview_of(const ValidatedBackup& backup) {
  const auto& manifest = backup.manifest;
  const auto& data = backup.data;
  // The values are matched to BackupPreview's fields by position, and the five counts share one
  // type, so a swapped pair would still compile. The image count is the manifest's figure, while
  // the deck count is taken from the loaded list.
  BackupPreview preview{manifest.version,
                        manifest.app_version,
                        manifest.exported_at,
                        manifest.scope,
                        manifest.includes_learning_progress,
                        data.decks.size(),
                        backup.note_count,
                        backup.card_count,
                        backup.review_count,
                        manifest.counts.media_count,
                        std::nullopt};
  // A whole-collection archive gets no name, even if it holds just one deck.
  if (manifest.scope == kScopeDeck && !data.decks.empty()) preview.deck_name = data.decks[0].name;
  return preview;
}

Result<ValidatedBackup> checked_validation(const std::string& source_path) {
  try {
    return read_validated_backup(source_path);
  } catch (const std::exception& error) {
    return Error{std::string("Backup-Pruefung ist fehlgeschlagen: ") + error.what()};
  }
}

Result<BackupPreview> preview_korvan_learn_backup(std::string source_path) {
  auto backup = checked_validation(source_path);
  if (!backup) return backup.error();
  return preview_of(backup.value());
}

}  // namespace korvan::backup
