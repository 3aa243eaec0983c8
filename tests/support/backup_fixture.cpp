/*
 * Builds backup contents in memory and turns them into the entries of a zip archive. sample is the
 * base that sample_deck trims and large extends, so a change to its rows reaches all three. The
 * manifest and the data text are produced only when asked for, so they follow changes a test makes
 * to the fixture first.
 */
#include "support/backup_fixture.h"

#include "backup/export.h"

namespace korvan::testing {

// The rows refer to each other by id: review r1 to card c1, c1 to note n1 and deck d1, d1 to area
// sa1. Deck d2 and card c2 leave their optional fields empty, so both forms are covered.
BackupFixture BackupFixture::sample() {
  BackupFixture fixture;
  auto& data = fixture.data;
  const std::string t = "2024-01-01T00:00:00.000Z";
  data.subject_areas = {{"sa1", "Biologie", 0, t}};
  data.decks = {
      {"d1", "Zellen", "Beschreibung", t, "sa1", 0, "deck-covers/c1.png", "image/png", "c1.png"},
      {"d2", "Leer", "", t, std::nullopt, 1, std::nullopt, std::nullopt, std::nullopt}};
  data.notes = {{"n1", "d1", "basic", R"({"front":"F","back":"B"})", t, t}};
  data.cards = {{"c1", "d1", "F", "B", t, R"({"state":2})", t, t, "n1", "basic"},
                {"c2", "d2", "x", "y", t, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                 std::nullopt}};
  data.reviews = {{"r1", "c1", 3, t, t, 0, 2, R"({"rating":3})"}};
  data.card_media = {{"cm1", "c1", "front", "media/a.png", "image/png", "a.png", 0}};
  data.note_media = {{"nm1", "n1", "source", "media/b.png", "image/png", "b.png", 0}};
  // Each name repeats a path used in the rows above: card media, note media and the cover of d1.
  fixture.images = {
      {"media/a.png", "image a"}, {"media/b.png", "image b"}, {"deck-covers/c1.png", "cover 1"}};
  return fixture;
}

BackupFixture BackupFixture::sample_deck() {
  BackupFixture fixture = sample();
  fixture.scope = "deck";
  // Relies on d2 and c2 being last in sample; both must go, since c2 belongs to d2.
  fixture.data.decks.pop_back();
  fixture.data.cards.pop_back();
  return fixture;
}

// Adds 4000 notes to d2, each with one card and one review, giving 4001 notes, 4002 cards and 4001
// reviews.
BackupFixture BackupFixture::large() {
  BackupFixture fixture = sample();
  auto& data = fixture.data;
  const std::string t = "2024-01-01T00:00:00.000Z";
  for (int i = 0; i < 4'000; ++i) {
    const std::string n = std::to_string(i);
    // The raw string keeps its backslashes, so the quotes around Übung stay escaped inside the
    // note's JSON; the card's text below holds plain quotes.
    data.notes.push_back({"note" + n, "d2", "basic",
                          R"({"front":"Frage )" + n + R"( \"Übung\"","back":"Antwort"})", t, t});
    data.cards.push_back({"card" + n, "d2", "Frage " + n + " \"Übung\"", "Antwort", t,
                          R"({"due":"2024-02-01","stability":3.2})", t, t, "note" + n, "basic"});
    data.reviews.push_back(
        {"review" + n, "card" + n, 3, t, t, 0, 2, R"({"rating":3,"elapsed":0})"});
  }
  return fixture;
}

std::string BackupFixture::manifest_text() const {
  backup::BackupManifest manifest;
  manifest.format = format;
  manifest.version = version;
  manifest.app_version = app_version;
  manifest.exported_at = exported_at;
  manifest.scope = scope;
  manifest.includes_learning_progress = includes_learning_progress;
  // Counts set by a test win, even if they disagree with the rows; otherwise they are taken from
  // the data now, for sample 2 decks and 1 note.
  manifest.counts = counts.value_or(
      backup::BackupCounts{data.subject_areas.size(), data.decks.size(), data.notes.size(),
                           data.cards.size(), data.reviews.size(), backup::media_count(data)});
  return backup::print_manifest(manifest);
}

// The manifest comes first, then the data, then the images under the names the rows use.
std::vector<ZipEntry> BackupFixture::entries() const {
  std::vector<ZipEntry> out;
  out.push_back({"manifest.json", manifest_text()});
  out.push_back({"data.json", backup::print_backup_data(data)});
  for (const auto& [name, bytes] : images) out.push_back({name, bytes});
  return out;
}

}  // namespace korvan::testing
