#include "backup/validate.h"

#include <future>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "backup/archive_reader.h"
#include "backup/archive_rules.h"
#include "card_persistence/note_types.h"
#include "card_persistence/unicode_trim.h"
#include "json/reader.h"
#include "text_limits.h"

namespace korvan::backup {
namespace {

using card_persistence::is_blank;

Error message(std::string text) { return Error{std::move(text)}; }

// The expected image entries; the first refused path is the answer.
class ExpectedEntries {
 public:
  Result<void> add(std::string_view value, std::string_view prefix) {
    auto name = archive_name_for(value, prefix);
    if (!name) return name.error();
    names_.insert(std::move(name).value());
    return {};
  }
  const std::set<std::string>& names() const { return names_; }

 private:
  std::set<std::string> names_;
};

// The ids of one list, each non-blank and once, as a set.
template <typename Record>
Result<std::unordered_set<std::string_view>> unique_ids(std::string_view label,
                                                        const std::vector<Record>& records) {
  std::unordered_set<std::string_view> ids;
  ids.reserve(records.size());
  for (const auto& record : records) {
    if (is_blank(record.id)) return message(std::string(label) + " enthaelt eine leere ID.");
    if (!ids.insert(record.id).second) {
      return message(std::string(label) + " enthaelt eine doppelte ID: " + record.id);
    }
  }
  return ids;
}

// From this many notes, cards and reviews on, their checks run side by side.
constexpr std::size_t kParallelRecords = 10'000;

bool is_json(std::string_view text) {
  json::Reader reader(text, json::Form::document);
  return reader.skip_value().ok() && reader.finish().ok();
}

// The index of the first record whose JSON text (`text` points to it, or is null for none) is
// not exactly one JSON value; the list's size when every one is.
template <typename Record, typename Text>
std::size_t first_invalid_json(const std::vector<Record>& records, Text text) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string* json = text(records[i]);
    if (json != nullptr && !is_json(*json)) return i;
  }
  return records.size();
}

}  // namespace

Result<void> validate_json(std::string_view label, std::string_view text) {
  json::Reader reader(text, json::Form::document);
  auto checked = reader.skip_value();
  if (checked) checked = reader.finish();
  if (!checked) {
    return message(std::string(label) + " enthaelt ungueltiges JSON: " + checked.error().text);
  }
  return {};
}

Result<void> validate_counts(const BackupManifestFile& manifest, const BackupData& data,
                             std::uint64_t review_count) {
  const auto& counts = manifest.counts;
  if (counts.subject_area_count != data.subject_areas.size()) {
    return message("Fachgebiets-Anzahl im Backup-Manifest stimmt nicht.");
  }
  if (counts.deck_count != data.decks.size()) {
    return message("Deck-Anzahl im Backup-Manifest stimmt nicht.");
  }
  if (counts.note_count != data.notes.size()) {
    return message("Notiz-Anzahl im Backup-Manifest stimmt nicht.");
  }
  if (counts.card_count != data.cards.size()) {
    return message("Karten-Anzahl im Backup-Manifest stimmt nicht.");
  }
  if (counts.review_count != review_count) {
    return message("Review-Anzahl im Backup-Manifest stimmt nicht.");
  }
  return {};
}

