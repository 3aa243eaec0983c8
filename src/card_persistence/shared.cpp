/*
 * Trims card texts, opens a command's transaction, reads the state an update starts from and
 * writes card rows. An update looks up the edited card to learn its deck and note, reads that
 * note's cards, turns them into a map by template key and passes the map to VariantCardWriter,
 * which chooses between changing and inserting. The writer classes hold prepared statements, so
 * their prepare comes before any write. Nothing here commits: that is left to the owner of the
 * Session.
 */
#include "card_persistence/shared.h"

#include "json/writer.h"

namespace korvan::card_persistence {
namespace {

// Unicode's White_Space property.
bool is_white_space(char32_t c) {
  // Zero-width characters such as U+200B are not in the set, so a side made of one is not blank.
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// The code point starting at `text[at]` and its length in bytes; 0 for a byte that does not
// start a well-formed sequence (it counts as text, never as white space).
std::pair<char32_t, std::size_t> decode(std::string_view text, std::size_t at) {
  // The caller guarantees at < text.size(). The lead byte's high bits give the length and its low
  // bits the start of the code point; each following byte adds six bits. E3 80 80 starts with 3,
  // becomes 0xC0 and then 0x3000, the ideographic space, with length 3.
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t c = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    c = lead & 0x07;
  } else {
    return {0, 0};
  }
  // A sequence cut off by the end of the text must be refused before its missing bytes are read.
  if (at + length > text.size()) return {0, 0};
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return {0, 0};
    c = (c << 6) | (next & 0x3F);
  }
  return {c, length};
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  // For a text of white space alone this loop reaches the end, the second loop does not run and
  // the result is an empty view, which is_blank relies on.
  while (begin < text.size()) {
    const auto [c, length] = decode(text, begin);
    if (length == 0 || !is_white_space(c)) break;
    begin += length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Back to the first byte of the last code point.
    std::size_t start = end - 1;
    // Steps back over continuation bytes, to at most four bytes in all, the longest sequence
    // decode accepts. For the bytes 61 C2 A0 it moves from A0 to C2, which decodes to U+00A0 with
    // length 2, so both bytes go and "a" remains.
    while (start > begin && end - start < 4 &&
           (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
      --start;
    }
    const auto [c, length] = decode(text, start);
    // The length must cover everything up to `end`. In 20 80 the space decodes with length 1 but
    // two bytes are left, so the stray byte is kept as text and trimming stops.
    if (length != end - start || !is_white_space(c)) break;
    end = start;
  }
  // The result points into the caller's text and must not outlive it.
  return text.substr(begin, end - begin);
}

Result<void> check_single_card_type(const std::string& card_type) {
  // These are the types that kNoteTypes marks CardsPerNote::one; another such type must be added
  // here too or it is refused.
  if (card_type == "basic" || card_type == "typed-recall" || card_type == "multiple-choice") {
    return {};
  }
  return Error{"Kartentyp wird von der Single-Card-Persistenz nicht unterstützt: " + card_type};
}

// The JSON keys are spelled out separately from the member names, so renaming a member leaves the
// answer's format unchanged.
std::string SingleCardRecord::to_json() const {
  return json::ObjectWriter()
      .text("id", id)
      .text("noteId", note_id)
      .text("deckId", deck_id)
      .text("front", front)
      .text("back", back)
      .text("createdAt", created_at)
      .finish();
}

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

Error failed(std::string_view sentence, const Error& error) {
  std::string text(sentence);
  text += ": ";
  text += error.text;
  // Keeping the kind lets read_failed tell a column error from others after the sentence is added.
  return {std::move(text), error.kind};
}

Result<Session> open_session(const std::string& database_path) {
  auto connection = database::connect_database(database_path);
  if (!connection) return connection.error();
  // A plain BEGIN takes no lock in SQLite until the first read or write, so a busy database may
  // show up at a later statement.
  auto transaction = database::Transaction::begin(connection.value());
  if (!transaction) return failed(kBeginFailed, transaction.error());
  return Session{std::move(connection).value(), std::move(transaction).value()};
}

Result<std::optional<EditedCard>> read_edited_card(database::Connection& connection,
                                                             const std::string& card_id,
                                                             EditedCardColumns columns) {
  const bool with_created_at = columns != EditedCardColumns::without_created_at;
  // The LEFT JOIN still returns the card when it has no note or its note row is gone; note_type is
  // then NULL, hence the optional read.
  auto statement = connection.prepare(
      with_created_at ? "SELECT c.deck_id, c.note_id, c.created_at, n.type AS note_type "
                        "FROM cards c LEFT JOIN card_notes n ON n.id = c.note_id "
                        "WHERE c.id = ?1 LIMIT 1"
                      : "SELECT c.deck_id, c.note_id, n.type AS note_type "
                        "FROM cards c LEFT JOIN card_notes n ON n.id = c.note_id "
                        "WHERE c.id = ?1 LIMIT 1");
  if (!statement) return statement.error();
  auto& query = statement.value();
  if (auto bound = query.bind({card_id}); !bound) return bound.error();
  auto row = query.step();
  if (!row) return row.error();
  if (!row.value()) return std::optional<EditedCard>();

  EditedCard card;
  // Without created_at the type moves up from column 3 to column 2, so this index must change
  // along with the SELECT lists.
  const int type_column = with_created_at ? 3 : 2;
  auto deck_id = query.text(0);
  if (!deck_id) return deck_id.error();
  card.deck_id = std::move(deck_id).value();
  auto note_id = query.optional_text(1);
  if (!note_id) return note_id.error();
  card.note_id = std::move(note_id).value();
  // The columns are taken in the family's order, which decides the error of two bad ones.
  const auto read_created_at = [&]() -> Result<void> {
    auto created_at = query.text(2);
    if (!created_at) return created_at.error();
    card.created_at = std::move(created_at).value();
    return {};
  };
  // If created_at and note_type are both unreadable, the one read first supplies the error.
  // Exactly one of the two created_at branches runs, or neither for without_created_at, which
  // leaves the field empty.
  if (columns == EditedCardColumns::created_at_before_type) {
    if (auto read = read_created_at(); !read) return read.error();
  }
  auto note_type = query.optional_text(type_column);
  if (!note_type) return note_type.error();
  card.note_type = std::move(note_type).value();
  if (columns == EditedCardColumns::created_at_after_type) {
    if (auto read = read_created_at(); !read) return read.error();
  }
  return std::optional<EditedCard>(std::move(card));
}

Result<std::vector<CurrentCard>> read_current_cards(database::Connection& connection,
                                                              const std::string& note_id) {
  // There is no ORDER BY, so the row order is SQLite's choice, and with it which of two cards
  // sharing a key card_map keeps.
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

std::map<std::string, std::string> card_map(std::span<const CurrentCard> cards) {
  std::map<std::string, std::string> map;
  // Assignment overwrites where insert would keep the first: cards c1 and c2, read in that order
  // with the same key, leave c2.
  for (const auto& card : cards) map[card.template_key] = card.id;
  return map;
}

Result<CardInserter> CardInserter::prepare(database::Connection& connection) {
  auto insert = connection.prepare(
      "INSERT INTO cards (id, deck_id, front, back, created_at, note_id, template_key) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  if (!insert) return insert.error();
  return CardInserter(std::move(insert).value());
}

Result<void> CardInserter::insert(const CardVariant& variant,
                                                      const std::string& deck_id,
                                                      const std::string& note_id,
                                                      const std::string& created_at) {
  // Trims just as build_card_records does, so a create's answer shows the texts that were stored.
  return insert_.run({variant.card_id, deck_id, trim_white_space(variant.front),
                      trim_white_space(variant.back), created_at, note_id,
                      variant.template_key});
}

Result<VariantCardWriter> VariantCardWriter::prepare(
    database::Connection& connection) {
  // All three statements are prepared up front, so SQL the schema does not accept fails before a
  // card is written.
  auto update = connection.prepare("UPDATE cards SET front = ?1, back = ?2 WHERE id = ?3");
  if (!update) return update.error();
  auto inserter = CardInserter::prepare(connection);
  if (!inserter) return inserter.error();
  auto remove = connection.prepare("DELETE FROM cards WHERE id = ?1");
  if (!remove) return remove.error();
  return VariantCardWriter(std::move(update).value(), std::move(inserter).value(),
                           std::move(remove).value());
}

Result<void> VariantCardWriter::write(
    const CardVariant& variant, const std::map<std::string, std::string>& current,
    const std::string& deck_id, const std::string& note_id, const std::string& created_at) {
  // With current {"k": "c1"}, a variant with key "k" and id "v9" updates c1, while one with key
  // "m" inserts a card under its own id. Deck, note and creation time matter only for the insert.
  const auto existing = current.find(variant.template_key);
  if (existing != current.end()) {
    // The card keeps its id, deck, creation time and schedule; the variant's id is unused.
    return update_.run(
        {trim_white_space(variant.front), trim_white_space(variant.back), existing->second});
  }
  return inserter_.insert(variant, deck_id, note_id, created_at);
}

Result<void> VariantCardWriter::remove(const std::string& card_id) {
  // Called after the writes by replace_variant_cards, for cards whose key no variant names.
  return remove_.run({card_id});
}

}  // namespace korvan::card_persistence
