// The records the note commands read from the page.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "json/reader.h"

namespace korvan::card_persistence {

// One card a multi-card note is to have.
struct CardVariant {
  std::string card_id;
  std::string template_key;
  std::string front;
  std::string back;
};

// A record's name as a template argument: VariantInput<"ClozeVariantInput">.
template <std::size_t N>
struct RecordName {
  constexpr RecordName(const char (&text)[N]) { std::copy_n(text, N, value); }
  constexpr std::string_view view() const { return {value, N - 1}; }
  char value[N];
};

// The variant records of the note types share one shape and differ only in the name their read
// errors use.
template <RecordName Name>
struct VariantInput : CardVariant {
  static constexpr std::string_view kRecordName = Name.view();
  static constexpr auto record_fields() {
    return std::tuple{json::field("cardId", &CardVariant::card_id),
                      json::field("templateKey", &CardVariant::template_key),
                      json::field("front", &CardVariant::front),
                      json::field("back", &CardVariant::back)};
  }
};

// The variants without their record names, for the code all note types share.
template <RecordName Name>
std::vector<CardVariant> as_card_variants(std::vector<VariantInput<Name>> inputs) {
  std::vector<CardVariant> variants;
  variants.reserve(inputs.size());
  for (auto& input : inputs) variants.push_back(std::move(input));
  return variants;
}

}  // namespace korvan::card_persistence
