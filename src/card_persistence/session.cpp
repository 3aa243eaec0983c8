/*
 * Opens a command's connection with its transaction and closes the command by committing or by
 * reporting why not. Errors gain a sentence in front on the way out.
 */
#include "card_persistence/session.h"

#include <utility>

namespace korvan::card_persistence {

Error failed(std::string_view sentence, const Error& error) {
  std::string text(sentence);
  text += ": ";
  text += error.text;
  // The kind survives the rewording, so read_failed can still recognise a column error.
  return {std::move(text), error.kind};
}

Result<Session> open_session(const std::string& database_path) {
  auto connection = database::connect_database(database_path);
  if (!connection) return connection.error();
  // BEGIN IMMEDIATE takes the write lock now, before the command reads anything.
  auto transaction = database::Transaction::begin_immediate(connection.value());
  if (!transaction) return failed(kBeginFailed, transaction.error());
  return Session{std::move(connection).value(), std::move(transaction).value()};
}

Result<void> commit_written(Session& session, const Result<void>& written,
                            std::string_view write_failed, std::string_view commit_failed) {
  if (!written) return failed(write_failed, written.error());
  if (auto commit = session.transaction.commit(); !commit) {
    return failed(commit_failed, commit.error());
  }
  return {};
}

}  // namespace korvan::card_persistence
