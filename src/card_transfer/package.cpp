/*
 * Converts between the JSON text of a transfer and its typed records. Reading is driven by the
 * field descriptions in the records, while writing names its keys by hand, so a renamed key has to
 * change in both places. Nested values are serialised first and then placed into the enclosing
 * object as raw JSON.
 */
#include "card_transfer/package.h"

#include <span>

#include "json/writer.h"

namespace korvan::card_transfer {
namespace {

std::string write_texts(std::span<const std::string> texts) {
  std::vector<std::string> quoted;
  quoted.reserve(texts.size());
  for (const auto& text : texts) quoted.push_back(json::quote(text));
  return json::array(quoted);
}

// Starting each card with its tag here keeps `type` ahead of the fields that the write_card
// overloads append.
json::ObjectWriter tagged(std::string_view tag) {
  json::ObjectWriter writer;
  writer.text("type", tag);
  return writer;
}

std::string write_card(const BasicCard& card) {
  return tagged(BasicCard::kTag).text("front", card.front).text("back", card.back).finish();
}

std::string write_card(const ClozeCard& card) {
  return tagged(ClozeCard::kTag).text("text", card.text).text("extra", card.extra).finish();
}

// The choices are already a JSON array and the index a bare number, so both go in raw; as text
// they would be quoted into strings.
std::string write_card(const MultipleChoiceCard& card) {
  return tagged(MultipleChoiceCard::kTag)
      .text("question", card.question)
      .raw("choices", write_texts(card.choices))
      .raw("correctChoiceIndex", std::to_string(card.correct_choice_index))
      .text("explanation", card.explanation)
      .finish();
}

std::string write_card(const TermDefinitionCard& card) {
  return tagged(TermDefinitionCard::kTag)
      .text("term", card.term)
      .text("definition", card.definition)
      .finish();
}

}  // namespace

std::string SelkaTransferPackage::to_json() const {
  std::vector<std::string> written;
  written.reserve(cards.size());
  for (const auto& card : cards) {
    // The visitor picks the overload by the type the variant holds, so a new card type without its
    // own write_card fails to compile.
    written.push_back(std::visit([](const auto& each) { return write_card(each); }, card.value));
  }
  const std::string source_json = json::ObjectWriter()
                                      .text("application", source.application)
                                      .text("notePath", source.note_path)
                                      .finish();
  return json::ObjectWriter()
      .integer("schemaVersion", schema_version)
      .raw("source", source_json)
      .raw("cards", json::array(written))
      .finish();
}

Result<SelkaTransferPackage> read_package(std::string_view text) {
  return json::read_json<SelkaTransferPackage>(text);
}

}  // namespace korvan::card_transfer
