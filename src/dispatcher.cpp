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
#include "shell/task_pool.h"

namespace korvan {
namespace {

// Worker threads for async commands, for the life of the process.
shell::TaskPool& command_pool() {
  static shell::TaskPool pool;
  return pool;
}

// Reads the arguments and runs the body; nothing a body throws gets past here.
shell::Reply run_command(const CommandRunner& run, const std::string& name, std::string args_json) {
  try {
    return run(json::Arguments(name, std::move(args_json)));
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
          responder.answer(run_command(run, name, std::move(args_json)));
        });
  } catch (const std::exception& error) {
    responder.reject("command " + call.name + " failed: " + error.what());
  }
  return true;
}

}  // namespace korvan
