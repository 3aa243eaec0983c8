#include "card_persistence/reverse.h"

namespace korvan::card_persistence {
namespace {

constexpr std::string_view kCommitFailedPlain = "Transaktion konnte nicht bestaetigt werden";
constexpr std::string_view kAToB = "reverse:a-to-b";
constexpr std::string_view kBToA = "reverse:b-to-a";

}  // namespace

namespace reverse {

Result<void> validate_variants(const std::vector<ReverseVariantInput>& variants) {
  if (variants.size() != 2) return Error{"Beidseitig benoetigt genau zwei Lernkarten."};
  const auto& first = variants[0].template_key;
  const auto& second = variants[1].template_key;
  if (!((first == kAToB && second == kBToA) || (first == kBToA && second == kAToB))) {
    return Error{"Ungueltige Beidseitig-Varianten."};
  }
  for (const auto& variant : variants) {
    if (is_blank(variant.front) || is_blank(variant.back)) {
      return Error{"Beide Seiten muessen Inhalt enthalten."};
    }
  }
  return {};
}

}  // namespace reverse

Result<std::vector<ReverseCardRecord>> create_reverse_note(std::string database_path, std::string note_id,
                                 std::string deck_id, std::string content_json,
                                 std::vector<ReverseVariantInput> variants,
                                 std::string created_at) {
  if (auto valid = reverse::validate_variants(variants); !valid) return valid.error();
  static constexpr CreateTexts texts{
      "INSERT INTO card_notes (id, deck_id, type, content_json, created_at, updated_at) "
      "VALUES (?1, ?2, 'reverse', ?3, ?4, ?4)",
      "Beidseitig konnte nicht gespeichert werden", kCommitFailedPlain};
  return create_multi_card_note(texts, database_path, note_id, deck_id, content_json, variants,
                                created_at, [](database::Connection&) {
                                  return Result<void>();
                                });
}

Result<void> update_reverse_note(std::string database_path, std::string card_id,
                                 std::string content_json,
                                 std::vector<ReverseVariantInput> variants,
                                 std::string updated_at) {
  if (auto valid = reverse::validate_variants(variants); !valid) return valid.error();

  auto session = open_session(database_path);
  if (!session) return session.error();
  auto& [connection, transaction] = session.value();

  auto read = read_edited_card(connection, card_id, EditedCardColumns::created_at_after_type);
  if (!read) return read_failed("Beidseitig konnte nicht gelesen werden", read.error());
  if (!read.value()) return Error{std::string(kCardNotFound)};
  const EditedCard& card = *read.value();
  // This family asks for the note id first, and takes it as stored, blank or not.
  if (!card.note_id) return Error{"Beidseitig-Lerninhalt besitzt keine Note."};
  if (card.note_type != "reverse") return Error{"Der Lerninhalt ist nicht vom Typ Beidseitig."};
  const std::string& note_id = *card.note_id;

  // The note row is written before the current cards are read.
  auto written = connection.execute(
      "UPDATE card_notes SET content_json = ?1, updated_at = ?2 "
      "WHERE id = ?3 AND type = 'reverse'",
      {content_json, updated_at, note_id});
  std::map<std::string, std::string> map;
  if (written) {
    auto current = read_current_cards(connection, note_id);
    if (current) {
      map = card_map(current.value());
    } else {
      written = current.error();
    }
  }
  if (written) {
    const auto requested =
        requested_template_keys(std::span<const ReverseVariantInput>(variants));
    auto writer = VariantCardWriter::prepare(connection);
    if (!writer) written = writer.error();
    // A re-created side takes the edited card's creation time.
    for (std::size_t i = 0; written && i < variants.size(); ++i) {
      written = writer.value().write(variants[i], map, card.deck_id, note_id, *card.created_at);
    }
    for (auto entry = map.begin(); written && entry != map.end(); ++entry) {
      if (!requested.contains(entry->first)) written = writer.value().remove(entry->second);
    }
  }
  if (!written) return failed("Beidseitig konnte nicht aktualisiert werden", written.error());
  if (auto commit = transaction.commit(); !commit) {
    return failed(kCommitFailedPlain, commit.error());
  }
  return {};
}

}  // namespace korvan::card_persistence
