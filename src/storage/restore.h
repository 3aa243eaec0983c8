#pragma once

#include <string>

#include "result.h"

namespace korvan::storage {

// Copies a custom location back into the default folders (merging the images) and swaps the
// default database for a copy of `source_database` through a temporary file. The database it
// replaces is kept as "korvan-learn.db.before-restore.bak" beside it; when there was none, no
// older backup is left there either.
Result<void> restore_storage_files(const std::string& source_database,
                                   const std::string& source_media,
                                   const std::string& source_covers,
                                   const std::string& target_database,
                                   const std::string& target_media,
                                   const std::string& target_covers);

// Puts back the default database that the last restore replaced; nothing to do when that
// restore kept none.
Result<void> rollback_default_database(const std::string& target_database);

}  // namespace korvan::storage
