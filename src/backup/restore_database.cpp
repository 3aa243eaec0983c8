#include "backup/restore_database.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "backup/archive_reader.h"
#include "backup/manifest.h"

namespace korvan::backup {
namespace {

using database::Value;

Error message(std::string text) { return Error{std::move(text)}; }

Value text_or_null(const std::optional<std::string>& value) {
  if (value) return Value(std::string_view(*value));
  return Value(nullptr);
}

// Records go in by many rows per INSERT: each statement run has a fixed cost (cursors on every
// index, the trigger program) that one row alone would pay in full.
constexpr std::size_t kRowsPerInsert = 64;
// Records read back from the archive go in by batches of this many, or fewer when their texts
// are long.
constexpr std::size_t kBatch = 4096;
constexpr std::size_t kBatchBytes = 8 * 1024 * 1024;

// "<head>(?, ?), (?, ?)" for `rows` rows of `columns` values.
std::string insert_sql(std::string_view head, std::size_t columns, std::size_t rows) {
  std::string row = "(";
  for (std::size_t column = 0; column < columns; ++column) row += column == 0 ? "?" : ", ?";
  row += ")";
  std::string sql(head);
  for (std::size_t i = 0; i < rows; ++i) {
    if (i > 0) sql += ", ";
    sql += row;
  }
  return sql;
}

// Inserts every record of a list, `bind` giving a record's values from a parameter on; a
// failure names the record. A failed many-row INSERT has undone its own rows, so its records
// go again one by one, and the first that fails is the one named, as if every record had been
// inserted on its own. Only where SQLite ended the whole transaction (a full disk, an I/O
// error) nothing may run again, and the first record of the failed rows is named.
template <typename Record, typename Bind>
Result<void> insert_all(database::Connection& connection, std::string_view head,
                        std::size_t columns, std::string_view label,
                        const std::vector<Record>& records, Bind&& bind) {
  const auto failed = [&](const Record& record, const Error& error) {
    // A deck whose area is missing answers its own sentence.
    if (error.kind == Error::Kind::refused) return error;
    return message(std::string(label) + record.id +
                   " konnte nicht wiederhergestellt werden: " + error.text);
  };
  if (records.empty()) return {};
  auto single = connection.prepare(insert_sql(head, columns, 1));
  if (!single) return failed(records.front(), single.error());

  std::size_t next = 0;
  if (records.size() >= kRowsPerInsert) {
    auto many = connection.prepare(insert_sql(head, columns, kRowsPerInsert));
    if (!many) return failed(records.front(), many.error());
    for (; next + kRowsPerInsert <= records.size(); next += kRowsPerInsert) {
      Result<void> inserted;
      for (std::size_t row = 0; row < kRowsPerInsert && inserted; ++row) {
        inserted = bind(many.value(), static_cast<int>(row * columns + 1), records[next + row]);
      }
      if (inserted) inserted = many.value().run_bound();
      if (inserted) continue;
      if (!connection.in_transaction()) return failed(records[next], inserted.error());
      break;  // these records again, one by one
    }
  }
  for (; next < records.size(); ++next) {
    auto inserted = bind(single.value(), 1, records[next]);
    if (inserted) inserted = single.value().run_bound();
    if (!inserted) return failed(records[next], inserted.error());
  }
  return {};
}

using database::Statement;

Result<void> insert_notes(database::Connection& connection, const std::vector<BackupNote>& notes) {
  return insert_all(
      connection,
      "INSERT INTO card_notes (id, deck_id, type, content_json, created_at, updated_at) VALUES ", 6,
      "Kartennotiz ", notes, [&](Statement& statement, int first, const BackupNote& note) {
        return statement.bind_borrowed(
            first, {note.id, note.deck_id, note.card_type, note.content_json, note.created_at,
                    note.updated_at});
      });
}

Result<void> insert_cards(database::Connection& connection, const std::vector<BackupCard>& cards) {
  return insert_all(
      connection,
      "INSERT INTO cards (id, deck_id, front, back, created_at, fsrs_state, next_review_at, "
      "last_review_at, note_id, template_key) VALUES ",
      10, "Karte ", cards, [&](Statement& statement, int first, const BackupCard& card) {
        const std::string_view template_key =
            card.template_key ? std::string_view(*card.template_key) : "basic";
        return statement.bind_borrowed(
            first, {card.id, card.deck_id, card.front, card.back, card.created_at,
                    text_or_null(card.fsrs_state), text_or_null(card.next_review_at),
                    text_or_null(card.last_review_at), text_or_null(card.note_id), template_key});
      });
}

Result<void> insert_reviews(database::Connection& connection,
                            const std::vector<BackupReview>& reviews) {
  return insert_all(
      connection,
      "INSERT INTO reviews (id, card_id, rating, reviewed_at, scheduled_at, state_before, "
      "state_after, log_json) VALUES ",
      8, "Wiederholung ", reviews, [&](Statement& statement, int first, const BackupReview& r) {
        return statement.bind_borrowed(
            first, {r.id, r.card_id, r.rating, r.reviewed_at, r.scheduled_at, r.state_before,
                    r.state_after, r.log_json});
      });
}

std::size_t text_bytes(const BackupNote& note) { return note.content_json.size(); }
std::size_t text_bytes(const BackupCard& card) {
  return card.front.size() + card.back.size() + (card.fsrs_state ? card.fsrs_state->size() : 0);
}
std::size_t text_bytes(const BackupReview& review) { return review.log_json.size(); }

// The records read as they come, not held.
template <typename Record>
struct StreamedList {
  std::vector<Record> batch;
  std::size_t batch_bytes = 0;
  std::uint64_t read = 0;
  std::uint64_t expected = 0;
  bool complete() const { return read == expected; }
};

// Notes, cards and reviews read from the archive again (the validation kept only what its
// checks need of them) and written a batch at a time. A list goes in only once the lists
// before it are complete, since a card needs its note and a review its card: a data.json that
// names them in another order has the early list held until then.
class ReadAgain {
 public:
  ReadAgain(database::Connection& connection, const ValidatedBackup& backup)
      : connection_(connection) {
    notes_.expected = backup.note_count;
    cards_.expected = backup.card_count;
    reviews_.expected = backup.review_count;
  }

