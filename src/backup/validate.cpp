/*
 * Reads an archive, then judges it in widening steps: the manifest alone, its counts against the
 * lists, and last the relations between the records and the archive's entries. The relation check
 * first turns the id lists into sets, and the later loops look up decks, notes and cards in those
 * sets. The sets and maps hold views, not copies, so the backup data and the digests must outlive
 * them and stay unmoved until the checks are done. Only then are the manifest and the data moved
 * into the result, while notes, cards and reviews leave just their counts.
 */
#include "backup/validate.h"

#include <future>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "backup/archive_reader.h"
#include "backup/archive_rules.h"
#include "card_persistence/unicode_trim.h"
#include "json/reader.h"

namespace korvan::backup {
namespace {

using card_persistence::is_blank;

Error message(std::string text) { return Error{std::move(text)}; }

// The expected image entries; the first refused path is the answer.
class ExpectedEntries {
 public:
  // Records that resolve to the same archive name leave one entry in the set, so an image shared
  // by several records is expected once.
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
Result<std::unordered_set<std::string_view>> unique_ids(std::string_view label,
                                                        const std::vector<std::string_view>& ids) {
  // The set holds the views it is given: it is usable only as long as the texts behind `ids` live.
  std::unordered_set<std::string_view> set;
  set.reserve(ids.size());
  for (const auto id : ids) {
    if (is_blank(id)) return message(std::string(label) + " enthaelt eine leere ID.");
    if (!set.insert(id).second) {
      return message(std::string(label) + " enthaelt eine doppelte ID: " + std::string(id));
    }
  }
  return set;
}

// Collects views of the records' own id strings; the loop takes each record by reference, since a
// view into a copy would dangle. The call at the end picks the overload above, because a plain
// function wins over a template when both match equally well.
template <typename Record>
Result<std::unordered_set<std::string_view>> unique_ids(std::string_view label,
                                                        const std::vector<Record>& records) {
  std::vector<std::string_view> ids;
  ids.reserve(records.size());
  for (const auto& record : records) ids.emplace_back(record.id);
  return unique_ids(label, ids);
}

// From this many notes and cards on, their id sets are built side by side.
constexpr std::size_t kParallelRecords = 10'000;

}  // namespace

// `skip_value` alone would accept `{} x`, as it stops after the first value; `finish` then refuses
// what follows. It runs only when the value itself was good, so the error reported is the first
// one met.
Result<void> validate_json(std::string_view label, std::string_view text) {
  json::Reader reader(text, json::Form::document);
  auto checked = reader.skip_value();
  if (checked) checked = reader.finish();
  if (!checked) {
    return message(std::string(label) + " enthaelt ungueltiges JSON: " + checked.error().text);
  }
  return {};
}

// The note, card and review numbers come in separately because `data` does not carry those lists.
// The manifest's media count is not compared here: it counts distinct images, which are known only
// once `validate_relations` has gathered their names.
Result<void> validate_counts(const BackupManifestFile& manifest, const BackupData& data,
                             std::uint64_t note_count, std::uint64_t card_count,
                             std::uint64_t review_count) {
  const auto& counts = manifest.counts;
  if (counts.subject_area_count != data.subject_areas.size()) {
    return message("Fachgebiets-Anzahl im Backup-Manifest stimmt nicht.");
  }
  if (counts.deck_count != data.decks.size()) {
    return message("Deck-Anzahl im Backup-Manifest stimmt nicht.");
  }
  if (counts.note_count != note_count) {
    return message("Notiz-Anzahl im Backup-Manifest stimmt nicht.");
  }
  if (counts.card_count != card_count) {
    return message("Karten-Anzahl im Backup-Manifest stimmt nicht.");
  }
  if (counts.review_count != review_count) {
    return message("Review-Anzahl im Backup-Manifest stimmt nicht.");
  }
  return {};
}

// The order matters: ids are proved unique before anything is looked up by them, decks and areas
// before the notes and cards that point to them, and cards before the reviews and media. The image
// names come last, when the records naming them have passed.
Result<void> validate_relations(const BackupData& data, const NoteDigest& notes,
                                const CardDigest& cards, const ReviewDigest& reviews,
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
    // A deck without a subject area is valid; only an area that is named has to exist.
    if (deck.subject_area_id && !area_ids.value().contains(*deck.subject_area_id)) {
      return message("Deck " + deck.id + " verweist auf ein unbekanntes Fachgebiet.");
    }
  }

  // The sets of the two large lists are built side by side for a large backup (where threads
  // are to be had); every answer is still taken in the order below, so the first failing check
  // stays the answer.
  const auto policy = notes.size() + cards.size() >= kParallelRecords
                          ? std::launch::async | std::launch::deferred
                          : std::launch::deferred;
  // Below the threshold the work is deferred and runs inside `get()` on this thread: 4,000 notes
  // and 5,999 cards stay deferred, one card more allows threads. The lambdas only read the
  // digests, so both may run at once.
  auto note_ids_ahead = std::async(policy, [&] { return unique_ids("Notizen", notes.ids()); });
  auto card_ids_ahead = std::async(policy, [&] { return unique_ids("Karten", cards.ids()); });

