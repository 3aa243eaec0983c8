/*
 * Fits the storage functions to the dispatcher's reply type. The three commands that change files
 * pass their strings on untouched and let null_or_failure turn the outcome into a reply, while the
 * path command builds its JSON string itself.
 */
#include "storage/commands.h"

#include "shell/text_codec.h"
#include "storage/external_path.h"
#include "storage/migrate.h"
#include "storage/restore.h"

namespace korvan::storage {
namespace {

// A filled failure becomes the error reply, its text moved out; an empty one means success.
shell::Reply null_or_failure(Failure failure) {
  return failure ? shell::Reply::error(std::move(*failure)) : shell::Reply::value("null");
}

}  // namespace

shell::Reply migrate_storage_files_command(std::string source_database, std::string source_media,
                                           std::string source_covers, std::string target_root) {
  return null_or_failure(
      migrate_storage_files(source_database, source_media, source_covers, target_root));
}

shell::Reply restore_storage_files_command(std::string source_database, std::string source_media,
                                           std::string source_covers, std::string target_database,
                                           std::string target_media, std::string target_covers) {
  return null_or_failure(restore_storage_files(source_database, source_media, source_covers,
                                               target_database, target_media, target_covers));
}

shell::Reply rollback_default_database_command(std::string target_database) {
  return null_or_failure(rollback_default_database(target_database));
}

shell::Reply resolve_storage_path_for_external_access_command(std::string path) {
  // The value reply carries JSON text, so the path is appended as a JSON string first: a bare /a/b
  // would not parse.
  std::string json;
  shell::append_json_string(json, resolve_storage_path_for_external_access(path));
  return shell::Reply::value(std::move(json));
}

}  // namespace korvan::storage