  BackupDataSinks sinks() {
    BackupDataSinks sinks;
    sinks.notes.take = [this](BackupNote&& note) { return take(notes_, std::move(note)); };
    sinks.cards.take = [this](BackupCard&& card) { return take(cards_, std::move(card)); };
    sinks.reviews.take = [this](BackupReview&& review) {
      return take(reviews_, std::move(review));
    };
    return sinks;
  }

  // What is still held goes in; every list must have come whole.
  Result<void> finish() {
    if (auto flushed = flush_ready(); !flushed) return flushed;
    if (!notes_.complete() || !cards_.complete() || !reviews_.complete()) return changed();
    return {};
  }

 private:
  static Error changed() { return message("Backup-Datei wurde waehrend des Restores veraendert."); }

  bool ready(const StreamedList<BackupNote>&) const { return true; }
  bool ready(const StreamedList<BackupCard>&) const { return notes_.complete(); }
  bool ready(const StreamedList<BackupReview>&) const {
    return notes_.complete() && cards_.complete();
  }

  Result<void> insert(std::vector<BackupNote>& batch) { return insert_notes(connection_, batch); }
  Result<void> insert(std::vector<BackupCard>& batch) { return insert_cards(connection_, batch); }
  Result<void> insert(std::vector<BackupReview>& batch) {
    return insert_reviews(connection_, batch);
  }

  template <typename Record>
  Result<void> flush(StreamedList<Record>& list) {
    if (list.batch.empty()) return {};
    auto inserted = insert(list.batch);
    list.batch.clear();
    list.batch_bytes = 0;
    return inserted;
  }

  Result<void> flush_ready() {
    if (auto flushed = flush(notes_); !flushed) return flushed;
    if (ready(cards_)) {
      if (auto flushed = flush(cards_); !flushed) return flushed;
    }
    if (ready(reviews_)) return flush(reviews_);
    return {};
  }

  template <typename Record>
  Result<void> take(StreamedList<Record>& list, Record&& record) {
    if (list.complete()) return changed();  // more than were checked
    ++list.read;
    list.batch_bytes += text_bytes(record);
    list.batch.push_back(std::move(record));
    if (!ready(list)) return {};
    if (list.complete()) return flush_ready();  // the lists held behind it follow
    if (list.batch.size() < kBatch && list.batch_bytes < kBatchBytes) return {};
    return flush(list);
  }

