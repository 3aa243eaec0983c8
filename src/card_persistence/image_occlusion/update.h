#pragma once

#include <optional>
#include <string>
#include <vector>

#include "card_persistence/image_occlusion/shared.h"

namespace korvan::card_persistence {

// Answers the relative path of the source image row it replaced, or null.
Result<std::optional<std::string>> update_image_occlusion_note(std::string database_path, std::string card_id,
                                         std::string content_json,
                                         std::optional<NoteMediaInput> replacement_asset,
                                         std::vector<ImageOcclusionVariantInput> variants,
                                         std::string updated_at);

}  // namespace korvan::card_persistence
