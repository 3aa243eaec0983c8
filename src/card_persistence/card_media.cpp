/*
 * Appends image rows to one card on the caller's connection, giving each the next free order
 * number of its side. It neither opens nor commits a transaction, so after an error the caller
 * must not commit: images earlier in the list may already be inserted.
 */
#include "card_persistence/card_media.h"

namespace korvan::card_persistence {

Result<void> insert_card_media(database::Connection& connection, const std::string& card_id,
                               std::span<const CardMediaInput> media) {
  if (media.empty()) return {};
  // MAX over no rows is NULL, which COALESCE turns into 0; a side holding orders 0 and 1 yields 2.
  auto last = connection.prepare(
      "SELECT COALESCE(MAX(sort_order) + 1, 0) FROM card_media WHERE card_id = ?1 AND side = ?2");
  if (!last) return last.error();
  auto insert = connection.prepare(
      "INSERT INTO card_media (id, card_id, side, relative_path, mime_type, original_name, "
      "sort_order) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  if (!insert) return insert.error();
  for (const auto& image : media) {
    if (image.side != "front" && image.side != "back") {
      return Error{"Ungueltige Kartenseite fuer ein Bild: " + image.side};
    }
    // Asked again for each image, so it sees the rows this loop has just added: two front images
    // on an empty side get 0 and 1.
    if (auto bound = last.value().bind({card_id, image.side}); !bound) return bound;
    auto row = last.value().step();
    if (!row) return row.error();
    auto order = last.value().integer(0);
    if (!order) return order.error();
    if (auto inserted = insert.value().run({image.id, card_id, image.side, image.relative_path,
                                            image.mime_type, image.original_name, order.value()});
        !inserted) {
      return inserted;
    }
  }
  return {};
}

}  // namespace korvan::card_persistence
