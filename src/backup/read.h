// The rows a backup holds, read inside the caller's transaction so that the seven lists agree.
#pragma once

#include <optional>
#include <string>

#include "backup/records.h"
#include "database/connection.h"
#include "result.h"

namespace korvan::backup {

// Every row of the seven learning tables, or, with a deck id, that deck's rows: its subject
// area, the deck, its notes and cards, and the reviews and images that follow them. Each list
// in the order of its query. Fails with "Das ausgewaehlte Deck wurde nicht gefunden." for an
// unknown deck, with the list's sentence and SQLite's text for a failed query, and with the
// column's own text for a value of the wrong kind.
Result<BackupData> load_backup_data(database::Connection& connection,
                                    const std::optional<std::string>& deck_id);

}  // namespace korvan::backup
