// The large collection both backup benchmarks use: 100,000 cards with notes and reviews in
// 100 decks, 10,000 images of about 50 kB of random bytes (as compressed formats are).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "schema.h"

namespace bench {

inline constexpr int kDecks = 100;
inline constexpr int kCards = 100'000;
inline constexpr int kImages = 10'000;
inline constexpr std::size_t kImageBytes = 50 * 1024;

inline void bind_text(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

inline void step(sqlite3* db, sqlite3_stmt* statement) {
  if (sqlite3_step(statement) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
  sqlite3_reset(statement);
}

inline std::string stamp(int i) {
  char text[32];
  std::snprintf(text, sizeof text, "2024-01-01T00:00:%06d.000Z", i);
  return text;
}

inline void fill_collection(const fs::path& path) {
  create_schema(path);
  Db db = open(path);
  exec(db.get(), "BEGIN");
  auto deck = prepare(db.get(),
                      "INSERT INTO decks (id, name, description, created_at, sort_order) "
                      "VALUES (?1, ?2, 'Beschreibung', ?3, ?4)");
  for (int d = 0; d < kDecks; ++d) {
    bind_text(deck.get(), 1, "deck-" + std::to_string(d));
    bind_text(deck.get(), 2, "Stapel " + std::to_string(d));
    bind_text(deck.get(), 3, stamp(d));
    sqlite3_bind_int(deck.get(), 4, d);
    step(db.get(), deck.get());
  }
  auto note = prepare(db.get(), "INSERT INTO card_notes VALUES (?1, ?2, 'basic', ?3, ?4, ?4)");
  auto card = prepare(db.get(),
                      "INSERT INTO cards (id, deck_id, front, back, created_at, fsrs_state, "
                      "next_review_at, last_review_at, note_id, template_key) VALUES "
                      "(?1, ?2, ?3, ?4, ?5, ?6, ?5, ?5, ?7, 'basic')");
  auto review = prepare(db.get(), "INSERT INTO reviews VALUES (?1, ?2, 3, ?3, ?3, 0, 2, ?4)");
  auto media = prepare(
      db.get(), "INSERT INTO card_media VALUES (?1, ?2, 'front', ?3, 'image/png', 'bild.png', 0)");
  for (int i = 0; i < kCards; ++i) {
    const std::string id = std::to_string(i);
    const std::string deck_id = "deck-" + std::to_string(i % kDecks);
    const std::string front = "Frage " + id + ": Was bedeutet \"Übung\" hier?";
    const std::string back = "Antwort " + id;
    bind_text(note.get(), 1, "note-" + id);
    bind_text(note.get(), 2, deck_id);
    // The note content is JSON: the quotes of the front are escaped in it.
    std::string escaped;
    for (char c : front) escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
    bind_text(note.get(), 3, R"({"front":")" + escaped + R"(","back":")" + back + "\"}");
    bind_text(note.get(), 4, stamp(i));
    step(db.get(), note.get());
    bind_text(card.get(), 1, "card-" + id);
    bind_text(card.get(), 2, deck_id);
    bind_text(card.get(), 3, front);
    bind_text(card.get(), 4, back);
    bind_text(card.get(), 5, stamp(i));
    bind_text(card.get(), 6, R"({"due":"2024-02-01","stability":3.2,"difficulty":5.1,"reps":1})");
    bind_text(card.get(), 7, "note-" + id);
    step(db.get(), card.get());
    bind_text(review.get(), 1, "review-" + id);
    bind_text(review.get(), 2, "card-" + id);
    bind_text(review.get(), 3, stamp(i));
    bind_text(review.get(), 4, R"({"rating":3,"elapsed_days":0,"scheduled_days":1})");
    step(db.get(), review.get());
    if (i < kImages) {
      bind_text(media.get(), 1, "media-" + id);
      bind_text(media.get(), 2, "card-" + id);
      bind_text(media.get(), 3, "media/image-" + id + ".png");
      step(db.get(), media.get());
    }
  }
  exec(db.get(), "COMMIT");
}

inline void write_images(const fs::path& folder) {
  fs::create_directories(folder);
  std::uint64_t state = 0x9e3779b97f4a7c15ULL;
  std::string bytes(kImageBytes, '\0');
  for (int i = 0; i < kImages; ++i) {
    for (std::size_t b = 0; b < bytes.size(); b += 8) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      for (std::size_t k = 0; k < 8 && b + k < bytes.size(); ++k) {
        bytes[b + k] = static_cast<char>(state >> (8 * k));
      }
    }
    std::ofstream(folder / ("image-" + std::to_string(i) + ".png"), std::ios::binary) << bytes;
  }
}

}  // namespace bench
