#include "dispatcher.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "backup/export.h"
#include "backup/preview.h"
#include "backup/restore.h"
#include "card_persistence/cloze.h"
#include "card_persistence/image_occlusion.h"
#include "card_persistence/reverse.h"
#include "card_persistence/single_card.h"
#include "card_transfer/commands.h"
#include "shell/task_pool.h"
#include "storage/external_path.h"
#include "storage/migrate.h"
#include "storage/restore.h"

namespace korvan {
namespace {

// Worker threads for async commands, for the life of the process.
shell::TaskPool& command_pool() {
  static shell::TaskPool pool;
  return pool;
}

// Reads the arguments and runs the body; nothing a body throws gets past here.
shell::Reply run_command(const CommandRunner& run, const std::string& name,
                         const shell::SharedText& args_json) {
  try {
    return run(json::Arguments(name, std::string(args_json.view())));
  } catch (const std::exception& error) {
    return shell::Reply::error("command " + name + " failed: " + error.what());
  } catch (...) {
    return shell::Reply::error("command " + name + " failed");
  }
}

}  // namespace

std::span<const CommandEntry> program_commands() {
  namespace notes = card_persistence;
  static const std::vector<CommandEntry> table = {
      {"create_single_card_note", CommandKind::async,
       with_arguments(notes::create_single_card_note, "databasePath", "cardId", "noteId", "deckId",
                      "cardType", "templateKey", "contentJson", "front", "back", "createdAt")},
      {"update_single_card_note", CommandKind::async,
       with_arguments(notes::update_single_card_note, "databasePath", "cardId", "fallbackNoteId",
                      "cardType", "templateKey", "contentJson", "front", "back", "updatedAt")},
      {"create_cloze_note", CommandKind::async,
       with_arguments(notes::create_cloze_note, "databasePath", "noteId", "deckId", "contentJson",
                      "variants", "createdAt")},
      {"update_cloze_note", CommandKind::async,
       with_arguments(notes::update_cloze_note, "databasePath", "cardId", "contentJson", "variants",
                      "updatedAt")},
      {"create_reverse_note", CommandKind::async,
       with_arguments(notes::create_reverse_note, "databasePath", "noteId", "deckId", "contentJson",
                      "variants", "createdAt")},
      {"update_reverse_note", CommandKind::async,
       with_arguments(notes::update_reverse_note, "databasePath", "cardId", "contentJson",
                      "variants", "updatedAt")},
      {"create_image_occlusion_note", CommandKind::async,
       with_arguments(notes::create_image_occlusion_note, "databasePath", "noteId", "deckId",
                      "contentJson", "asset", "variants", "createdAt")},
      {"update_image_occlusion_note", CommandKind::async,
       with_arguments(notes::update_image_occlusion_note, "databasePath", "cardId", "contentJson",
                      "replacementAsset", "variants", "updatedAt")},
      {"export_korvan_learn_backup", CommandKind::async,
       with_arguments(backup::export_korvan_learn_backup, "databasePath", "cardMediaPath",
                      "deckCoverPath", "targetPath", "deckId", "exportedAt")},
      {"migrate_storage_files", CommandKind::async,
       with_arguments(storage::migrate_storage_files, "sourceDatabase", "sourceMedia",
                      "sourceCovers", "targetRoot")},
      {"restore_storage_files", CommandKind::async,
       with_arguments(storage::restore_storage_files, "sourceDatabase", "sourceMedia",
                      "sourceCovers", "targetDatabase", "targetMedia", "targetCovers")},
      {"rollback_default_database", CommandKind::async,
       with_arguments(storage::rollback_default_database, "targetDatabase")},
      {"resolve_storage_path_for_external_access", CommandKind::sync,
       with_arguments(storage::resolve_storage_path_for_external_access, "path")},
      {"read_selka_card_transfer", CommandKind::sync,
       with_arguments(card_transfer::read_selka_card_transfer, "token")},
      {"discard_selka_card_transfer", CommandKind::sync,
       with_arguments(card_transfer::discard_selka_card_transfer, "token")},
      {"preview_korvan_learn_backup", CommandKind::async,
       with_arguments(backup::preview_korvan_learn_backup, "sourcePath")},
      {"restore_korvan_learn_backup", CommandKind::async,
       with_arguments(backup::restore_korvan_learn_backup, "sourcePath", "databasePath",
                      "cardMediaPath", "deckCoverPath", "safetyExportedAt")},
  };
  return table;
}

bool dispatch_command(const shell::Call& call, shell::Responder responder) {
  return dispatch_command_with(program_commands(), call, std::move(responder));
}

bool dispatch_command_with(std::span<const CommandEntry> table, const shell::Call& call,
                           shell::Responder responder) {
  const auto entry = std::find_if(table.begin(), table.end(), [&](const CommandEntry& entry) {
    return entry.name == call.name;
  });
  if (entry == table.end()) return false;
  if (entry->kind == CommandKind::sync) {
    responder.answer(run_command(entry->run, call.name, call.args_json));
    return true;
  }
  try {
    command_pool().post(
        [run = entry->run, name = call.name, args_json = call.args_json, responder]() mutable {
          responder.answer(run_command(run, name, args_json));
        });
  } catch (const std::exception& error) {
    responder.reject("command " + call.name + " failed: " + error.what());
  }
  return true;
}

}  // namespace korvan
