/*
 * Declares the creation of an image-occlusion note from one image and its masks, answering the
 * card records on success or an error text when a check or write fails.
 */
#pragma once

#include <string>
#include <vector>

#include "card_persistence/image_occlusion/shared.h"

namespace korvan::card_persistence {

Result<std::vector<ImageOcclusionCardRecord>> create_image_occlusion_note(std::string database_path, std::string note_id,
                                         std::string deck_id, std::string content_json,
                                         NoteMediaInput asset,
                                         std::vector<ImageOcclusionVariantInput> variants,
                                         std::string created_at);

}  // namespace korvan::card_persistence
