// A note command's frame: its connection and open transaction, and the wording of its failures.
#pragma once

#include <string>
#include <string_view>

#include "database/connection.h"
#include "result.h"

namespace korvan::card_persistence {

// "{sentence}: {error}"
Error failed(std::string_view sentence, const Error& error);

// A failed read: a column of the wrong type answers SQLite-style text alone, any other error
// "{sentence}: {error}".
inline Error read_failed(std::string_view sentence, const Error& error) {
  return error.kind == Error::Kind::column ? error : failed(sentence, error);
}

inline constexpr std::string_view kCardNotFound = "Karte wurde nicht gefunden.";
inline constexpr std::string_view kBeginFailed = "Transaktion konnte nicht gestartet werden";
inline constexpr std::string_view kCommitFailed = "Transaktion konnte nicht bestätigt werden";

// A command's connection and its open transaction. The transaction is declared last, so it is
// rolled back (unless committed) before the connection closes: a command that returns early
// leaves nothing written.
struct Session {
  database::Connection connection;
  database::Transaction transaction;
};

// connect_database, then BEGIN IMMEDIATE; an error is already the command's answer text.
Result<Session> open_session(const std::string& database_path);

// The end of a writing command: a failed write answers "{write_failed}: {error}" (the
// transaction rolls back as the session ends), else the commit, whose failure answers
// "{commit_failed}: {error}".
Result<void> commit_written(Session& session, const Result<void>& written,
                            std::string_view write_failed,
                            std::string_view commit_failed = kCommitFailed);

}  // namespace korvan::card_persistence
