/*
 * Reads a note's cards and writes single ones through prepared statements. read_current_cards()
 * gives id and key of each card, card_map() turns them into a lookup by key, and VariantCardWriter
 * uses that lookup to choose between changing a card and inserting one. CardInserter does the
 * inserting, alone for new notes or inside the writer for updates.
 */
#include "card_persistence/note_cards.h"

#include <utility>

#include "card_persistence/unicode_trim.h"

namespace korvan::card_persistence {

Result<std::vector<CurrentCard>> read_current_cards(database::Connection& connection,
                                                    const std::string& note_id) {
  // No ORDER BY: the order of the rows is up to the database, and callers must not rely on it.
  auto statement = connection.prepare("SELECT id, template_key FROM cards WHERE note_id = ?1");
  if (!statement) return statement.error();
  auto& query = statement.value();
  if (auto bound = query.bind({note_id}); !bound) return bound.error();
  std::vector<CurrentCard> cards;
  while (true) {
    auto row = query.step();
    if (!row) return row.error();
    if (!row.value()) break;
    auto id = query.text(0);
    if (!id) return id.error();
    auto template_key = query.text(1);
    if (!template_key) return template_key.error();
    cards.push_back({std::move(id).value(), std::move(template_key).value()});
  }
  return cards;
}

// A later card with the same key overwrites an earlier one: (a, k) and (b, k) leave only k -> b,
// so a write for k changes card b.
std::map<std::string, std::string> card_map(std::span<const CurrentCard> cards) {
  std::map<std::string, std::string> map;
  for (const auto& card : cards) map[card.template_key] = card.id;
  return map;
}

// One statement serves a whole series of cards, so the SQL is parsed once, and a fault in it shows
// before the first insert.
Result<CardInserter> CardInserter::prepare(database::Connection& connection) {
  auto insert = connection.prepare(
      "INSERT INTO cards (id, deck_id, front, back, created_at, note_id, template_key) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  if (!insert) return insert.error();
  return CardInserter(std::move(insert).value());
}

// Front and back are trimmed just as in VariantCardWriter::write, so a text is stored alike
// whether its card is new or changed.
Result<void> CardInserter::insert(const CardVariant& variant, const std::string& deck_id,
                                  const std::string& note_id, const std::string& created_at) {
  return insert_.run({variant.card_id, deck_id, trim_white_space(variant.front),
                      trim_white_space(variant.back), created_at, note_id, variant.template_key});
}

// Gives a writer only when the three statements are ready; the first that cannot be prepared ends
// it with that error.
Result<VariantCardWriter> VariantCardWriter::prepare(database::Connection& connection) {
  auto update = connection.prepare("UPDATE cards SET front = ?1, back = ?2 WHERE id = ?3");
  if (!update) return update.error();
  auto inserter = CardInserter::prepare(connection);
  if (!inserter) return inserter.error();
  auto remove = connection.prepare("DELETE FROM cards WHERE id = ?1");
  if (!remove) return remove.error();
  return VariantCardWriter(std::move(update).value(), std::move(inserter).value(),
                           std::move(remove).value());
}

// Matching goes by template key alone. `current` is not updated by an insert, so two variants with
// the same new key would both be inserted; the callers' duplicate check has to come first.
Result<void> VariantCardWriter::write(const CardVariant& variant,
                                      const std::map<std::string, std::string>& current,
                                      const std::string& deck_id, const std::string& note_id,
                                      const std::string& created_at) {
  const auto existing = current.find(variant.template_key);
  if (existing != current.end()) {
    // The card keeps its id, deck, creation time and schedule; the variant's id is unused.
    return update_.run(
        {trim_white_space(variant.front), trim_white_space(variant.back), existing->second});
  }
  return inserter_.insert(variant, deck_id, note_id, created_at);
}

Result<void> VariantCardWriter::remove(const std::string& card_id) {
  return remove_.run({card_id});
}

}  // namespace korvan::card_persistence
