/*
 * Gathers the ids and references of notes and cards as they arrive, and checks each record's own
 * fields until the first fault. Both add methods store the ids before checking, so the lists stay
 * complete and aligned by index even after a fault.
 */
#include "backup/record_digest.h"

#include <algorithm>

#include "backup/validate.h"
#include "card_persistence/note_types.h"
#include "text_limits.h"

namespace korvan::backup {
namespace {

// Cards and notes come deck by deck: a deck id like the one before shares its text.
std::string_view keep_deck(TextBlocks& texts, const std::vector<std::string_view>& kept,
                           std::string_view deck_id) {
  // Only the id directly before is compared: for decks A, A, B, A the text of A is kept twice.
  if (!kept.empty() && kept.back() == deck_id) return kept.back();
  return texts.keep(deck_id);
}

}  // namespace

void NoteDigest::add(const BackupNote& note) {
  const std::size_t index = ids_.size();
  ids_.push_back(texts_.keep(note.id));
  deck_ids_.push_back(keep_deck(texts_, deck_ids_, note.deck_id));
  // Once a fault is known, later records skip the checks, including the JSON validation.
  if (fault_) return;
  if (!card_persistence::find_note_type(note.card_type)) {
    fault_ = FirstFault{index, "Nicht unterstuetzter Kartentyp im Backup: " + note.card_type};
  } else if (note.content_json.size() > kMaxNoteContentBytes) {
    fault_ = FirstFault{index, "Notiz " + note.id + " besitzt einen Inhalt ueber 4 MB."};
  } else if (auto json = validate_json("Notizinhalt", note.content_json); !json) {
    fault_ = FirstFault{index, json.error().text};
  }
}

void CardDigest::add(const BackupCard& card) {
  const std::size_t index = ids_.size();
  ids_.push_back(texts_.keep(card.id));
  deck_ids_.push_back(keep_deck(texts_, deck_ids_, card.deck_id));
  // A card without a note still gets an entry, or the indexes would no longer match `ids_`.
  note_ids_.push_back(card.note_id ? texts_.keep(*card.note_id) : std::string_view());
  if (fault_) return;
  if (card.front.size() > kMaxCardSideBytes) {
    fault_ = FirstFault{index, "Karte " + card.id + " besitzt eine Vorderseite ueber 1 MB."};
  } else if (card.back.size() > kMaxCardSideBytes) {
    fault_ = FirstFault{index, "Karte " + card.id + " besitzt eine Rueckseite ueber 1 MB."};
  } else if (card.fsrs_state) {
    // A card without a learning state has nothing to validate and passes.
    if (auto json = validate_json("FSRS-Lernstand", *card.fsrs_state); !json) {
      fault_ = FirstFault{index, json.error().text};
    }
  }
}

}  // namespace korvan::backup
