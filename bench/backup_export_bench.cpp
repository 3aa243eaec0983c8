// Backup export of a large collection (100,000 cards with notes and reviews, 10,000 images of
// about 50 kB) through the command path, against `zip -6 -r` of the same image files and the
// two JSON documents the export wrote. Images are random bytes, as compressed formats are.
#include <sys/wait.h>
#include <zip.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dispatcher.h"
#include "json/writer.h"
#include "schema.h"
#include "shell/command.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench::Db;
using bench::exec;

constexpr int kDecks = 100;
constexpr int kCards = 100'000;
constexpr int kImages = 10'000;
constexpr std::size_t kImageBytes = 50 * 1024;

void bind_text(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void step(sqlite3* db, sqlite3_stmt* statement) {
  if (sqlite3_step(statement) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
  sqlite3_reset(statement);
}

std::string stamp(int i) {
  char text[32];
  std::snprintf(text, sizeof text, "2024-01-01T00:00:%06d.000Z", i);
  return text;
}

void fill_collection(const fs::path& path) {
  bench::create_schema(path);
  Db db = bench::open(path);
  exec(db.get(), "BEGIN");
  auto deck = bench::prepare(db.get(),
                             "INSERT INTO decks (id, name, description, created_at, sort_order) "
                             "VALUES (?1, ?2, 'Beschreibung', ?3, ?4)");
  for (int d = 0; d < kDecks; ++d) {
    bind_text(deck.get(), 1, "deck-" + std::to_string(d));
    bind_text(deck.get(), 2, "Stapel " + std::to_string(d));
    bind_text(deck.get(), 3, stamp(d));
    sqlite3_bind_int(deck.get(), 4, d);
    step(db.get(), deck.get());
  }
  auto note =
      bench::prepare(db.get(), "INSERT INTO card_notes VALUES (?1, ?2, 'basic', ?3, ?4, ?4)");
  auto card = bench::prepare(db.get(),
                             "INSERT INTO cards (id, deck_id, front, back, created_at, fsrs_state, "
                             "next_review_at, last_review_at, note_id, template_key) VALUES "
                             "(?1, ?2, ?3, ?4, ?5, ?6, ?5, ?5, ?7, 'basic')");
  auto review =
      bench::prepare(db.get(), "INSERT INTO reviews VALUES (?1, ?2, 3, ?3, ?3, 0, 2, ?4)");
  auto media = bench::prepare(
      db.get(), "INSERT INTO card_media VALUES (?1, ?2, 'front', ?3, 'image/png', 'bild.png', 0)");
  for (int i = 0; i < kCards; ++i) {
    const std::string id = std::to_string(i);
    const std::string deck_id = "deck-" + std::to_string(i % kDecks);
    const std::string front = "Frage " + id + ": Was bedeutet \"Übung\" hier?";
    const std::string back = "Antwort " + id;
    bind_text(note.get(), 1, "note-" + id);
    bind_text(note.get(), 2, deck_id);
    bind_text(note.get(), 3, R"({"front":")" + front + R"(","back":")" + back + "\"}");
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

void write_images(const fs::path& folder) {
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

double export_through_command(const fs::path& root, const fs::path& target) {
  const std::string args = korvan::json::ObjectWriter()
                               .text("databasePath", (root / "korvan.db").string())
                               .text("cardMediaPath", (root / "media").string())
                               .text("deckCoverPath", (root / "deck-covers").string())
                               .text("targetPath", target.string())
                               .text("exportedAt", "2024-05-01T10:00:00.000Z")
                               .finish();
  const auto start = Clock::now();
  auto promise = std::make_shared<std::promise<shell::Reply>>();
  auto answer = promise->get_future();
  shell::Responder responder([promise](shell::Reply reply) { promise->set_value(reply); });
  korvan::dispatch_command({"export_korvan_learn_backup", "main", "app://localhost", true, args},
                           responder);
  const auto reply = answer.get();
  if (!reply.ok) throw std::runtime_error("export_korvan_learn_backup: " + reply.body);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The two JSON documents of the archive, written beside a link to the image folder.
void stage_json(const fs::path& archive_path, const fs::path& stage) {
  int error = 0;
  zip_t* archive = zip_open(archive_path.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) throw std::runtime_error("cannot open the archive");
  for (const char* name : {"manifest.json", "data.json"}) {
    zip_file_t* file = zip_fopen(archive, name, 0);
    if (file == nullptr) throw std::runtime_error(std::string("no ") + name);
    std::ofstream out(stage / name, std::ios::binary);
    char buffer[1 << 16];
    zip_int64_t read = 0;
    while ((read = zip_fread(file, buffer, sizeof buffer)) > 0) out.write(buffer, read);
    zip_fclose(file);
  }
  zip_discard(archive);
}

double zip_command(const fs::path& stage, const fs::path& out) {
  const std::string command = "cd '" + stage.string() + "' && zip -q -6 -r '" + out.string() +
                              "' manifest.json data.json media";
  const auto start = Clock::now();
  const int status = std::system(command.c_str());
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("zip failed (is it installed?)");
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
  try {
    const fs::path folder =
        fs::temp_directory_path() / ("backup_export_bench." + std::to_string(::getpid()));
    const fs::path root = folder / "KORVAN Dedod";
    fs::create_directories(root / "deck-covers");
    fill_collection(root / "korvan.db");
    write_images(root / "media");

    const fs::path archive = folder / "backup.korvan";
    const double exported = export_through_command(root, archive);

    const fs::path stage = folder / "stage";
    fs::create_directories(stage);
    stage_json(archive, stage);
    fs::create_directory_symlink(root / "media", stage / "media");
    const fs::path zipped = folder / "zip.zip";
    const double zipped_time = zip_command(stage, zipped);

    std::printf("%d cards, %d reviews, %d images of %zu bytes (data.json %ju bytes)\n", kCards,
                kCards, kImages, kImageBytes,
                static_cast<std::uintmax_t>(fs::file_size(stage / "data.json")));
    std::printf("export_korvan_learn_backup: %8.3f s  %12ju bytes\n", exported,
                static_cast<std::uintmax_t>(fs::file_size(archive)));
    std::printf("zip -6 -r:                  %8.3f s  %12ju bytes\n", zipped_time,
                static_cast<std::uintmax_t>(fs::file_size(zipped)));
    std::printf("ratio export / zip: %.2f (goal <= 1.2)\n", exported / zipped_time);
    fs::remove_all(folder);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "backup_export_bench: %s\n", error.what());
    return 1;
  }
}