  database::Connection& connection_;
  StreamedList<BackupNote> notes_;
  StreamedList<BackupCard> cards_;
  StreamedList<BackupReview> reviews_;
};

Result<void> insert_read_again(database::Connection& connection, const ValidatedBackup& backup) {
  ReadAgain again(connection, backup);
  BackupDataSinks sinks = again.sinks();
  if (auto read = read_backup_records(backup.source_path, backup.data_size, backup.data_crc, sinks);
      !read) {
    return read;
  }
  return again.finish();
}

// The review summaries (card_review_summary per card, deck_review_summary per deck,
// review_quarter_hours per UTC quarter hour) are derived from the reviews and kept by triggers
// that update a row per review or card, which would cost a restore more than writing the records
// themselves, clearing included. The restore drops them first and, once its records are in,
// builds what they would have kept in one pass each: the card summaries of the cards that have
// none (the restored ones, since clearing removed theirs with the cards), then the deck and
// quarter-hour summaries anew. The triggers come back as they were stored. All of it is part of
// the restore's transaction. A summary whose triggers the file does not have yet is left alone:
// the page builds it when it opens the file.
constexpr std::string_view kCardSummaryTrigger = "trg_reviews_summary_insert";
constexpr std::array<std::string_view, 3> kQuarterHourTriggers = {
    "trg_reviews_quarter_hours_insert", "trg_reviews_quarter_hours_delete",
    "trg_reviews_quarter_hours_update"};
constexpr std::array<std::string_view, 4> kDeckSummaryTriggers = {
    "trg_reviews_deck_summary_insert", "trg_cards_deck_summary_delete",
    "trg_cards_deck_summary_move", "trg_decks_deck_summary_delete"};

constexpr std::string_view kBuildMissingSummaries =
    "INSERT INTO card_review_summary (card_id, review_count, successful_count, again_count, "
    "hard_count, good_count, easy_count, latest_reviewed_at, latest_review_id, latest_rating) "
    "SELECT totals.card_id, totals.review_count, totals.successful_count, totals.again_count, "
    "totals.hard_count, totals.good_count, totals.easy_count, latest.reviewed_at, latest.id, "
    "latest.rating FROM (SELECT card_id, count(*) AS review_count, sum(rating >= 3) AS "
    "successful_count, sum(rating = 1) AS again_count, sum(rating = 2) AS hard_count, "
    "sum(rating = 3) AS good_count, sum(rating = 4) AS easy_count FROM reviews AS r "
    "WHERE NOT EXISTS (SELECT 1 FROM card_review_summary AS s WHERE s.card_id = r.card_id) "
    "GROUP BY card_id) AS totals JOIN reviews AS latest ON latest.id = (SELECT id FROM reviews "
    "WHERE card_id = totals.card_id ORDER BY reviewed_at DESC, id DESC LIMIT 1)";

// The quarter hour of a review time in the program's own form, -1 for any other (as the
// schema's triggers compute it).
constexpr std::string_view kQuarterHour =
    "CASE WHEN typeof(reviewed_at) = 'text' AND reviewed_at >= '1970' AND reviewed_at GLOB "
    "'[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-5][0-9].[0-9][0-9][0-9]Z'"
    " AND strftime('%Y-%m-%dT%H:%M:%fZ', reviewed_at) = reviewed_at "
    "THEN unixepoch(reviewed_at) / 900 ELSE -1 END";

// Added up row by row into the table's own rows, not grouped: a GROUP BY over millions of
// reviews sorts them first.
std::string build_quarter_hours_sql() {
  return "INSERT INTO review_quarter_hours (quarter_hour, review_count, successful_count, "
         "again_count, hard_count, good_count, easy_count) SELECT " +
         std::string(kQuarterHour) +
         ", 1, rating >= 3, rating = 1, rating = 2, rating = 3, rating = 4 FROM reviews "
         "WHERE true ON CONFLICT (quarter_hour) DO UPDATE SET "
         "review_count = review_count + excluded.review_count, "
         "successful_count = successful_count + excluded.successful_count, "
         "again_count = again_count + excluded.again_count, "
         "hard_count = hard_count + excluded.hard_count, "
         "good_count = good_count + excluded.good_count, "
         "easy_count = easy_count + excluded.easy_count";
}

constexpr std::string_view kBuildDeckSummaries =
    "INSERT INTO deck_review_summary (deck_id, review_count, successful_count) "
    "SELECT c.deck_id, sum(s.review_count), sum(s.successful_count) FROM card_review_summary "
    "AS s JOIN cards AS c ON c.id = s.card_id GROUP BY c.deck_id";

// The stored statement of each summary trigger the file has, dropped until resume_summaries.
struct SuspendedSummaries {
  std::vector<std::string> triggers;
  bool cards = false;
  bool quarter_hours = false;
  bool decks = false;
};

// Drops the trigger `name` when the file has it; its stored statement goes into `into`.
Result<bool> suspend_trigger(database::Connection& connection, std::string_view name,
                             std::vector<std::string>& into) {
  auto query =
      connection.prepare("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?");
  if (!query) return query.error();
  if (auto bound = query.value().bind({Value(name)}); !bound) return bound.error();
  auto row = query.value().step();
  if (!row) return row.error();
  if (!row.value()) return false;
  auto sql = query.value().text(0);
  if (!sql) return sql.error();
  if (auto dropped = connection.execute("DROP TRIGGER " + std::string(name)); !dropped) {
    return dropped.error();
  }
  into.push_back(std::move(sql).value());
  return true;
}

template <std::size_t N>
Result<bool> suspend_triggers(database::Connection& connection,
                              const std::array<std::string_view, N>& names,
                              std::vector<std::string>& into) {
  bool any = false;
  for (const auto name : names) {
    auto suspended = suspend_trigger(connection, name, into);
    if (!suspended) return suspended.error();
    any = any || suspended.value();
  }
  return any;
}

Result<SuspendedSummaries> suspend_summaries(database::Connection& connection) {
  SuspendedSummaries summaries;
  auto cards = suspend_trigger(connection, kCardSummaryTrigger, summaries.triggers);
  if (!cards) return cards.error();
  auto quarters = suspend_triggers(connection, kQuarterHourTriggers, summaries.triggers);
  if (!quarters) return quarters.error();
  auto decks = suspend_triggers(connection, kDeckSummaryTriggers, summaries.triggers);
  if (!decks) return decks.error();
  summaries.cards = cards.value();
  summaries.quarter_hours = quarters.value();
  summaries.decks = decks.value();
  return summaries;
}

Result<void> resume_summaries(database::Connection& connection,
                              const SuspendedSummaries& summaries) {
  if (summaries.cards) {
    if (auto built = connection.execute(kBuildMissingSummaries); !built) return built;
  }
  if (summaries.quarter_hours) {
    if (auto cleared = connection.execute("DELETE FROM review_quarter_hours"); !cleared) {
      return cleared;
    }
    if (auto built = connection.execute(build_quarter_hours_sql()); !built) return built;
  }
  if (summaries.decks) {
    if (auto cleared = connection.execute("DELETE FROM deck_review_summary"); !cleared) {
      return cleared;
    }
    if (auto built = connection.execute(kBuildDeckSummaries); !built) return built;
  }
  for (const auto& trigger : summaries.triggers) {
    if (auto created = connection.execute(trigger); !created) return created;
  }
  return {};
}

}  // namespace

void prepare_bulk_write(database::Connection& connection) {
  (void)connection.execute("PRAGMA temp_store = MEMORY");
}

Result<void> clear_all_learning_data(database::Connection& connection) {
  for (const char* sql : {"DELETE FROM reviews", "DELETE FROM card_media", "DELETE FROM note_media",
                          "DELETE FROM cards", "DELETE FROM card_notes", "DELETE FROM decks",
                          "DELETE FROM subject_areas"}) {
    if (auto done = connection.execute(sql); !done) {
      return message("Bestehende Lerndaten konnten nicht vorbereitet werden: " + done.error().text);
    }
  }
  return {};
}

Result<void> clear_single_deck(database::Connection& connection,
                               const std::vector<BackupDeck>& decks) {
  if (decks.empty()) return message("Einzeldeck-Backup enthaelt kein Deck.");
  if (auto done = connection.execute("DELETE FROM decks WHERE id = ?", {decks.front().id}); !done) {
    return message("Bestehendes Deck konnte nicht vorbereitet werden: " + done.error().text);
  }
  return {};
}

Result<AreaMap> restore_subject_areas(database::Connection& connection, std::string_view scope,
                                      const std::vector<BackupSubjectArea>& areas) {
  AreaMap map;
  if (areas.empty()) return map;
  auto insert = connection.prepare(
      "INSERT INTO subject_areas (id, name, sort_order, created_at) VALUES (?, ?, ?, ?)");
  auto lookup = connection.prepare(
      "SELECT id FROM subject_areas WHERE id = ? OR name = ? COLLATE NOCASE "
      "ORDER BY CASE WHEN id = ? THEN 0 ELSE 1 END LIMIT 1");
  for (const auto& area : areas) {
    if (scope == kScopeDeck) {
      if (!lookup) {
        return message("Vorhandenes Fachgebiet konnte nicht geprueft werden: " +
                       lookup.error().text);
      }
      auto& statement = lookup.value();
      auto bound = statement.bind({area.id, area.name, area.id});
      auto row = bound ? statement.step() : Result<bool>(bound.error());
      if (!row) {
        return message("Vorhandenes Fachgebiet konnte nicht geprueft werden: " + row.error().text);
      }
      if (row.value()) {
        auto id = statement.text(0);
        if (!id) {
          return message("Vorhandenes Fachgebiet konnte nicht gelesen werden: " + id.error().text);
        }
        map[area.id] = std::move(id).value();
        continue;
      }
    }
    auto inserted = insert
                        ? insert.value().run({area.id, area.name, area.sort_order, area.created_at})
                        : Result<void>(insert.error());
    if (!inserted) {
      return message("Fachgebiet " + area.id +
                     " konnte nicht wiederhergestellt werden: " + inserted.error().text);
    }
    map[area.id] = area.id;
  }
  return map;
}

Result<void> insert_backup_data(database::Connection& connection, const ValidatedBackup& backup,
                                const AreaMap& areas) {
  const BackupData& data = backup.data;
  auto decks = insert_all(
      connection,
      "INSERT INTO decks (id, name, description, created_at, subject_area_id, sort_order, "
      "cover_path, cover_mime_type, cover_original_name) VALUES ",
      9, "Deck ", data.decks, [&](Statement& statement, int first, const BackupDeck& deck) {
        Value area = nullptr;
        if (deck.subject_area_id) {
          const auto found = areas.find(*deck.subject_area_id);
          if (found == areas.end()) {
            return Result<void>(message("Fachgebiet " + *deck.subject_area_id + " fuer Deck " +
                                        deck.id + " fehlt im Restore."));
          }
          area = std::string_view(found->second);
        }
        return statement.bind_borrowed(
            first, {deck.id, deck.name, deck.description, deck.created_at, area, deck.sort_order,
                    text_or_null(deck.cover_path), text_or_null(deck.cover_mime_type),
                    text_or_null(deck.cover_original_name)});
      });
  if (!decks) return decks;

  if (auto streamed = insert_read_again(connection, backup); !streamed) return streamed;
  auto card_media = insert_all(
      connection,
      "INSERT INTO card_media (id, card_id, side, relative_path, mime_type, original_name, "
      "sort_order) VALUES ",
      7, "Kartenmedium ", data.card_media,
      [&](Statement& statement, int first, const BackupCardMedia& m) {
        return statement.bind_borrowed(first, {m.id, m.card_id, m.side, m.relative_path,
                                               m.mime_type, m.original_name, m.sort_order});
      });
  if (!card_media) return card_media;
  return insert_all(
      connection,
      "INSERT INTO note_media (id, note_id, role, relative_path, mime_type, original_name, "
      "sort_order) VALUES ",
      7, "Notizmedium ", data.note_media,
      [&](Statement& statement, int first, const BackupNoteMedia& m) {
        return statement.bind_borrowed(first, {m.id, m.note_id, m.role, m.relative_path,
                                               m.mime_type, m.original_name, m.sort_order});
      });
}

Result<void> verify_foreign_keys(database::Connection& connection) {
  auto check = connection.prepare("PRAGMA foreign_key_check");
  auto row = check ? check.value().step() : Result<bool>(check.error());
  if (!row) {
    return message("Restore-Pruefung konnte nicht ausgefuehrt werden: " + row.error().text);
  }
  if (row.value()) return message("Restore erzeugt ungueltige Datenbank-Beziehungen.");
  return {};
}

Result<void> write_restore_transaction(database::Connection& connection,
                                       const ValidatedBackup& backup) {
  const std::string& scope = backup.manifest.scope;
  if (scope != kScopeAll && scope != kScopeDeck) return message("Ungueltiger Backup-Umfang.");
  auto summaries = suspend_summaries(connection);
  if (!summaries) {
    return message("Wiederholungen konnten nicht vorbereitet werden: " + summaries.error().text);
  }
  auto cleared = scope == kScopeAll ? clear_all_learning_data(connection)
                                    : clear_single_deck(connection, backup.data.decks);
  if (!cleared) return cleared;
  auto areas = restore_subject_areas(connection, scope, backup.data.subject_areas);
  if (!areas) return areas.error();
  if (auto inserted = insert_backup_data(connection, backup, areas.value()); !inserted) {
    return inserted;
  }
  // The summaries are built by sorting every review: those sorts may spill into temporary
  // files instead of holding millions of rows in memory (the statement journals of the
  // INSERTs, which wanted memory, are done).
  (void)connection.execute("PRAGMA temp_store = FILE");
  if (auto summarized = resume_summaries(connection, summaries.value()); !summarized) {
    return message("Wiederholungen konnten nicht zusammengefasst werden: " +
                   summarized.error().text);
  }
  return verify_foreign_keys(connection);
}

}  // namespace korvan::backup
