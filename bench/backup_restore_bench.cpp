// Backup restore of the export benchmark's large collection (backup_collection.h) through the
// command path, into a new, empty collection, against `unzip` of the same archive into an empty
// folder. The restore also validates, writes its safety backup of the (empty) collection,
// snapshots the live folders and writes every row.
//
// A split follows, from a second restore into another new collection: the preview command
// (reading and checking the archive, as the restore begins), and the moments the restore has
// written every record (the images are staged meanwhile), has activated the images, and has
// committed.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "backup/export.h"
#include "backup/restore.h"
#include "backup_collection.h"
#include "dispatcher.h"
#include "json/writer.h"
#include "page_reach.h"
#include "schema.h"
#include "shell/command.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double restore_through_command(const fs::path& archive, const fs::path& root) {
  const std::string args = korvan::json::ObjectWriter()
                               .text("sourcePath", archive.string())
                               .text("databasePath", (root / "korvan-learn.db").string())
                               .text("cardMediaPath", (root / "media").string())
                               .text("deckCoverPath", (root / "deck-covers").string())
                               .text("safetyExportedAt", "2024-05-02T10:00:00.000Z")
                               .finish();
  const auto start = Clock::now();
  auto promise = std::make_shared<std::promise<shell::Reply>>();
  auto answer = promise->get_future();
  shell::Responder responder([promise](shell::Reply reply) { promise->set_value(reply); });
  korvan::dispatch_command({"restore_korvan_learn_backup", "main", "app://localhost", true, args},
                           responder);
  const auto reply = answer.get();
  if (!reply.ok) throw std::runtime_error("restore_korvan_learn_backup: " + reply.body);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double preview_through_command(const fs::path& archive) {
  const std::string args =
      korvan::json::ObjectWriter().text("sourcePath", archive.string()).finish();
  const auto start = Clock::now();
  auto promise = std::make_shared<std::promise<shell::Reply>>();
  auto answer = promise->get_future();
  shell::Responder responder([promise](shell::Reply reply) { promise->set_value(reply); });
  korvan::dispatch_command({"preview_korvan_learn_backup", "main", "app://localhost", true, args},
                           responder);
  const auto reply = answer.get();
  if (!reply.ok) throw std::runtime_error("preview_korvan_learn_backup: " + reply.body);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

fs::path new_collection(const fs::path& root) {
  fs::create_directories(root / "media");
  fs::create_directories(root / "deck-covers");
  bench::create_schema(root / "korvan-learn.db");
  return root;
}

// The split restore: the seam's hooks only take the time and let every step go on.
void print_split(const fs::path& archive, const fs::path& root) {
  const double previewed = preview_through_command(archive);
  const auto start = Clock::now();
  double written = 0;
  double applied = 0;
  korvan::backup::RestoreFaults marks;
  const auto since_start = [start] {
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  marks.write = [&] {
    written = since_start();
    return std::optional<std::string>();
  };
  marks.apply = [&] {
    applied = since_start();
    return std::optional<std::string>();
  };
  auto restored = korvan::backup::restore_backup(
      {archive.string(), (root / "korvan-learn.db").string(), (root / "media").string(),
       (root / "deck-covers").string(), "2024-05-02T10:00:00.000Z"},
      marks);
  if (!restored) throw std::runtime_error("restore_backup: " + restored.error().text);
  const double finished = since_start();
  std::printf(
      "split: preview (read and check) %.3f s; restore: records written %.3f s, "
      "images activated %.3f s, committed and done %.3f s\n",
      previewed, written, applied, finished);
}

double unzip_command(const fs::path& archive, const fs::path& out) {
  const std::string command = "unzip -q '" + archive.string() + "' -d '" + out.string() + "'";
  const auto start = Clock::now();
  const int status = std::system(command.c_str());
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("unzip failed (is it installed?)");
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
  try {
    const fs::path folder =
        fs::temp_directory_path() / ("backup_restore_bench." + std::to_string(::getpid()));
    const fs::path source = folder / "source";
    fs::create_directories(source / "deck-covers");
    bench::fill_collection(source / "korvan.db");
    bench::write_images(source / "media");
    const fs::path archive = folder / "backup.korvan";
    if (auto exported = korvan::backup::export_backup(
            (source / "korvan.db").string(), (source / "media").string(),
            (source / "deck-covers").string(), archive.string(), std::nullopt,
            "2024-05-01T10:00:00.000Z");
        !exported) {
      throw std::runtime_error("export: " + exported.error().text);
    }
    fs::remove_all(source);

    // The new collection is the storage location in force; the archive lies where the user
    // picked it.
    const bench::StorageRoot reach(folder / "target", {folder});
    const double restored = restore_through_command(archive, new_collection(folder / "target"));
    const double unzipped = unzip_command(archive, folder / "unzipped");

    std::printf("%d cards, %d reviews, %d images of %zu bytes; archive %ju bytes\n", bench::kCards,
                bench::kCards, bench::kImages, bench::kImageBytes,
                static_cast<std::uintmax_t>(fs::file_size(archive)));
    std::printf("restore_korvan_learn_backup: %8.3f s\n", restored);
    std::printf("unzip:                       %8.3f s\n", unzipped);
    std::printf("ratio restore / unzip: %.2f (goal <= 1.2)\n", restored / unzipped);
    print_split(archive, new_collection(folder / "split"));
    fs::remove_all(folder);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "backup_restore_bench: %s\n", error.what());
    return 1;
  }
}
