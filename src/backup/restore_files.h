// The image side of a restore. The archive's images are staged in a hidden folder beside the
// image folders (work_files.h names it), with full snapshots of both live image folders; the
// restore activates the staged images while its database transaction is open, and brings the
// folders back from the snapshots when the activation or the commit fails.
//
// The live folders are changed so that a restore killed at any moment leaves a collection that
// is whole before or after it: `apply` only adds and replaces files (each replaced atomically,
// by a rename), so the images of the collection before the restore stay until the commit; the
// files a whole-collection restore drops are removed by `finish`, after the commit. This holds
// because the image store names every file it writes anew, so one name never stands for two
// different images.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>

#include "backup/records.h"
#include "backup/zip_input.h"
#include "result.h"

namespace korvan::backup {

struct ScreenedArchive;

struct PreparedRestoreFiles {
  std::filesystem::path root;
  std::filesystem::path staged_media;
  std::filesystem::path staged_covers;
  std::filesystem::path current_media;
  std::filesystem::path current_covers;
  std::filesystem::path target_media;
  std::filesystem::path target_covers;
  bool has_media_snapshot = false;
  bool has_covers_snapshot = false;
  // The staged images by their place below their folder.
  std::set<std::filesystem::path> media_files;
  std::set<std::filesystem::path> cover_files;
  // Test seam: runs in `rollback` once the live folders are gone; a text fails the rollback.
  std::function<std::optional<std::string>()> rollback_fault;

  // Puts the staged images into the live folders: "deck" and "all" alike merge; "all" is
  // completed by `finish` after the commit. Staged files are moved where the staging folder
  // shares the live folders' file system, copied otherwise.
  Result<void> apply(std::string_view scope) const;
  // After the commit of a whole-collection restore: removes every live image the archive does
  // not hold. What it cannot remove stays, unreferenced; it reports nothing.
  void finish(std::string_view scope) const;
  // The live folders back to their snapshots (a folder that had none is removed).
  Result<void> rollback() const;
  // Removes the staging folder; a failure is ignored.
  void cleanup() const;
  // Gives the staging folder, with the snapshots from before the restore, a name of its own
  // that no cleanup removes: for when it holds the only copy of those images.
  Result<std::filesystem::path> keep() const;
};

// Stages the images `data` names from the archive at `archive_path` and snapshots the two live
// folders. The archive is screened again as the reader screens it: it may have changed since
// it was validated. A stop request ends the staging early as a failure; a failure leaves
// nothing staged.
Result<PreparedRestoreFiles> prepare_restore_files(const std::string& archive_path,
                                                   const BackupData& data,
                                                   const std::string& card_media_path,
                                                   const std::string& deck_cover_path,
                                                   std::stop_token stop = {});

// One entry into `target`, never more bytes than the entry declares; a stop request ends it
// between two chunks.
Result<void> extract_entry(ScreenedArchive& archive, const std::string& name,
                           const std::filesystem::path& target, std::stop_token stop = {});
// Merges `source` into `target`, moving each file (copying it where a move cannot be); a
// missing source moves nothing.
Result<void> move_directory(const std::filesystem::path& source,
                            const std::filesystem::path& target);
// Copies a live folder to its snapshot: false when there is no live folder. Where the
// snapshot shares the live folder's file system, each file is a second link to the same file
// instead of a copy: a restore never writes into a live file, it only replaces one by a
// rename (apply) or removes it (finish), so the linked file keeps the content it had.
Result<bool> snapshot_directory(const std::filesystem::path& live,
                                const std::filesystem::path& snapshot);
// Removes a file or a folder with its content; a missing path is no error.
Result<void> remove_path(const std::filesystem::path& path);

}  // namespace korvan::backup
