/*
 * Exports a collection, or a single deck when deck_id is set, into a backup archive. The short
 * lists are loaded first, while the text of data.json is measured and later produced again for the
 * writer, so the connection, the transaction and the lists have to be there for both passes. The
 * manifest's counts come from the text's rows and from media_count, and the result reports the
 * same numbers. A step that fails ends the export with its Error.
 */
#include "backup/export.h"

#include <exception>
#include <optional>
#include <set>

#include "backup/archive.h"
#include "backup/manifest.h"
#include "backup/read.h"
#include "database/connection.h"
#include "json/writer.h"

namespace korvan::backup {
namespace {

// A path the writer would refuse counts by its text; the export fails on it anyway.
std::string entry_or_text(std::string_view value, std::string_view prefix) {
  auto name = archive_name_for(value, prefix);
  // The colon keeps a refused path apart from accepted names, which go on with a slash: "../x"
  // counts as "media:../x".
  return name ? std::move(name).value() : std::string(prefix) + ":" + std::string(value);
}

BackupManifest fill_manifest(const QueriedDataText& text, bool one_deck, std::string exported_at,
                             std::uint64_t media) {
  BackupManifest manifest;
  manifest.exported_at = std::move(exported_at);
  manifest.scope = one_deck ? kScopeDeck : kScopeAll;
  // Rows are numbered as the lists stand in data.json: subject areas, decks, notes, cards,
  // reviews; the images are counted separately.
  manifest.counts = {text.rows(0), text.rows(1), text.rows(2), text.rows(3), text.rows(4), media};
  return manifest;
}

}  // namespace

std::string BackupExportResult::to_json() const {
  return json::ObjectWriter()
      .text("targetPath", target_path)
      .integer("deckCount", static_cast<std::int64_t>(deck_count))
      .integer("noteCount", static_cast<std::int64_t>(note_count))
      .integer("cardCount", static_cast<std::int64_t>(card_count))
      .integer("reviewCount", static_cast<std::int64_t>(review_count))
      .integer("mediaCount", static_cast<std::int64_t>(media_count))
      .finish();
}

std::uint64_t media_count(const BackupData& data) {
  // A set, so that records naming the same entry count once, even where one path is stored with
  // backslashes and the other with slashes.
  std::set<std::string> entries;
  for (const auto& media : data.card_media) {
    entries.insert(entry_or_text(media.relative_path, kMediaPrefix));
  }
  for (const auto& media : data.note_media) {
    entries.insert(entry_or_text(media.relative_path, kMediaPrefix));
  }
  for (const auto& deck : data.decks) {
    if (deck.cover_path) entries.insert(entry_or_text(*deck.cover_path, kCoverPrefix));
  }
  return entries.size();
}

Result<BackupExportResult> export_backup(const std::string& database_path,
                                         const std::string& card_media_path,
                                         const std::string& deck_cover_path,
                                         const std::string& target_path,
                                         const std::optional<std::string>& deck_id,
                                         const std::string& exported_at) {
  auto connection = database::connect_database(database_path);
  if (!connection) return connection.error();

  // One transaction from the first query until data.json is written: the text is produced
  // twice (measured, then written) and both passes must see the same rows. It ends before the
  // images are written.
  auto begun = database::Transaction::begin(connection.value());
  if (!begun) {
    return Error{"Backup-Transaktion konnte nicht gestartet werden: " + begun.error().text};
  }
  // Optional, so that it can be ended before this function returns; declared after the connection,
  // it is also destroyed before it.
  std::optional<database::Transaction> transaction(std::move(begun).value());
  auto lists = load_short_lists(connection.value(), deck_id);
  if (!lists) return lists.error();  // the transaction rolls back as it ends
  QueriedDataText text(connection.value(), deck_id, lists.value());
  if (auto measured = text.measure(); !measured) return measured.error();

  const std::uint64_t media = media_count(lists.value());
  const BackupManifest manifest = fill_manifest(text, deck_id.has_value(), exported_at, media);
  Result<void> committed;
  // Captures locals by reference, so it may run only while this function does. The commit's
  // outcome is stored, as it is looked at only after the writer returns.
  text.at_end = [&] {
    committed = transaction->commit();
    transaction.reset();
  };
  // Exceptions from the writing become an Error; one thrown by the steps above reaches the caller.
  try {
    if (auto written = write_backup_archive(target_path, card_media_path, deck_cover_path, manifest,
                                            lists.value(), text);
        !written) {
      // If at_end has not run by now, the transaction is still open and rolls back on return.
      return written.error();
    }
  } catch (const std::exception& error) {
    return Error{std::string("Backup-Task ist fehlgeschlagen: ") + error.what()};
  }
  if (!committed) {
    return Error{"Backup-Snapshot konnte nicht abgeschlossen werden: " + committed.error().text};
  }
  return BackupExportResult{target_path,  text.rows(1), text.rows(2),
                            text.rows(3), text.rows(4), media};
}

Result<BackupExportResult> export_korvan_learn_backup(
    std::string database_path, std::string card_media_path, std::string deck_cover_path,
    std::string target_path, std::optional<std::string> deck_id, std::string exported_at) {
  return export_backup(database_path, card_media_path, deck_cover_path, target_path, deck_id,
                       exported_at);
}

}  // namespace korvan::backup
