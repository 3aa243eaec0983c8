// Image-occlusion notes: one source image row in note_media and one card per mask ("mask:…").
// The image file itself is the page's business; these commands only write rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "card_persistence/shared.h"

namespace korvan::card_persistence {

struct ImageOcclusionVariantName {
  static constexpr std::string_view value = "ImageOcclusionVariantInput";
};
using ImageOcclusionVariantInput = VariantInput<ImageOcclusionVariantName>;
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

namespace image_occlusion::shared {

Result<void> validate_variants(
    const std::vector<ImageOcclusionVariantInput>& variants);

// INSERT of `media` as a row of the note.
Result<void> insert_media(database::Connection& connection,
                                              const std::string& note_id,
                                              const NoteMediaInput& media);

inline constexpr std::string_view kSourceRole = "image-occlusion-source";

}  // namespace image_occlusion::shared

}  // namespace korvan::card_persistence
