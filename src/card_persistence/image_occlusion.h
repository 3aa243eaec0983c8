// Image-occlusion notes: one source image row in note_media and one card per mask ("mask:…").
// The image file itself is the page's business; these commands only write rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "card_persistence/card_records.h"
#include "card_persistence/input_records.h"
#include "json/reader.h"
#include "result.h"

namespace korvan::card_persistence {

using ImageOcclusionVariantInput = VariantInput<"ImageOcclusionVariantInput">;
using ImageOcclusionCardRecord = NoteCardRecord;

// One image row of a note, stored as sent.
struct NoteMediaInput {
  std::string id;
  std::string role;
  std::string relative_path;
  std::string mime_type;
  std::string original_name;
  std::int64_t sort_order = 0;

  static constexpr std::string_view kRecordName = "NoteMediaInput";
  static constexpr auto record_fields() {
    return std::tuple{json::field("id", &NoteMediaInput::id),
                      json::field("role", &NoteMediaInput::role),
                      json::field("relativePath", &NoteMediaInput::relative_path),
                      json::field("mimeType", &NoteMediaInput::mime_type),
                      json::field("originalName", &NoteMediaInput::original_name),
                      json::field("sortOrder", &NoteMediaInput::sort_order)};
  }
};

Result<std::vector<ImageOcclusionCardRecord>> create_image_occlusion_note(
    std::string database_path, std::string note_id, std::string deck_id, std::string content_json,
    NoteMediaInput asset, std::vector<ImageOcclusionVariantInput> variants, std::string created_at);

// A new mask's card is created at `updated_at`. With a replacement asset, every source image row
// of the note is replaced by it; answers the relative path of the source image row it replaced,
// or null.
Result<std::optional<std::string>> update_image_occlusion_note(
    std::string database_path, std::string card_id, std::string content_json,
    std::optional<NoteMediaInput> replacement_asset,
    std::vector<ImageOcclusionVariantInput> variants, std::string updated_at);

}  // namespace korvan::card_persistence
