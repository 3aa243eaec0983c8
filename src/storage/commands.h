// The storage commands as the dispatcher runs them: each answers null, or the German text of
// its failure.
#pragma once

#include <string>

#include "shell/command.h"

namespace korvan::storage {

shell::Reply migrate_storage_files_command(std::string source_database, std::string source_media,
                                           std::string source_covers, std::string target_root);
shell::Reply restore_storage_files_command(std::string source_database, std::string source_media,
                                           std::string source_covers, std::string target_database,
                                           std::string target_media, std::string target_covers);
shell::Reply rollback_default_database_command(std::string target_database);
shell::Reply resolve_storage_path_for_external_access_command(std::string path);

}  // namespace korvan::storage
