// The large collection both backup benchmarks use: 100,000 cards with notes in 100 decks,
// 2,000,000 reviews (twenty a card: years of daily study), 10,000 images of about 50 kB of
// random bytes (as compressed formats are). Ids are 36 characters as the page's UUIDs are, and
// each review keeps a review log of the size the scheduler writes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "schema.h"

namespace bench {

// Builds the same synthetic collection on every run: a database filled through prepared
// statements, and a folder of image files for the media rows in it. Ids, times, ratings and image
// bytes are computed from loop counters and fixed seeds, so rows can name each other without
// lookups. Rows go in parents first: decks, then each note with its card and perhaps an image row,
// then the reviews round by round. The database and the image files are written by separate calls
// that agree only through the image file names.
inline constexpr int kDecks = 100;
inline constexpr int kCards = 100'000;
inline constexpr int kReviewsPerCard = 20;
inline constexpr int kReviews = kCards * kReviewsPerCard;
inline constexpr int kImages = 10'000;
inline constexpr std::size_t kImageBytes = 50 * 1024;

// SQLITE_TRANSIENT makes SQLite copy the bytes at once. Callers pass temporaries that are gone
// before the statement is stepped. Indexes start at 1.
inline void bind_text(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// For statements that return no rows: a returned row would throw too, since only SQLITE_DONE
// passes. The reset readies the statement for the next row but keeps its old bindings, so callers
// bind every parameter again.
inline void step(sqlite3* db, sqlite3_stmt* statement) {
  if (sqlite3_step(statement) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
  sqlite3_reset(statement);
}

// Padding to six digits makes text order equal number order up to 999,999, which covers every card
// number.
inline std::string stamp(int i) {
  char text[32];
  std::snprintf(text, sizeof text, "2024-01-01T00:00:%06d.000Z", i);
  return text;
}

// An ISO time `seconds` after 2020-01-01.
inline std::string iso_time(std::int64_t seconds) {
  const std::time_t at = 1'577'836'800 + seconds;
  std::tm parts{};
  // UTC whatever the machine's time zone, to match the Z that the format appends: 86,400 seconds
  // give 2020-01-02T00:00:00.000Z.
  gmtime_r(&at, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &parts);
  return text;
}

// A 36-character id, as crypto.randomUUID() gives, made from a kind and a number.
inline std::string uuid(std::uint32_t kind, std::uint64_t i) {
  // The mixing only makes the tail look random. Uniqueness comes from the first two groups, which
  // hold i and kind in plain hex: uuid(1, 255) begins 000000ff-0001-4. It holds while i fits 32
  // bits and kind 16. Cards use kind 1, reviews 2, notes 3.
  std::uint64_t x = (i + 1) * 0x9e3779b97f4a7c15ULL ^ (static_cast<std::uint64_t>(kind) << 56);
  x ^= x >> 29;
  char text[40];
  std::snprintf(text, sizeof text, "%08x-%04x-4%03x-a%03x-%012llx", static_cast<unsigned>(i),
                static_cast<unsigned>(kind), static_cast<unsigned>(x & 0xfff),
                static_cast<unsigned>((x >> 12) & 0xfff),
                static_cast<unsigned long long>((x >> 16) & 0xffffffffffffULL));
  return text;
}

inline std::string card_id(int i) { return uuid(1, static_cast<std::uint64_t>(i)); }

inline void fill_collection(const fs::path& path) {
  create_schema(path);
  Db db = open(path);
  // One transaction for all 2,210,100 rows; otherwise each insert would be a commit of its own.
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
  // Without a column list the values must match the table's columns in number and order. The same
  // holds for reviews and card_media below. ?4 fills the last two columns from one binding.
  auto note = prepare(db.get(), "INSERT INTO card_notes VALUES (?1, ?2, 'basic', ?3, ?4, ?4)");
  // ?5 is used three times, so creation, next review and last review share one stamp.
  auto card = prepare(db.get(),
                      "INSERT INTO cards (id, deck_id, front, back, created_at, fsrs_state, "
                      "next_review_at, last_review_at, note_id, template_key) VALUES "
                      "(?1, ?2, ?3, ?4, ?5, ?6, ?5, ?5, ?7, 'basic')");
  auto review = prepare(db.get(), "INSERT INTO reviews VALUES (?1, ?2, ?3, ?4, ?5, 2, 2, ?6)");
  auto media = prepare(
      db.get(), "INSERT INTO card_media VALUES (?1, ?2, 'front', ?3, 'image/png', 'bild.png', 0)");
  for (int i = 0; i < kCards; ++i) {
    const std::string id = std::to_string(i);
    // Deals the cards out in turn, 1,000 to a deck: card 250 goes to deck-50.
    const std::string deck_id = "deck-" + std::to_string(i % kDecks);
    const std::string front = "Frage " + id + ": Was bedeutet \"Übung\" hier?";
    const std::string back = "Antwort " + id;
    bind_text(note.get(), 1, uuid(3, static_cast<std::uint64_t>(i)));
    bind_text(note.get(), 2, deck_id);
    // The note content is JSON: the quotes of the front are escaped in it.
    std::string escaped;
    // Quotes are the only characters of this front that JSON needs escaped; the bytes of the
    // umlaut pass through unchanged.
    for (char c : front) escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
    bind_text(note.get(), 3, R"({"front":")" + escaped + R"(","back":")" + back + "\"}");
    bind_text(note.get(), 4, stamp(i));
    step(db.get(), note.get());
    bind_text(card.get(), 1, card_id(i));
    bind_text(card.get(), 2, deck_id);
    bind_text(card.get(), 3, front);
    bind_text(card.get(), 4, back);
    bind_text(card.get(), 5, stamp(i));
    bind_text(card.get(), 6, R"({"due":"2024-02-01","stability":3.2,"difficulty":5.1,"reps":1})");
    // The same kind and number as the note's id above, which ties the card to its note.
    bind_text(card.get(), 7, uuid(3, static_cast<std::uint64_t>(i)));
    step(db.get(), card.get());
    // The first 10,000 cards get one image each. The path must name the file that write_images
    // makes for the same number.
    if (i < kImages) {
      bind_text(media.get(), 1, "media-" + id);
      bind_text(media.get(), 2, card_id(i));
      bind_text(media.get(), 3, "media/image-" + id + ".png");
      step(db.get(), media.get());
    }
  }
  // The reviews in the order they were made: one round over every card each three days.
  for (int round = 0; round < kReviewsPerCard; ++round) {
    for (int i = 0; i < kCards; ++i) {
      // Cards in a round are one second apart. A round lasts 100,000 seconds, less than the three
      // days between rounds, so times rise across the whole loop. Round 2, card 5 gives 518,405
      // seconds, 2020-01-07T00:00:05.
      const std::int64_t at = round * 3 * 86'400LL + i;
      // Cycles through 1 to 4 by card and round: round 2, card 5 gives 1 + 7 % 4 = 4.
      const int rating = 1 + (i + round) % 4;
      const std::string reviewed = iso_time(at);
      // Due 1 to 30 days later; scheduled_days in the log below uses the same expression and must
      // stay equal to it.
      const std::string due = iso_time(at + (1 + i % 30) * 86'400LL);
      // Numbers the reviews 0 to 1,999,999 without gaps, so no id repeats.
      bind_text(review.get(), 1, uuid(2, static_cast<std::uint64_t>(round) * kCards + i));
      bind_text(review.get(), 2, card_id(i));
      sqlite3_bind_int(review.get(), 3, rating);
      bind_text(review.get(), 4, reviewed);
      bind_text(review.get(), 5, due);
      bind_text(review.get(), 6,
                R"({"rating":)" + std::to_string(rating) + R"(,"state":2,"due":")" + due +
                    R"(","stability":12.345678901234567,"difficulty":5.123456789012345,)"
                    R"("elapsed_days":3,"last_elapsed_days":2,"scheduled_days":)" +
                    std::to_string(1 + i % 30) + R"(,"learning_steps":0,"review":")" + reviewed +
                    "\"}");
      step(db.get(), review.get());
    }
  }
  exec(db.get(), "COMMIT");
}

inline void write_images(const fs::path& folder) {
  fs::create_directories(folder);
  // A xorshift generator: the seed must not be zero, or every later state would be zero as well.
  // The state runs on from image to image, so their contents differ while every run writes the
  // same files.
  std::uint64_t state = 0x9e3779b97f4a7c15ULL;
  std::string bytes(kImageBytes, '\0');
  for (int i = 0; i < kImages; ++i) {
    for (std::size_t b = 0; b < bytes.size(); b += 8) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      // The second bound covers a size that is no multiple of 8; the present 51,200 bytes take
      // exactly 6,400 full steps.
      for (std::size_t k = 0; k < 8 && b + k < bytes.size(); ++k) {
        bytes[b + k] = static_cast<char>(state >> (8 * k));
      }
    }
    std::ofstream(folder / ("image-" + std::to_string(i) + ".png"), std::ios::binary) << bytes;
  }
}

}  // namespace bench
