// The records of a validated backup written into the database, inside a transaction the
// caller opened (and commits or rolls back): the learning data the backup replaces is removed,
// the subject areas brought in, every record inserted with its own id, and the database asked
// whether every foreign key holds.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backup/records.h"
#include "backup/validate.h"
#include "database/connection.h"
#include "result.h"

namespace korvan::backup {

// Backup subject-area id → the id of the row its decks point to.
using AreaMap = std::unordered_map<std::string, std::string>;

// Sets the connection up for the restore's one large transaction, before it begins: every
// INSERT here may have to be undone on its own, and the statement journal that allows it is
// kept in memory instead of a temporary file, where each statement cost writes of its own.
// The transaction's journal, which makes the COMMIT durable, stays a file. Nothing of what is
// written changes; a connection that keeps its default only writes slower.
void prepare_bulk_write(database::Connection& connection);

// `connection` holds the open transaction. The first failure ends the call; what ran before it
// stays in the transaction for the caller to roll back.
Result<void> write_restore_transaction(database::Connection& connection,
                                       const ValidatedBackup& backup);

Result<void> clear_all_learning_data(database::Connection& connection);
Result<void> clear_single_deck(database::Connection& connection,
                               const std::vector<BackupDeck>& decks);
Result<AreaMap> restore_subject_areas(database::Connection& connection, std::string_view scope,
                                      const std::vector<BackupSubjectArea>& areas);
// Every record but the subject areas; the notes, cards and reviews are read from the archive
// again as they are written.
Result<void> insert_backup_data(database::Connection& connection, const ValidatedBackup& backup,
                                const AreaMap& areas);
Result<void> verify_foreign_keys(database::Connection& connection);

}  // namespace korvan::backup