  auto note_ids = note_ids_ahead.get();
  // Returning here with the card set still being built is sound: the destructor of a future from
  // `std::async` waits for a started task, so its references stay valid, and a deferred task is
  // simply never run.
  if (!note_ids) return note_ids.error();
  auto card_ids = card_ids_ahead.get();
  if (!card_ids) return card_ids.error();
  if (auto review_ids = reviews.unique_ids(); !review_ids) return review_ids;
  if (auto ids = unique_ids("Kartenmedien", data.card_media); !ids) return ids.error();
  if (auto ids = unique_ids("Notizmedien", data.note_media); !ids) return ids.error();

  // The digest's fault is held back until the loop reaches its index, which keeps the answers in
  // list order. With a fault at note 5 and an unknown deck at note 3, note 3 is reported; within
  // one note the deck check goes first.
  const auto& note_fault = notes.fault();
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (!deck_ids.value().contains(notes.deck_ids()[i])) {
      return message("Notiz " + std::string(notes.ids()[i]) +
                     " verweist auf ein unbekanntes Deck.");
    }
    if (note_fault && note_fault->index == i) return message(note_fault->text);
  }
  // Each note's deck, by the note's place in its list (the ids are unique by now).
  std::unordered_map<std::string_view, std::size_t> note_places;
  note_places.reserve(notes.size());
  for (std::size_t i = 0; i < notes.size(); ++i) note_places.emplace(notes.ids()[i], i);
  const auto& card_fault = cards.fault();
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const std::string_view deck_id = cards.deck_ids()[i];
    const auto card = [&] { return std::string(cards.ids()[i]); };
    if (!deck_ids.value().contains(deck_id)) {
      return message("Karte " + card() + " verweist auf ein unbekanntes Deck.");
    }
    // A view with a null pointer marks a card without a note. An empty view that is not null still
    // counts as an id and is looked up.
    if (const std::string_view note_id = cards.note_ids()[i]; note_id.data() != nullptr) {
      const auto note = note_places.find(note_id);
      if (note == note_places.end()) {
        return message("Karte " + card() + " verweist auf eine unbekannte Notiz.");
      }
      // The place found indexes the digest's parallel lists, so the note's deck is read without a
      // second map. A card has to lie in the same deck as its note.
      if (notes.deck_ids()[note->second] != deck_id) {
        return message("Karte " + card() +
                       " und zugehoerige Notiz liegen in unterschiedlichen Decks.");
      }
    }
    if (card_fault && card_fault->index == i) return message(card_fault->text);
  }
  // Needs the finished card set; the digest looks up each distinct card once, however many reviews
  // name it.
  if (auto checked = reviews.cards_and_logs(card_ids.value()); !checked) return checked;

  ExpectedEntries expected;
  for (const auto& media : data.card_media) {
    if (!card_ids.value().contains(media.card_id)) {
      return message("Kartenmedium " + media.id + " verweist auf eine unbekannte Karte.");
    }
    if (media.side != "front" && media.side != "back") {
      return message("Kartenmedium " + media.id + " besitzt eine ungueltige Seite.");
    }
    // Card and note media share one prefix, so the same path in both lists gives a single expected
    // entry.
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
  // Distinct names are compared, not records: two media records with the same path and one deck
  // cover make a count of 2, not 3.
  if (media_count != expected.names().size()) {
    return message("Medien-Anzahl im Backup-Manifest stimmt nicht.");
  }
  // The two JSON files join only after the media count, which leaves them out. Comparing whole
  // sets then catches both directions: an image that a record names but the archive lacks, and an
  // entry that no record names.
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
  const NoteDigest& notes = raw.value().notes;
  const CardDigest& cards = raw.value().cards;
  // Counts are cheap to compare, so a mismatch ends the work before any id set is built.
  if (auto counted = validate_counts(manifest, data, notes.size(), cards.size(), reviews.count());
      !counted) {
    return counted.error();
  }
  if (auto related = validate_relations(data, notes, cards, reviews, manifest.counts.media_count,
                                        raw.value().entry_names);
      !related) {
    return related.error();
  }
  // The digests are members of their own, so their sizes can still be read after the manifest and
  // the data are moved out. The size and checksum noted while reading travel along with the path.
  return ValidatedBackup{std::move(raw.value().manifest),
                         std::move(raw.value().data),
                         notes.size(),
                         cards.size(),
                         reviews.count(),
                         path,
                         raw.value().data_size,
                         raw.value().data_crc};
}

}  // namespace korvan::backup
