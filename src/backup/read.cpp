/*
 * Reads a backup's rows from the database and turns them into the text of data.json.
 * load_short_lists fetches four lists whole; QueriedDataText then goes through all seven in the
 * order of kReads, taking those four from memory and the other three from a live statement. Its
 * calls have an order: measure first, for the size and row counts, then begin, then read until it
 * returns zero. TextDataSource hands out a finished text by the same kind of read.
 */
#include "backup/read.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

#include "backup/data_text.h"
#include "shell/text_codec.h"

namespace korvan::backup {
namespace {

using database::Statement;

// One column into one field; fields and the query's columns share their order.
Result<void> read_column(const Statement& row, int column, std::string& out) {
  auto text = row.text(column);
  if (!text) return text.error();
  // Text passes only if valid_utf8 gives it back unchanged; otherwise the read fails and names the
  // column, so altered text never reaches the backup.
  if (shell::valid_utf8(text.value()) != text.value()) {
    return Error{"column `" + row.column_name(column) + "` holds text that is not valid UTF-8",
                 Error::Kind::column};
  }
  out = std::move(text).value();
  return {};
}

Result<void> read_column(const Statement& row, int column, std::optional<std::string>& out) {
  auto text = row.optional_text(column);
  if (!text) return text.error();
  if (!text.value()) {
    out.reset();
    return {};
  }
  // A value that is present goes through the string overload, so the UTF-8 check applies to
  // optional columns too.
  out.emplace();
  return read_column(row, column, *out);
}

Result<void> read_column(const Statement& row, int column, std::int64_t& out) {
  auto number = row.integer(column);
  if (!number) return number.error();
  out = number.value();
  return {};
}

// A field's position in record_fields() is its column number, so each SELECT must list its columns
// in that order. The member's type picks the read_column overload, and the first column that fails
// ends the walk.
template <typename Record>
Result<void> read_record(const Statement& row, Record& record) {
  Result<void> result;
  json::detail::each_field(Record::record_fields(), [&](std::size_t index, const auto& field) {
    result = read_column(row, static_cast<int>(index), record.*field.member);
    return result.ok();
  });
  return result;
}

// Runs one read and turns its rows into records.
template <typename Record>
Result<void> read_list(database::Connection& connection, std::string_view sql,
                       const std::optional<std::string>& deck_id, std::string_view sentence,
                       std::vector<Record>& out) {
  const auto failed = [&](const Error& error) { return Error{std::string(sentence) + error.text}; };
  auto statement = connection.prepare(sql);
  if (!statement) return failed(statement.error());
  Statement& query = statement.value();
  // Only the one-deck query has a ?1 to fill, so `sql` must be the form that matches `deck_id`.
  if (deck_id) {
    if (auto bound = query.bind({std::string_view(*deck_id)}); !bound) return failed(bound.error());
  }
  for (;;) {
    auto row = query.step();
    if (!row) return failed(row.error());
    if (!row.value()) return {};
    Record record;
    if (auto read = read_record(query, record); !read) return read.error();
    out.push_back(std::move(record));
  }
}

// The two forms of one list's query and the text put before a query error. Both forms fill the
// same record, so they must select the same columns in the same order.
struct Read {
  std::string_view all;
  std::string_view one_deck;
  std::string_view sentence;
};

// The one-deck form joins through the deck's subject_area_id, so a deck without a subject area
// gives an empty list, not an error.
constexpr Read kSubjectAreas{
    "SELECT id, name, sort_order, created_at FROM subject_areas "
    "ORDER BY sort_order ASC, created_at ASC",
    "SELECT subject_areas.id, subject_areas.name, subject_areas.sort_order, "
    "subject_areas.created_at FROM subject_areas "
    "INNER JOIN decks ON decks.subject_area_id = subject_areas.id WHERE decks.id = ?1 "
    "ORDER BY subject_areas.sort_order ASC, subject_areas.created_at ASC",
    "Fachgebiete konnten nicht fuer das Backup gelesen werden: "};
constexpr Read kDecks{
    "SELECT id, name, description, created_at, subject_area_id, sort_order, cover_path, "
    "cover_mime_type, cover_original_name FROM decks ORDER BY created_at ASC",
    "SELECT id, name, description, created_at, subject_area_id, sort_order, cover_path, "
    "cover_mime_type, cover_original_name FROM decks WHERE id = ?1 ORDER BY created_at ASC",
    "Decks konnten nicht fuer das Backup gelesen werden: "};
constexpr Read kNotes{
    "SELECT id, deck_id, type, content_json, created_at, updated_at FROM card_notes "
    "ORDER BY created_at ASC",
    "SELECT id, deck_id, type, content_json, created_at, updated_at FROM card_notes "
    "WHERE deck_id = ?1 ORDER BY created_at ASC",
    "Card Notes konnten nicht fuer das Backup gelesen werden: "};
constexpr Read kCards{
    "SELECT id, deck_id, front, back, created_at, fsrs_state, next_review_at, last_review_at, "
    "note_id, template_key FROM cards ORDER BY created_at ASC",
    "SELECT id, deck_id, front, back, created_at, fsrs_state, next_review_at, last_review_at, "
    "note_id, template_key FROM cards WHERE deck_id = ?1 ORDER BY created_at ASC",
    "Karten konnten nicht fuer das Backup gelesen werden: "};
// The one-deck form finds reviews through their cards. The whole-collection form has no join, so
// it also takes a review whose card does not exist.
constexpr Read kReviews{
    "SELECT id, card_id, rating, reviewed_at, scheduled_at, state_before, state_after, log_json "
    "FROM reviews ORDER BY reviewed_at ASC",
    "SELECT r.id, r.card_id, r.rating, r.reviewed_at, r.scheduled_at, r.state_before, "
    "r.state_after, r.log_json FROM reviews r INNER JOIN cards c ON c.id = r.card_id "
    "WHERE c.deck_id = ?1 ORDER BY r.reviewed_at ASC",
    "Wiederholungen konnten nicht fuer das Backup gelesen werden: "};
constexpr Read kCardMedia{
    "SELECT id, card_id, side, relative_path, mime_type, original_name, sort_order "
    "FROM card_media ORDER BY card_id ASC, side ASC, sort_order ASC",
    "SELECT m.id, m.card_id, m.side, m.relative_path, m.mime_type, m.original_name, "
    "m.sort_order FROM card_media m INNER JOIN cards c ON c.id = m.card_id "
    "WHERE c.deck_id = ?1 ORDER BY m.card_id ASC, m.side ASC, m.sort_order ASC",
    "Kartenmedien konnten nicht fuer das Backup gelesen werden: "};
constexpr Read kNoteMedia{
    "SELECT id, note_id, role, relative_path, mime_type, original_name, sort_order "
    "FROM note_media ORDER BY note_id ASC, role ASC, sort_order ASC",
    "SELECT m.id, m.note_id, m.role, m.relative_path, m.mime_type, m.original_name, "
    "m.sort_order FROM note_media m INNER JOIN card_notes n ON n.id = m.note_id "
    "WHERE n.deck_id = ?1 ORDER BY m.note_id ASC, m.role ASC, m.sort_order ASC",
    "Note-Medien konnten nicht fuer das Backup gelesen werden: "};

// Indexed by a list's position in BackupData::record_fields(), so both orders must change
// together: otherwise a query would fill the wrong record type. is_long_list depends on the same
// positions, with 2, 3 and 4 for notes, cards and reviews.
constexpr std::array<const Read*, 7> kReads = {&kSubjectAreas, &kDecks,     &kNotes,    &kCards,
                                               &kReviews,      &kCardMedia, &kNoteMedia};

// Notes, cards and reviews: read on each pass, never held.
constexpr bool is_long_list(std::size_t index) { return index >= 2 && index <= 4; }

template <typename Record>
Result<void> run(database::Connection& connection, const Read& read,
                 const std::optional<std::string>& deck_id, std::vector<Record>& out) {
  return read_list(connection, deck_id ? read.one_deck : read.all, deck_id, read.sentence, out);
}

// A pass hands over its text in pieces of about this size.
constexpr std::size_t kPieceBytes = 64 * 1024;

}  // namespace

Result<BackupData> load_short_lists(database::Connection& connection,
                                    const std::optional<std::string>& deck_id) {
  BackupData data;
  if (auto read = run(connection, kSubjectAreas, deck_id, data.subject_areas); !read) {
    return read.error();
  }
  if (auto read = run(connection, kDecks, deck_id, data.decks); !read) return read.error();
  // An empty deck list is an error only when a deck was asked for; a collection without decks
  // passes.
  if (deck_id && data.decks.empty()) {
    return Error{"Das ausgewaehlte Deck wurde nicht gefunden."};
  }
  if (auto read = run(connection, kCardMedia, deck_id, data.card_media); !read) {
    return read.error();
  }
  if (auto read = run(connection, kNoteMedia, deck_id, data.note_media); !read) {
    return read.error();
  }
  return data;
}

// The connection and the short lists are kept by reference and must outlive this object; the deck
// id is its own copy.
QueriedDataText::QueriedDataText(database::Connection& connection,
                                 std::optional<std::string> deck_id, const BackupData& short_lists)
    : connection_(connection), deck_id_(std::move(deck_id)), short_lists_(short_lists) {}

// Runs a whole pass that only counts bytes. The size and row counts are stored after the pass has
// ended, so a failed run leaves the earlier values. The pass is then used up: begin must come
// before the first read.
Result<void> QueriedDataText::measure() {
  if (auto begun = begin(); !begun) return begun;
  std::uint64_t total = 0;
  for (;;) {
    // Whole pieces at a time: the pass's own buffer is the only copy.
    if (auto produced = produce(); !produced) return produced;
    // Counted before the check below, because one call of produce can both append text and set
    // `ended_`.
    total += pending_.size();
    pending_.clear();
    if (ended_) break;
  }
  size_ = total;
  rows_ = pass_rows_;
  return {};
}

// Rewinds to the first list and drops a statement left over from an unfinished pass. `size_` and
// `rows_` stay, since read compares the new pass with the measured size.
Result<void> QueriedDataText::begin() {
  produced_ = 0;
  list_ = 0;
  list_open_ = false;
  ended_ = false;
  statement_.reset();
  pending_.clear();
  pending_at_ = 0;
  pass_rows_ = {};
  return {};
}

// Appends the next piece to `pending_`: records of the current list up to about kPieceBytes,
// with the brackets and keys around them; sets `ended_` after the document's last byte.
Result<void> QueriedDataText::produce() {
  // The limit is tested between steps, not inside a record: at 65,535 pending bytes one more
  // record is still appended whole, so a piece can exceed 64 KiB by that record's length.
  while (!ended_ && pending_.size() < kPieceBytes) {
    if (list_ == kLists) {
      close_document(pending_);
      ended_ = true;
      break;
    }
    Result<void> step;
    // The walk only serves to reach the field at `list_`, where the record type is known at
    // compile time. Each turn then appends one record or closes one list, and returns false to
    // stop the walk.
    json::detail::each_field(BackupData::record_fields(), [&](std::size_t index,
                                                              const auto& field) {
      if (index != list_) return true;
      using Record = typename std::remove_cvref_t<decltype(short_lists_.*field.member)>::value_type;
      const Read& read = *kReads[index];
      std::uint64_t& rows = pass_rows_[index];
      // `list_open_` and the statement outlast the call, so a list cut off at the end of a piece
      // continues at its next row instead of being opened and queried again.
      if (!list_open_) {
        open_list(pending_, field.key, index);
        list_open_ = true;
        if (is_long_list(index)) {
          auto prepared = connection_.prepare(deck_id_ ? read.one_deck : read.all);
          if (!prepared) {
            step = Error{std::string(read.sentence) + prepared.error().text};
            return false;
          }
          statement_.emplace(std::move(prepared).value());
          if (deck_id_) {
            if (auto bound = statement_->bind({std::string_view(*deck_id_)}); !bound) {
              step = Error{std::string(read.sentence) + bound.error().text};
              return false;
            }
          }
        }
      }
      // A queried row lives in this local for one turn, while a short list's record is pointed to
      // in place. If the pointer is still null afterwards, the list has no more rows.
      Record queried;
      const Record* record = nullptr;
      if (is_long_list(index)) {
        auto row = statement_->step();
        if (!row) {
          step = Error{std::string(read.sentence) + row.error().text};
          return false;
        }
        if (row.value()) {
          if (auto read_row = read_record(*statement_, queried); !read_row) {
            step = read_row.error();
            return false;
          }
          record = &queried;
        }
      } else {
        const auto& list = short_lists_.*field.member;
        // The row count doubles as the index: with two decks, 0 and 1 give a record and 2 closes
        // the list.
        if (rows < list.size()) record = &list[rows];
      }
      if (record == nullptr) {
        close_list(pending_, rows == 0);
        // Released here so that no statement of this pass is still open when `at_end` runs; for a
        // short list there is none to release.
        statement_.reset();
        list_open_ = false;
        ++list_;
        return false;
      }
      // The count is raised only after the append, so zero here marks the list's first record.
      open_record(pending_, rows == 0);
      append_record(pending_, *record);
      ++rows;
      return false;
    });
    if (!step) return step;
  }
  return {};
}

// Hands out the pending piece in portions and produces the next one only when it is used up. With
// 70,000 bytes pending and a capacity of 32,768, three calls return 32,768, 32,768 and 4,464. For
// a capacity above zero, a result of zero means the end.
Result<std::size_t> QueriedDataText::read(char* out, std::size_t capacity) {
  if (pending_at_ == pending_.size()) {
    pending_.clear();
    pending_at_ = 0;
    if (auto produced = produce(); !produced) return produced.error();
    // Inside one transaction every pass reads the same rows; the size was declared already.
    if (pending_.empty()) {
      // `produced_` counts the bytes handed out since begin, so this compares the whole text with
      // the measured size.
      if (produced_ != size_) return Error{"Backup-Daten haben sich beim Schreiben geaendert."};
      // The callback is cleared before it runs, so another read at the end does not call it twice.
      // A later pass calls it only if it has been set again.
      if (at_end) std::exchange(at_end, nullptr)();
    }
  }
  const std::size_t count = std::min(capacity, pending_.size() - pending_at_);
  std::memcpy(out, pending_.data() + pending_at_, count);
  pending_at_ += count;
  produced_ += count;
  return count;
}

// The count is at most what is left, so `at_` stops at the text's end and further calls return
// zero.
Result<std::size_t> TextDataSource::read(char* out, std::size_t capacity) {
  const std::size_t count = std::min(capacity, text_.size() - at_);
  std::memcpy(out, text_.data() + at_, count);
  at_ += count;
  return count;
}

}  // namespace korvan::backup