Result<void> validate_relations(const BackupData& data, const ReviewDigest& reviews,
                                std::uint64_t media_count,
                                const std::set<std::string>& entry_names) {
  auto deck_ids = unique_ids("Decks", data.decks);
  if (!deck_ids) return deck_ids.error();
  auto area_ids = unique_ids("Fachgebiete", data.subject_areas);
  if (!area_ids) return area_ids.error();

  // Names compare as the database's unique index compares them, so that every collection the
  // database holds restores, and none fails on the index instead.
  std::unordered_set<std::string> area_names;
  for (const auto& area : data.subject_areas) {
    if (is_blank(area.name)) return message("Fachgebiet " + area.id + " besitzt keinen Namen.");
    if (area.sort_order < 0) {
      return message("Fachgebiet " + area.id + " besitzt eine ungueltige Sortierung.");
    }
    if (!area_names.insert(subject_area_name_key(area.name)).second) {
      return message("Backup enthaelt doppelte Fachgebietsnamen.");
    }
  }
  for (const auto& deck : data.decks) {
    if (deck.sort_order < 0)
      return message("Deck " + deck.id + " besitzt eine ungueltige Sortierung.");
    if (deck.subject_area_id && !area_ids.value().contains(*deck.subject_area_id)) {
      return message("Deck " + deck.id + " verweist auf ein unbekanntes Fachgebiet.");
    }
  }

  // The work on the three large lists runs side by side for a large backup (where threads are
  // to be had); every answer is still taken in the order below, so the first failing check
  // stays the answer.
  const auto policy = data.notes.size() + data.cards.size() >= kParallelRecords
                          ? std::launch::async | std::launch::deferred
                          : std::launch::deferred;
  auto note_ids_ahead = std::async(policy, [&] { return unique_ids("Notizen", data.notes); });
  auto card_ids_ahead = std::async(policy, [&] { return unique_ids("Karten", data.cards); });
  auto note_decks_ahead = std::async(policy, [&] {
    std::unordered_map<std::string_view, std::string_view> note_decks;
    note_decks.reserve(data.notes.size());
    for (const auto& note : data.notes) note_decks.emplace(note.id, note.deck_id);
    return note_decks;
  });
  auto bad_note_ahead = std::async(policy, [&] {
    return first_invalid_json(data.notes,
                              [](const BackupNote& note) { return &note.content_json; });
  });
  auto bad_card_ahead = std::async(policy, [&] {
    return first_invalid_json(data.cards, [](const BackupCard& card) {
      return card.fsrs_state ? &*card.fsrs_state : nullptr;
    });
  });

  auto note_ids = note_ids_ahead.get();
  if (!note_ids) return note_ids.error();
  auto card_ids = card_ids_ahead.get();
  if (!card_ids) return card_ids.error();
  if (auto review_ids = reviews.unique_ids(); !review_ids) return review_ids;
  if (auto ids = unique_ids("Kartenmedien", data.card_media); !ids) return ids.error();
  if (auto ids = unique_ids("Notizmedien", data.note_media); !ids) return ids.error();

  const auto note_decks = note_decks_ahead.get();
  const std::size_t bad_note = bad_note_ahead.get();
  for (std::size_t i = 0; i < data.notes.size(); ++i) {
    const auto& note = data.notes[i];
    if (!deck_ids.value().contains(note.deck_id)) {
      return message("Notiz " + note.id + " verweist auf ein unbekanntes Deck.");
    }
    if (!card_persistence::find_note_type(note.card_type)) {
      return message("Nicht unterstuetzter Kartentyp im Backup: " + note.card_type);
    }
    if (note.content_json.size() > kMaxNoteContentBytes) {
      return message("Notiz " + note.id + " besitzt einen Inhalt ueber 4 MB.");
    }
    if (i == bad_note) return validate_json("Notizinhalt", note.content_json);
  }
  const std::size_t bad_card = bad_card_ahead.get();
  for (std::size_t i = 0; i < data.cards.size(); ++i) {
    const auto& card = data.cards[i];
    if (!deck_ids.value().contains(card.deck_id)) {
      return message("Karte " + card.id + " verweist auf ein unbekanntes Deck.");
    }
    if (card.note_id) {
      const auto note = note_decks.find(*card.note_id);
      if (note == note_decks.end()) {
        return message("Karte " + card.id + " verweist auf eine unbekannte Notiz.");
      }
      if (note->second != card.deck_id) {
        return message("Karte " + card.id +
                       " und zugehoerige Notiz liegen in unterschiedlichen Decks.");
      }
    }
    if (card.front.size() > kMaxCardSideBytes) {
      return message("Karte " + card.id + " besitzt eine Vorderseite ueber 1 MB.");
    }
    if (card.back.size() > kMaxCardSideBytes) {
      return message("Karte " + card.id + " besitzt eine Rueckseite ueber 1 MB.");
    }
    if (i == bad_card) return validate_json("FSRS-Lernstand", *card.fsrs_state);
  }
  if (auto checked = reviews.cards_and_logs(card_ids.value()); !checked) return checked;

  ExpectedEntries expected;
  for (const auto& media : data.card_media) {
    if (!card_ids.value().contains(media.card_id)) {
      return message("Kartenmedium " + media.id + " verweist auf eine unbekannte Karte.");
    }
    if (media.side != "front" && media.side != "back") {
      return message("Kartenmedium " + media.id + " besitzt eine ungueltige Seite.");
    }
    if (auto added = expected.add(media.relative_path, kMediaPrefix); !added) return added;
  }
  for (const auto& media : data.note_media) {
    if (!note_ids.value().contains(media.note_id)) {
      return message("Notizmedium " + media.id + " verweist auf eine unbekannte Notiz.");
    }
    if (auto added = expected.add(media.relative_path, kMediaPrefix); !added) return added;
  }
  for (const auto& deck : data.decks) {
    if (!deck.cover_path) continue;
    if (auto added = expected.add(*deck.cover_path, kCoverPrefix); !added) return added;
  }
  if (media_count != expected.names().size()) {
    return message("Medien-Anzahl im Backup-Manifest stimmt nicht.");
  }
  std::set<std::string> names = expected.names();
  names.insert("manifest.json");
  names.insert("data.json");
  if (names != entry_names) {
    return message("Backup enthaelt unerwartete oder nicht referenzierte Dateien.");
  }
  return {};
}

Result<ValidatedBackup> read_validated_backup(const std::string& path) {
  auto raw = read_backup_archive(path);
  if (!raw) return raw.error();
  const auto& manifest = raw.value().manifest;
  const auto& data = raw.value().data;
  if (auto checked =
          check_manifest({manifest.format, manifest.version, manifest.scope, manifest.app_version,
                          manifest.exported_at, data.decks.size()});
      !checked) {
    return checked.error();
  }
  const ReviewDigest& reviews = raw.value().reviews;
  if (auto counted = validate_counts(manifest, data, reviews.count()); !counted) {
    return counted.error();
  }
  if (auto related =
          validate_relations(data, reviews, manifest.counts.media_count, raw.value().entry_names);
      !related) {
    return related.error();
  }
  return ValidatedBackup{
      std::move(raw.value().manifest), std::move(raw.value().data), reviews.count(), path,
      raw.value().data_size,           raw.value().data_crc};
}

}  // namespace korvan::backup
