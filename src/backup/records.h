// The rows of a backup's data.json: one record per table row, each field the column of the
// same meaning (type → cardType; every other key is its column's name in camelCase). Fields
// are declared in the order of the written keys and of the array form; the same order names
// the columns of the export's queries.
//
// Texts travel unchanged both ways; content_json, fsrs_state and log_json are carried as texts
// (one JSON string each), never as nested JSON.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/reader.h"
#include "result.h"

namespace korvan::backup {

struct BackupSubjectArea {
  std::string id;
  std::string name;
  std::int64_t sort_order = 0;
  std::string created_at;
  static constexpr std::string_view kRecordName = "BackupSubjectArea";
  static constexpr auto record_fields() {
    return std::tuple{json::field("id", &BackupSubjectArea::id),
                      json::field("name", &BackupSubjectArea::name),
                      json::field("sortOrder", &BackupSubjectArea::sort_order),
                      json::field("createdAt", &BackupSubjectArea::created_at)};
  }
  bool operator==(const BackupSubjectArea&) const = default;
};

struct BackupDeck {
  std::string id;
  std::string name;
  std::string description;
  std::string created_at;
  std::optional<std::string> subject_area_id;
  std::int64_t sort_order = 0;
  std::optional<std::string> cover_path;
  std::optional<std::string> cover_mime_type;
  std::optional<std::string> cover_original_name;
  static constexpr std::string_view kRecordName = "BackupDeck";
  static constexpr auto record_fields() {
    return std::tuple{json::field("id", &BackupDeck::id),
                      json::field("name", &BackupDeck::name),
                      json::field("description", &BackupDeck::description),
                      json::field("createdAt", &BackupDeck::created_at),
                      json::defaulted_field("subjectAreaId", &BackupDeck::subject_area_id),
                      json::defaulted_field("sortOrder", &BackupDeck::sort_order),
                      json::field("coverPath", &BackupDeck::cover_path),
                      json::field("coverMimeType", &BackupDeck::cover_mime_type),
                      json::field("coverOriginalName", &BackupDeck::cover_original_name)};
  }
  bool operator==(const BackupDeck&) const = default;
};

struct BackupNote {
  std::string id;
  std::string deck_id;
  std::string card_type;
  std::string content_json;
  std::string created_at;
  std::string updated_at;
  static constexpr std::string_view kRecordName = "BackupNote";
  static constexpr auto record_fields() {
    return std::tuple{json::field("id", &BackupNote::id),
                      json::field("deckId", &BackupNote::deck_id),
                      json::field("cardType", &BackupNote::card_type),
                      json::field("contentJson", &BackupNote::content_json),
                      json::field("createdAt", &BackupNote::created_at),
                      json::field("updatedAt", &BackupNote::updated_at)};
  }
  bool operator==(const BackupNote&) const = default;
};

struct BackupCard {
  std::string id;
  std::string deck_id;
  std::string front;
  std::string back;
  std::string created_at;
  std::optional<std::string> fsrs_state;
  std::optional<std::string> next_review_at;
  std::optional<std::string> last_review_at;
  std::optional<std::string> note_id;
  std::optional<std::string> template_key;
  static constexpr std::string_view kRecordName = "BackupCard";
  static constexpr auto record_fields() {
    return std::tuple{json::field("id", &BackupCard::id),
                      json::field("deckId", &BackupCard::deck_id),
                      json::field("front", &BackupCard::front),
                      json::field("back", &BackupCard::back),
                      json::field("createdAt", &BackupCard::created_at),
                      json::field("fsrsState", &BackupCard::fsrs_state),
                      json::field("nextReviewAt", &BackupCard::next_review_at),
                      json::field("lastReviewAt", &BackupCard::last_review_at),
                      json::field("noteId", &BackupCard::note_id),
                      json::field("templateKey", &BackupCard::template_key)};
  }
  bool operator==(const BackupCard&) const = default;
};

struct BackupReview {
  std::string id;
  std::string card_id;
  std::int64_t rating = 0;
  std::string reviewed_at;
  std::string scheduled_at;
  std::int64_t state_before = 0;
  std::int64_t state_after = 0;
  std::string log_json;
  static constexpr std::string_view kRecordName = "BackupReview";
  static constexpr auto record_fields() {
    return std::tuple{json::field("id", &BackupReview::id),
                      json::field("cardId", &BackupReview::card_id),
                      json::field("rating", &BackupReview::rating),
                      json::field("reviewedAt", &BackupReview::reviewed_at),
                      json::field("scheduledAt", &BackupReview::scheduled_at),
                      json::field("stateBefore", &BackupReview::state_before),
                      json::field("stateAfter", &BackupReview::state_after),
                      json::field("logJson", &BackupReview::log_json)};
  }
  bool operator==(const BackupReview&) const = default;
};

struct BackupCardMedia {
  std::string id;
  std::string card_id;
  std::string side;
  std::string relative_path;
  std::string mime_type;
  std::string original_name;
  std::int64_t sort_order = 0;
  static constexpr std::string_view kRecordName = "BackupCardMedia";
  static constexpr auto record_fields() {
    return std::tuple{json::field("id", &BackupCardMedia::id),
                      json::field("cardId", &BackupCardMedia::card_id),
                      json::field("side", &BackupCardMedia::side),
                      json::field("relativePath", &BackupCardMedia::relative_path),
                      json::field("mimeType", &BackupCardMedia::mime_type),
                      json::field("originalName", &BackupCardMedia::original_name),
                      json::field("sortOrder", &BackupCardMedia::sort_order)};
  }
  bool operator==(const BackupCardMedia&) const = default;
};

struct BackupNoteMedia {
  std::string id;
  std::string note_id;
  std::string role;
  std::string relative_path;
  std::string mime_type;
  std::string original_name;
  std::int64_t sort_order = 0;
  static constexpr std::string_view kRecordName = "BackupNoteMedia";
  static constexpr auto record_fields() {
    return std::tuple{json::field("id", &BackupNoteMedia::id),
                      json::field("noteId", &BackupNoteMedia::note_id),
                      json::field("role", &BackupNoteMedia::role),
                      json::field("relativePath", &BackupNoteMedia::relative_path),
                      json::field("mimeType", &BackupNoteMedia::mime_type),
                      json::field("originalName", &BackupNoteMedia::original_name),
                      json::field("sortOrder", &BackupNoteMedia::sort_order)};
  }
  bool operator==(const BackupNoteMedia&) const = default;
};

struct BackupData {
  std::vector<BackupSubjectArea> subject_areas;
  std::vector<BackupDeck> decks;
  std::vector<BackupNote> notes;
  std::vector<BackupCard> cards;
  std::vector<BackupReview> reviews;
  std::vector<BackupCardMedia> card_media;
  std::vector<BackupNoteMedia> note_media;
  static constexpr std::string_view kRecordName = "BackupData";
  static constexpr auto record_fields() {
    return std::tuple{json::defaulted_field("subjectAreas", &BackupData::subject_areas),
                      json::field("decks", &BackupData::decks),
                      json::field("notes", &BackupData::notes),
                      json::field("cards", &BackupData::cards),
                      json::field("reviews", &BackupData::reviews),
                      json::field("cardMedia", &BackupData::card_media),
                      json::field("noteMedia", &BackupData::note_media)};
  }
  bool operator==(const BackupData&) const = default;
};

// data.json read by the same rules as BackupData (keys, their order, defaults, every error
// text), its records handed one by one to the list's sink instead of being kept.
struct BackupDataSinks {
  json::ListSink<BackupSubjectArea> subject_areas;
  json::ListSink<BackupDeck> decks;
  json::ListSink<BackupNote> notes;
  json::ListSink<BackupCard> cards;
  json::ListSink<BackupReview> reviews;
  json::ListSink<BackupCardMedia> card_media;
  json::ListSink<BackupNoteMedia> note_media;
  static constexpr std::string_view kRecordName = "BackupData";
  static constexpr auto record_fields() {
    return std::tuple{json::defaulted_field("subjectAreas", &BackupDataSinks::subject_areas),
                      json::field("decks", &BackupDataSinks::decks),
                      json::field("notes", &BackupDataSinks::notes),
                      json::field("cards", &BackupDataSinks::cards),
                      json::field("reviews", &BackupDataSinks::reviews),
                      json::field("cardMedia", &BackupDataSinks::card_media),
                      json::field("noteMedia", &BackupDataSinks::note_media)};
  }
};

// Sinks that append every list but the reviews to `data`'s lists.
BackupDataSinks sinks_into(BackupData& data);

// The text of data.json, laid out as data_text.h shows.
std::string print_backup_data(const BackupData& data);
// data.json's bytes back into records, or the reader's error text (with its position).
Result<BackupData> read_backup_data(std::string_view text);

// Two subject areas may not share a name under this key. It must be the database's own rule,
// the unique index on `name COLLATE NOCASE`: only A–Z fold to a–z, every other byte (umlauts,
// other scripts, white space) compares exactly. A wider rule on restore (full Unicode
// lower-casing, trimming) would refuse backups of collections the database accepted — "Übung"
// and "übung" are two names here — and a narrower one would let a restore fail on the index.
std::string subject_area_name_key(std::string_view name);

}  // namespace korvan::backup
