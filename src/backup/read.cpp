#include "backup/read.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "shell/text_codec.h"

namespace korvan::backup {
namespace {

using database::Statement;

// One column into one field; fields and the query's columns share their order.
Result<void> read_column(const Statement& row, int column, std::string& out) {
  auto text = row.text(column);
  if (!text) return text.error();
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
  out.emplace();
  return read_column(row, column, *out);
}

Result<void> read_column(const Statement& row, int column, std::int64_t& out) {
  auto number = row.integer(column);
  if (!number) return number.error();
  out = number.value();
  return {};
}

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

struct Read {
  std::string_view all;
  std::string_view one_deck;
  std::string_view sentence;
};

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

template <typename Record>
Result<void> run(database::Connection& connection, const Read& read,
                 const std::optional<std::string>& deck_id, std::vector<Record>& out) {
  return read_list(connection, deck_id ? read.one_deck : read.all, deck_id, read.sentence, out);
}

}  // namespace

Result<BackupData> load_backup_data(database::Connection& connection,
                                    const std::optional<std::string>& deck_id) {
  BackupData data;
  if (auto read = run(connection, kSubjectAreas, deck_id, data.subject_areas); !read) {
    return read.error();
  }
  if (auto read = run(connection, kDecks, deck_id, data.decks); !read) return read.error();
  if (deck_id && data.decks.empty()) {
    return Error{"Das ausgewaehlte Deck wurde nicht gefunden."};
  }
  if (auto read = run(connection, kNotes, deck_id, data.notes); !read) return read.error();
  if (auto read = run(connection, kCards, deck_id, data.cards); !read) return read.error();
  if (auto read = run(connection, kReviews, deck_id, data.reviews); !read) return read.error();
  if (auto read = run(connection, kCardMedia, deck_id, data.card_media); !read) {
    return read.error();
  }
  if (auto read = run(connection, kNoteMedia, deck_id, data.note_media); !read) {
    return read.error();
  }
  return data;
}

}  // namespace korvan::backup
