// Reading and writing a note's cards.
#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "card_persistence/input_records.h"
#include "database/connection.h"
#include "result.h"

namespace korvan::card_persistence {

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
                      const std::string& note_id, const std::string& created_at);

 private:
  explicit CardInserter(database::Statement insert) : insert_(std::move(insert)) {}
  database::Statement insert_;
};

// Writes the variants' cards of an update: a key the note has updates that card's sides, a new
// key inserts a card with the variant's id.
class VariantCardWriter {
 public:
  static Result<VariantCardWriter> prepare(database::Connection& connection);

  Result<void> write(const CardVariant& variant, const std::map<std::string, std::string>& current,
                     const std::string& deck_id, const std::string& note_id,
                     const std::string& created_at);
  Result<void> remove(const std::string& card_id);

 private:
  VariantCardWriter(database::Statement update, CardInserter inserter, database::Statement remove)
      : update_(std::move(update)), inserter_(std::move(inserter)), remove_(std::move(remove)) {}

  database::Statement update_;
  CardInserter inserter_;
  database::Statement remove_;
};

}  // namespace korvan::card_persistence
