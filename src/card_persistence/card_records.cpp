/*
 * Builds the answer for a create from the variants it was given, without reading the database
 * back, and turns a record into JSON. Ids and the timestamp are shared by all records of one call,
 * while card id, template key and sides come from the variant.
 */
#include "card_persistence/card_records.h"

#include "card_persistence/unicode_trim.h"
#include "json/writer.h"

namespace korvan::card_persistence {

std::string NoteCardRecord::to_json() const {
  return json::ObjectWriter()
      .text("id", id)
      .text("noteId", note_id)
      .text("deckId", deck_id)
      .text("templateKey", template_key)
      .text("front", front)
      .text("back", back)
      .text("createdAt", created_at)
      .finish();
}

std::vector<NoteCardRecord> build_card_records(std::span<const CardVariant> variants,
                                               const std::string& note_id,
                                               const std::string& deck_id,
                                               const std::string& created_at) {
  std::vector<NoteCardRecord> records;
  records.reserve(variants.size());
  for (const CardVariant& variant : variants) {
    // The order of the variants is kept. The trimmed sides are copied into strings of their own,
    // so a record does not depend on the variants staying alive.
    records.push_back({variant.card_id, note_id, deck_id, variant.template_key,
                       std::string(trim_white_space(variant.front)),
                       std::string(trim_white_space(variant.back)), created_at});
  }
  return records;
}

}  // namespace korvan::card_persistence
