// The card package a sender hands over as a transfer file: its records, read strictly from the
// file's text, and written back as the read command's compact reply. A package that has just
// been read guarantees nothing beyond its types; package_checks.h decides whether it is usable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "json/reader.h"
#include "result.h"

namespace korvan::card_transfer {

struct SelkaTransferSource {
  std::string application;
  std::string note_path;
  static constexpr std::string_view kRecordName = "SelkaTransferSource";
  static constexpr auto record_fields() {
    return std::tuple{json::field("application", &SelkaTransferSource::application),
                      json::field("notePath", &SelkaTransferSource::note_path)};
  }
};

struct BasicCard {
  std::string front;
  std::string back;
  static constexpr std::string_view kTag = "basic";
  static constexpr std::string_view kRecordName = "variant SelkaTransferCard::Basic";
  static constexpr auto record_fields() {
    return std::tuple{json::field("front", &BasicCard::front),
                      json::field("back", &BasicCard::back)};
  }
};

struct ClozeCard {
  std::string text;
  std::string extra;
  static constexpr std::string_view kTag = "cloze";
  static constexpr std::string_view kRecordName = "variant SelkaTransferCard::Cloze";
  static constexpr auto record_fields() {
    return std::tuple{json::field("text", &ClozeCard::text),
                      json::field("extra", &ClozeCard::extra)};
  }
};

struct MultipleChoiceCard {
  std::string question;
  std::vector<std::string> choices;
  std::uint64_t correct_choice_index = 0;  // may lie outside `choices` until checked
  std::string explanation;
  static constexpr std::string_view kTag = "multipleChoice";
  static constexpr std::string_view kRecordName = "variant SelkaTransferCard::MultipleChoice";
  static constexpr auto record_fields() {
    return std::tuple{json::field("question", &MultipleChoiceCard::question),
                      json::field("choices", &MultipleChoiceCard::choices),
                      json::field("correctChoiceIndex", &MultipleChoiceCard::correct_choice_index),
                      json::field("explanation", &MultipleChoiceCard::explanation)};
  }
};

struct TermDefinitionCard {
  std::string term;
  std::string definition;
  static constexpr std::string_view kTag = "termDefinition";
  static constexpr std::string_view kRecordName = "variant SelkaTransferCard::TermDefinition";
  static constexpr auto record_fields() {
    return std::tuple{json::field("term", &TermDefinitionCard::term),
                      json::field("definition", &TermDefinitionCard::definition)};
  }
};

struct SelkaTransferCard {
  std::variant<BasicCard, ClozeCard, MultipleChoiceCard, TermDefinitionCard> value;
  static constexpr std::string_view kUnionName = "SelkaTransferCard";
  static constexpr std::string_view kTagKey = "type";
};

struct SelkaTransferPackage {
  std::uint32_t schema_version = 0;
  SelkaTransferSource source;
  std::vector<SelkaTransferCard> cards;
  static constexpr std::string_view kRecordName = "SelkaTransferPackage";
  static constexpr auto record_fields() {
    return std::tuple{json::field("schemaVersion", &SelkaTransferPackage::schema_version),
                      json::field("source", &SelkaTransferPackage::source),
                      json::field("cards", &SelkaTransferPackage::cards)};
  }

  // The reply: compact, keys in field order, every card's `type` first, texts as read.
  std::string to_json() const;
};

// The whole text of a transfer file as a package, or the reader's message with its position.
Result<SelkaTransferPackage> read_package(std::string_view text);

}  // namespace korvan::card_transfer
