// What the note commands share: the records they exchange with the page, trimming of card
// sides, the connection-and-transaction frame and the reading and writing of a note's cards.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "database/connection.h"
#include "json/reader.h"
#include "result.h"

namespace korvan::card_persistence {

// `text` without Unicode White_Space at either end. Only card fronts and backs are trimmed.
std::string_view trim_white_space(std::string_view text);
inline bool is_blank(std::string_view text) { return trim_white_space(text).empty(); }

// The single-card commands' first check: "basic", "typed-recall" or "multiple-choice", exactly.
Result<void> check_single_card_type(const std::string& card_type);

// One card a multi-card note is to have.
struct CardVariant {
  std::string card_id;
  std::string template_key;
  std::string front;
  std::string back;
};

// The three variant records share one shape and differ only in the name their read errors use.
template <typename Name>
struct VariantInput : CardVariant {
  static constexpr std::string_view kRecordName = Name::value;
  static constexpr auto record_fields() {
    return std::tuple{json::field("cardId", &CardVariant::card_id),
                      json::field("templateKey", &CardVariant::template_key),
                      json::field("front", &CardVariant::front),
                      json::field("back", &CardVariant::back)};
  }
};

// Answer of create_single_card_note.
struct SingleCardRecord {
  std::string id;
  std::string note_id;
  std::string deck_id;
  std::string front;
  std::string back;
  std::string created_at;
  std::string to_json() const;
};

// One card of a multi-card create's answer; ClozeCardRecord, ReverseCardRecord and
// ImageOcclusionCardRecord are this shape.
struct NoteCardRecord {
  std::string id;
  std::string note_id;
  std::string deck_id;
  std::string template_key;
  std::string front;
  std::string back;
  std::string created_at;
  std::string to_json() const;
};

template <typename Variant>
std::vector<NoteCardRecord> build_card_records(std::span<const Variant> variants,
                                               const std::string& note_id,
                                               const std::string& deck_id,
                                               const std::string& created_at) {
  std::vector<NoteCardRecord> records;
  records.reserve(variants.size());
  for (const CardVariant& variant : variants) {
    records.push_back({variant.card_id, note_id, deck_id, variant.template_key,
                       std::string(trim_white_space(variant.front)),
                       std::string(trim_white_space(variant.back)), created_at});
  }
  return records;
}

template <typename Variant>
std::unordered_set<std::string> requested_template_keys(std::span<const Variant> variants) {
  std::unordered_set<std::string> keys;
  for (const CardVariant& variant : variants) keys.insert(variant.template_key);
  return keys;
}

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
// rolled back (unless committed) before the connection closes.
struct Session {
  database::Connection connection;
  database::Transaction transaction;
};

// connect_database, then BEGIN; a failure is already the command's answer text.
Result<Session> open_session(const std::string& database_path);

// The card a multi-card update was called with, and its note as the LEFT JOIN found it.
struct EditedCard {
  std::string deck_id;
  std::optional<std::string> note_id;
  std::optional<std::string> note_type;
  std::optional<std::string> created_at;  // read only by the updates that need it
};

enum class EditedCardColumns {
  without_created_at,
  created_at_before_type,  // deck_id, note_id, created_at, note_type
  created_at_after_type,   // deck_id, note_id, note_type, created_at
};

// No card: an empty optional.
Result<std::optional<EditedCard>> read_edited_card(database::Connection& connection,
                                                             const std::string& card_id,
                                                             EditedCardColumns columns);

struct CurrentCard {
  std::string id;
  std::string template_key;
};

// The note's cards in the order SQLite gives them.
Result<std::vector<CurrentCard>> read_current_cards(database::Connection& connection,
                                                              const std::string& note_id);

// Template key → card id; of two cards with one key, the one read later wins.
std::map<std::string, std::string> card_map(std::span<const CurrentCard> cards);

// Inserts new cards one at a time through one prepared statement; the first failure stops.
class CardInserter {
 public:
  static Result<CardInserter> prepare(database::Connection& connection);
  Result<void> insert(const CardVariant& variant, const std::string& deck_id,
                                          const std::string& note_id,
                                          const std::string& created_at);

 private:
  explicit CardInserter(database::Statement insert) : insert_(std::move(insert)) {}
  database::Statement insert_;
};

// Writes the variants' cards of an update: a key the note has updates that card's sides, a new
// key inserts a card with the variant's id.
class VariantCardWriter {
 public:
  static Result<VariantCardWriter> prepare(database::Connection& connection);

  Result<void> write(const CardVariant& variant,
                                         const std::map<std::string, std::string>& current,
                                         const std::string& deck_id, const std::string& note_id,
                                         const std::string& created_at);
  Result<void> remove(const std::string& card_id);

 private:
  VariantCardWriter(database::Statement update, CardInserter inserter,
                    database::Statement remove)
      : update_(std::move(update)), inserter_(std::move(inserter)), remove_(std::move(remove)) {}

  database::Statement update_;
  CardInserter inserter_;
  database::Statement remove_;
};

// An update's cards: each variant written (a new key inserts a card created at `created_at`),
// then the note's cards whose key no variant names deleted, in the order they were read.
// Deletions come last: a variant reusing the id of a card about to go fails on the primary key.
template <typename Variant>
Result<void> replace_variant_cards(database::Connection& connection,
                                                       std::span<const Variant> variants,
                                                       std::span<const CurrentCard> rows,
                                                       const std::string& deck_id,
                                                       const std::string& note_id,
                                                       const std::string& created_at) {
  const auto current = card_map(rows);
  const auto requested = requested_template_keys(variants);
  auto writer = VariantCardWriter::prepare(connection);
  if (!writer) return writer.error();
  for (const auto& variant : variants) {
    auto written = writer.value().write(variant, current, deck_id, note_id, created_at);
    if (!written) return written;
  }
  for (const auto& row : rows) {
    if (requested.contains(row.template_key)) continue;
    if (auto removed = writer.value().remove(row.id); !removed) return removed;
  }
  return {};
}

struct CreateTexts {
  // INSERT of the note row with ?1 id, ?2 deck, ?3 content, ?4 time; the family's type is a
  // literal in it.
  std::string_view insert_note_sql;
  std::string_view save_failed;  // "… konnte nicht gespeichert werden"
  std::string_view commit_failed;
};

// The multi-card creates: the note row, `after_note` (the image row of an occlusion note),
// then one card per variant in order; answers the card records.
template <typename Variant, typename AfterNote>
Result<std::vector<NoteCardRecord>> create_multi_card_note(const CreateTexts& texts, const std::string& database_path,
                                    const std::string& note_id, const std::string& deck_id,
                                    const std::string& content_json,
                                    const std::vector<Variant>& variants,
                                    const std::string& created_at, AfterNote&& after_note) {
  auto session = open_session(database_path);
  if (!session) return session.error();
  auto& [connection, transaction] = session.value();
  auto written =
      connection.execute(texts.insert_note_sql, {note_id, deck_id, content_json, created_at});
  if (written) written = after_note(connection);
  if (written) {
    auto inserter = CardInserter::prepare(connection);
    if (!inserter) written = inserter.error();
    for (std::size_t i = 0; written && i < variants.size(); ++i) {
      written = inserter.value().insert(variants[i], deck_id, note_id, created_at);
    }
  }
  if (!written) return failed(texts.save_failed, written.error());
  if (auto commit = transaction.commit(); !commit) {
    return failed(texts.commit_failed, commit.error());
  }
  return build_card_records(std::span<const Variant>(variants), note_id, deck_id, created_at);
}

}  // namespace korvan::card_persistence
