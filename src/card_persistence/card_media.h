// The images of a card side that a note command writes with the note, in its transaction: the
// page has put the files into the media folder before the call, and the rows commit with the
// note or not at all, so no card ever names an image that is not there.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <tuple>

#include "database/connection.h"
#include "json/reader.h"
#include "result.h"

namespace korvan::card_persistence {

// One image appended to a side ("front" or "back") of the card the command names or creates.
struct CardMediaInput {
  std::string id;
  std::string side;
  std::string relative_path;
  std::string mime_type;
  std::string original_name;

  static constexpr std::string_view kRecordName = "CardMediaInput";
  static constexpr auto record_fields() {
    return std::tuple{json::field("id", &CardMediaInput::id),
                      json::field("side", &CardMediaInput::side),
                      json::field("relativePath", &CardMediaInput::relative_path),
                      json::field("mimeType", &CardMediaInput::mime_type),
                      json::field("originalName", &CardMediaInput::original_name)};
  }
};

// Appends the images to the card's sides in the order given, each after the side's last order
// number.
Result<void> insert_card_media(database::Connection& connection, const std::string& card_id,
                               std::span<const CardMediaInput> media);

}  // namespace korvan::card_persistence
