/*
 * Routes a named call from the page to its command body and sends back the body's result or error.
 * A table pairs each name with a runner that reads the JSON arguments, and the bodies behind it
 * check the paths they were given before they hand over to the domain code. Commands that write
 * notes or cards run inside access::while_writable, while moves, restores and the rollback first
 * claim the same collection gate for themselves, so the two groups do not overlap. Sync commands
 * answer before the dispatch returns; async ones answer later from the shared task pool.
 */
#include "dispatcher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "access/collection_gate.h"
#include "access/image_paths.h"
#include "access/path_checks.h"
#include "backup/export.h"
#include "backup/preview.h"
#include "backup/restore.h"
#include "card_persistence/card_import.h"
#include "card_persistence/cloze.h"
#include "card_persistence/image_occlusion.h"
#include "card_persistence/import_file.h"
#include "card_persistence/reverse.h"
#include "card_persistence/single_card.h"
#include "card_transfer/commands.h"
#include "card_transfer/transfer_import.h"
#include "database/collection_check.h"
#include "shell/path_text.h"
#include "shell/task_pool.h"
#include "shell/unique_fd.h"
#include "storage/external_path.h"
#include "storage/migrate.h"
#include "storage/restore.h"
#include "text_limits.h"

namespace korvan {
namespace {

// Worker threads for async commands, for the life of the process.
shell::TaskPool& command_pool() {
  // Built when the first async command is posted; the initialisation of a function-local static is
  // thread-safe.
  static shell::TaskPool pool;
  return pool;
}

// Reads the arguments and runs the body; nothing a body throws gets past here.
shell::Reply run_command(const CommandRunner& run, const std::string& name,
                         const shell::SharedText& args_json) {
  // Copying and parsing the arguments sits inside the try as well, so a failure there also ends in
  // a reply. An Error that a body returns does not come this way: its text goes out unchanged,
  // while a thrown "x" in create_cloze_note reads "command create_cloze_note failed: x".
  try {
    return run(json::Arguments(name, std::string(args_json.view())));
  } catch (const std::exception& error) {
    return shell::Reply::error("command " + name + " failed: " + error.what());
  } catch (...) {
    return shell::Reply::error("command " + name + " failed");
  }
}

// The first of the checks (access/path_checks.h) that failed, as the command's error; nullopt
// when all passed.
template <typename... Checks>
std::optional<Error> first_refusal(const Checks&... checks) {
  // The checks are function arguments, so every one has already run, in no fixed order, before
  // this line. The order of the list decides which error is reported, not which checks run; a
  // check must therefore not rely on an earlier one having passed.
  std::optional<Error> failure;
  // Generic because the checks return Results of different types; it needs just their truth value
  // and error().
  const auto take = [&failure](const auto& check) {
    if (!failure && !check) failure = check.error();
  };
  (take(checks), ...);
  return failure;
}

// A note command whose first parameter is the database path: it runs only on the database file
// of the layout in force, and only while no move or restore has the collection.
template <typename Answer, typename... Rest>
std::function<Answer(std::string, Rest...)> on_layout_database(Answer (*body)(std::string,
                                                                              Rest...)) {
  // The declared std::function return type keeps the body's full signature, from which
  // with_arguments takes the number and types of the keys to read.
  return [body](std::string database_path, Rest... rest) -> Answer {
    if (auto refused = first_refusal(access::layout_database(database_path))) return *refused;
    // The lambda moves the arguments out of this frame by reference, so it is good for a single
    // run, before the wrapper returns.
    return access::while_writable(
        [&] { return body(std::move(database_path), std::move(rest)...); });
  };
}

// Work on the whole collection (a move, a restore): new writes are refused from its start, and
// it begins once the writes already accepted have ended.
template <typename Answer, typename... Parameters>
std::function<Answer(Parameters...)> owning_collection(Answer (*body)(Parameters...)) {
  return [body](Parameters... parameters) -> Answer {
    // The claim needs a name: an unnamed temporary would be released at the end of this statement,
    // before the body starts. The path checks inside the body run under the claim too, whereas
    // on_layout_database checks first and enters the gate afterwards.
    const auto claim = access::collection_gate().claim();
    return body(std::move(parameters)...);
  };
}

// An image row's path is the program's form of a path below the media folder
// (access/image_paths.h): what every later read, export, restore or removal follows.
Result<void> media_row_path(const std::string& path) {
  // Text that cannot serve as a path is turned away first, with its own message; the form of the
  // path is judged after that. Both errors are of kind refused, unlike the missing file reported
  // by media_files_on_disk, which keeps the default kind.
  if (auto plain = shell::unusable_path_text(path)) return Error{*plain, Error::Kind::refused};
  if (access::check_image_path(path, access::kMediaFolder).fault) {
    return Error{"forbidden path: " + path +
                     " (an image path is media/ followed by plain names, with forward slashes)",
                 Error::Kind::refused};
  }
  return {};
}

namespace notes = card_persistence;
using CardMediaList = std::optional<std::vector<notes::CardMediaInput>>;

// The images a note command is to name are in the layout's media folder and on disk for good
// (synced) before the rows that name them can commit: a crash then never leaves a card
// pointing at an image that is not there.
Result<void> media_files_on_disk(const std::string& database_path, const CardMediaList& media) {
  // No list and an empty list both mean there is nothing to sync, so the media folder is not even
  // looked up.
  if (!media || media->empty()) return {};
  auto folder = access::media_folder_of_database(database_path);
  if (!folder) return folder.error();
  for (const auto& image : *media) {
    const auto& path = image.relative_path;
    // Must come before the substr below, which drops the folder name and its slash without looking
    // at them and throws when the path is shorter than that. For media/a.png it drops six
    // characters and leaves a.png.
    if (auto refused = media_row_path(path); !refused) return refused.error();
    const auto file =
        folder.value() / path.substr(std::string_view(access::kMediaFolder).size() + 1);
    // O_NOFOLLOW makes the open fail when the last path component is a symbolic link. The
    // descriptor then serves both fstat and fsync, so the file that was examined is also the one
    // that is synced, even if the name is pointed elsewhere in between.
    const shell::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    // A directory can be opened read-only as well, so a successful open does not yet prove that
    // there is an image file.
    if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
      return Error{"Bilddatei fehlt: " + path};
    }
    // Read-only access is enough here: fsync flushes the file's data whichever descriptor wrote
    // it. A failure ends the command before its body has written a row.
    if (::fsync(fd.get()) != 0) return Error{"Bilddatei konnte nicht gesichert werden: " + path};
  }
  // The files' names in the folder, too.
  const shell::UniqueFd dir(::open(folder.value().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Syncing a file does not cover its directory entry, so a newly added image could still lose its
  // name in a crash. One sync after the loop serves the whole list.
  if (dir.get() >= 0) ::fsync(dir.get());
  return {};
}

// A note command on the layout's database whose last parameter is the images to write with it;
// like every write, it waits for no move or restore and holds one off while it runs.
template <typename Answer, typename... Rest>
std::function<Answer(std::string, Rest...)> on_layout_database_with_media(
    Answer (*body)(std::string, Rest...)) {
  return [body](std::string database_path, Rest... rest) -> Answer {
    if (auto refused = first_refusal(access::layout_database(database_path))) return *refused;
    // The return type is spelled out because the two returns differ, one an Error and one an
    // Answer. The images are synced inside the gate, so no move or restore can exchange the media
    // folder between the sync and the rows that name the files.
    return access::while_writable([&]() -> Answer {
      // Picks the last parameter by position, without copying it. For create_cloze_note, six
      // parameters follow the database path, so index 5 is cardMedia. It has to be read before the
      // body call below moves the pack away.
      const CardMediaList& media = std::get<sizeof...(Rest) - 1>(std::forward_as_tuple(rest...));
      if (auto on_disk = media_files_on_disk(database_path, media); !on_disk) {
        return on_disk.error();
      }
      return body(std::move(database_path), std::move(rest)...);
    });
  };
}

// The image arrives as a single asset and the last parameter is a time, so
// on_layout_database_with_media, which takes its last parameter for the image list, does not fit.
// The path checks and the gate are therefore written out here.
Result<std::vector<notes::ImageOcclusionCardRecord>> create_occlusion_note(
    std::string database_path, std::string note_id, std::string deck_id, std::string content_json,
    notes::NoteMediaInput asset, std::vector<notes::ImageOcclusionVariantInput> variants,
    std::string created_at) {
  if (auto refused = first_refusal(access::layout_database(database_path),
                                   media_row_path(asset.relative_path))) {
    return *refused;
  }
  return access::while_writable([&] {
    return notes::create_image_occlusion_note(
        std::move(database_path), std::move(note_id), std::move(deck_id), std::move(content_json),
        std::move(asset), std::move(variants), std::move(created_at));
  });
}

Result<std::optional<std::string>> update_occlusion_note(
    std::string database_path, std::string card_id, std::string content_json,
    std::optional<notes::NoteMediaInput> replacement_asset,
    std::vector<notes::ImageOcclusionVariantInput> variants, std::string updated_at) {
  // An edit without a replacement image has no path to check; the empty Result<void> counts as a
  // passed check.
  if (auto refused = first_refusal(
          access::layout_database(database_path),
          replacement_asset ? media_row_path(replacement_asset->relative_path) : Result<void>())) {
    return *refused;
  }
  return access::while_writable([&] {
    return notes::update_image_occlusion_note(std::move(database_path), std::move(card_id),
                                              std::move(content_json), std::move(replacement_asset),
                                              std::move(variants), std::move(updated_at));
  });
}

Result<backup::BackupExportResult> export_backup(
    std::string database_path, std::string card_media_path, std::string deck_cover_path,
    std::string target_path, std::optional<std::string> deck_id, std::string exported_at) {
  // The three sources must belong to the layout in force, while the target is a place outside it
  // and only has to be reachable.
  if (auto refused = first_refusal(
          access::layout_database(database_path), access::layout_media_folder(card_media_path),
          access::layout_cover_folder(deck_cover_path), access::reachable_path(target_path))) {
    return *refused;
  }
  return backup::export_korvan_learn_backup(std::move(database_path), std::move(card_media_path),
                                            std::move(deck_cover_path), std::move(target_path),
                                            std::move(deck_id), std::move(exported_at));
}

// The CSV or TSV file the user picked for import, read on the pool: a large file never holds
// up the window.
Result<std::string> read_import_file(std::string path) {
  if (auto refused = first_refusal(access::reachable_path(path))) return *refused;
  return notes::read_import_file(path, kMaxImportFileBytes);
}

Result<backup::BackupPreview> preview_backup(std::string source_path) {
  if (auto refused = first_refusal(access::reachable_path(source_path))) return *refused;
  return backup::preview_korvan_learn_backup(std::move(source_path));
}

// A restore empties and refills the image folders it is given: only the layout's own.
Result<backup::BackupRestoreResult> restore_backup(std::string source_path,
                                                   std::string database_path,
                                                   std::string card_media_path,
                                                   std::string deck_cover_path,
                                                   std::string safety_exported_at) {
  // The backup may lie anywhere reachable, but the three places to be overwritten must be the
  // layout's own. The function takes no claim itself: it relies on owning_collection around it in
  // the command table, as do the moves and the rollback.
  if (auto refused =
          first_refusal(access::reachable_path(source_path), access::layout_database(database_path),
                        access::layout_media_folder(card_media_path),
                        access::layout_cover_folder(deck_cover_path))) {
    return *refused;
  }
  return backup::restore_korvan_learn_backup(std::move(source_path), std::move(database_path),
                                             std::move(card_media_path), std::move(deck_cover_path),
                                             std::move(safety_exported_at));
}

// The move copies the layout in force into a new folder inside one the user picked; the new
// root joins the file scope once it is filled and the settings name it.
Result<void> migrate_storage(std::string source_database, std::string source_media,
                             std::string source_covers, std::string target_root) {
  if (auto refused = first_refusal(
          access::layout_database(source_database), access::layout_media_folder(source_media),
          access::layout_cover_folder(source_covers), access::move_target(target_root))) {
    return *refused;
  }
  // The paths are passed without std::move because target_root is needed again below. The new root
  // is vouched for only after a successful copy, so a failed move leaves the file scope as it was.
  auto moved =
      storage::migrate_storage_files(source_database, source_media, source_covers, target_root);
  if (moved) access::vouch_storage_root(target_root);
  return moved;
}

// The move back copies the chosen location in force into the default folders.
Result<void> restore_storage(std::string source_database, std::string source_media,
                             std::string source_covers, std::string target_database,
                             std::string target_media, std::string target_covers) {
  if (auto refused = first_refusal(
          access::layout_database(source_database), access::layout_media_folder(source_media),
          access::layout_cover_folder(source_covers), access::default_database(target_database),
          access::default_media_folder(target_media),
          access::default_cover_folder(target_covers))) {
    return *refused;
  }
  // Here a check that passes is the bad case: it means that a source is already a default path,
  // and the copy would have the same place as source and target. One such source is enough to
  // refuse, so a custom database with the default media folder is turned down as well.
  if (!access::custom_layout_in_force() || access::default_database(source_database) ||
      access::default_media_folder(source_media) || access::default_cover_folder(source_covers)) {
    return Error{"forbidden path: the sources are the default storage location itself"};
  }
  return storage::restore_storage_files(source_database, source_media, source_covers,
                                        target_database, target_media, target_covers);
}

Result<void> rollback_database(std::string target_database) {
  // Tested against the default location, not the layout in force, because it acts on the place
  // restore_storage copies into.
  if (auto refused = first_refusal(access::default_database(target_database))) return *refused;
  return storage::rollback_default_database(target_database);
}

// Before the page opens the layout's database: what, if anything, is wrong with the file.
Result<database::CollectionReport> check_collection(std::string database_path) {
  // Keeps the check's Result instead of using first_refusal, because the path it holds is the one
  // to examine; the report still carries the path as the page sent it. What is wrong with the file
  // travels inside the report, so the error branch is for a refused path.
  auto database = access::layout_database(database_path);
  if (!database) return database.error();
  return database::CollectionReport{database_path,
                                    database::check_collection_file(database.value())};
}

Result<std::string> external_path(std::string path) {
  if (auto refused = first_refusal(access::plain_path(path))) return *refused;
  return storage::resolve_storage_path_for_external_access(path);
}

}  // namespace

// The table is built once and lives as long as the process, so the returned span stays valid. Keys
// are matched to body parameters by position: a wrong count does not compile, but swapping two
// keys of the same type, such as "front" and "back", compiles and swaps their values.
std::span<const CommandEntry> program_commands() {
  // with_arguments is the outermost layer of each entry, so a call whose arguments do not read is
  // answered before any path check runs or the collection gate is touched.
  static const std::vector<CommandEntry> table = {
      {"create_single_card_note", CommandKind::async,
       with_arguments(on_layout_database_with_media(notes::create_single_card_note), "databasePath",
                      "cardId", "noteId", "deckId", "cardType", "templateKey", "contentJson",
                      "front", "back", "createdAt", "cardMedia")},
      {"update_single_card_note", CommandKind::async,
       with_arguments(on_layout_database_with_media(notes::update_single_card_note), "databasePath",
                      "cardId", "fallbackNoteId", "cardType", "templateKey", "contentJson", "front",
                      "back", "updatedAt", "cardMedia")},
      {"create_cloze_note", CommandKind::async,
       with_arguments(on_layout_database_with_media(notes::create_cloze_note), "databasePath",
                      "noteId", "deckId", "contentJson", "variants", "createdAt", "cardMedia")},
      {"update_cloze_note", CommandKind::async,
       with_arguments(on_layout_database_with_media(notes::update_cloze_note), "databasePath",
                      "cardId", "contentJson", "variants", "updatedAt", "cardMedia")},
      {"create_reverse_note", CommandKind::async,
       with_arguments(on_layout_database_with_media(notes::create_reverse_note), "databasePath",
                      "noteId", "deckId", "contentJson", "variants", "createdAt", "cardMedia")},
      {"update_reverse_note", CommandKind::async,
       with_arguments(on_layout_database_with_media(notes::update_reverse_note), "databasePath",
                      "cardId", "contentJson", "variants", "updatedAt", "cardMedia")},
      {"create_image_occlusion_note", CommandKind::async,
       with_arguments(create_occlusion_note, "databasePath", "noteId", "deckId", "contentJson",
                      "asset", "variants", "createdAt")},
      {"update_image_occlusion_note", CommandKind::async,
       with_arguments(update_occlusion_note, "databasePath", "cardId", "contentJson",
                      "replacementAsset", "variants", "updatedAt")},
      {"import_card_rows", CommandKind::async,
       with_arguments(on_layout_database(notes::import_card_rows), "databasePath", "areas", "decks",
                      "notes", "createdAt")},
      {"read_card_import_file", CommandKind::async, with_arguments(read_import_file, "path")},
      {"export_korvan_learn_backup", CommandKind::async,
       with_arguments(export_backup, "databasePath", "cardMediaPath", "deckCoverPath", "targetPath",
                      "deckId", "exportedAt")},
      {"migrate_storage_files", CommandKind::async,
       with_arguments(owning_collection(migrate_storage), "sourceDatabase", "sourceMedia",
                      "sourceCovers", "targetRoot")},
      {"restore_storage_files", CommandKind::async,
       with_arguments(owning_collection(restore_storage), "sourceDatabase", "sourceMedia",
                      "sourceCovers", "targetDatabase", "targetMedia", "targetCovers")},
      {"rollback_default_database", CommandKind::async,
       with_arguments(owning_collection(rollback_database), "targetDatabase")},
      {"check_collection", CommandKind::async, with_arguments(check_collection, "databasePath")},
      {"resolve_storage_path_for_external_access", CommandKind::sync,
       with_arguments(external_path, "path")},
      {"read_selka_card_transfer", CommandKind::sync,
       with_arguments(card_transfer::read_selka_card_transfer, "token")},
      {"import_selka_card_transfer", CommandKind::async,
       with_arguments(on_layout_database(card_transfer::import_selka_card_transfer), "databasePath",
                      "token", "deckId", "newDeck", "notes", "createdAt")},
      {"discard_selka_card_transfer", CommandKind::sync,
       with_arguments(card_transfer::discard_selka_card_transfer, "token")},
      {"preview_korvan_learn_backup", CommandKind::async,
       with_arguments(preview_backup, "sourcePath")},
      {"restore_korvan_learn_backup", CommandKind::async,
       with_arguments(owning_collection(restore_backup), "sourcePath", "databasePath",
                      "cardMediaPath", "deckCoverPath", "safetyExportedAt")},
  };
  return table;
}

bool dispatch_command(const shell::Call& call, shell::Responder responder) {
  return dispatch_command_with(program_commands(), call, std::move(responder));
}

bool dispatch_command_with(std::span<const CommandEntry> table, const shell::Call& call,
                           shell::Responder responder) {
  // The name must match exactly, including case. The first match wins, so a second entry of the
  // same name would never run.
  const auto entry = std::find_if(table.begin(), table.end(), [&](const CommandEntry& entry) {
    return entry.name == call.name;
  });
  // The responder is left unanswered here; false tells the caller that the reply is still owed.
  if (entry == table.end()) return false;
  if (entry->kind == CommandKind::sync) {
    // Runs to the end on the calling thread, so a sync body holds up the main loop for as long as
    // it takes.
    responder.answer(run_command(entry->run, call.name, call.args_json));
    return true;
  }
  try {
    // The task owns copies of all it uses, since neither the call nor the table need exist when a
    // worker picks it up. The responder is copied rather than moved so that the catch below can
    // still answer if posting throws.
    command_pool().post(
        [run = entry->run, name = call.name, args_json = call.args_json, responder]() mutable {
          responder.answer(run_command(run, name, args_json));
        });
  } catch (const std::exception& error) {
    // Exceptions from the command itself have already become replies in run_command; this one
    // answers for a task that could not be queued.
    responder.reject("command " + call.name + " failed: " + error.what());
  }
  // True means the name was found, even when queuing failed: the call has been answered or will
  // be.
  return true;
}

}  // namespace korvan
