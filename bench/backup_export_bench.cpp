// Backup export of a large collection (backup_collection.h: 100,000 cards with notes,
// 2,000,000 reviews, 10,000 images of about 50 kB) through the command path, in a process of
// its own so that its peak memory is measured, against `zip -6 -r` of the same image files
// and the two JSON documents the export wrote. Images are random bytes, as compressed formats
// are.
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

#include "backup_collection.h"
#include "dispatcher.h"
#include "json/writer.h"
#include "measured_child.h"
#include "page_reach.h"
#include "schema.h"
#include "shell/command.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench::Db;
using bench::exec;
using bench::fill_collection;
using bench::kCards;
using bench::kImageBytes;
using bench::kImages;
using bench::write_images;

double export_through_command(const fs::path& root, const fs::path& target) {
  const std::string args = korvan::json::ObjectWriter()
                               .text("databasePath", (root / "korvan-learn.db").string())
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

bench::Measured zip_command(const fs::path& stage, const fs::path& out) {
  return bench::run_command("cd '" + stage.string() + "' && exec zip -q -6 -r '" + out.string() +
                            "' manifest.json data.json media");
}

}  // namespace

int main(int argc, char** argv) {
  // The measured step itself: `--export <root> <archive>` prints its seconds.
  if (argc == 4 && std::string(argv[1]) == "--export") {
    try {
      const fs::path archive = argv[3];
      // The collection is the storage location in force; the target lies where the user picked
      // it.
      const bench::StorageRoot reach(argv[2], {archive.parent_path()});
      std::printf("%.6f\n", export_through_command(argv[2], archive));
      return 0;
    } catch (const std::exception& error) {
      std::fprintf(stderr, "backup_export_bench: %s\n", error.what());
      return 1;
    }
  }
  try {
    const fs::path folder =
        fs::temp_directory_path() / ("backup_export_bench." + std::to_string(::getpid()));
    const fs::path root = folder / "KORVAN Dedod";
    fs::create_directories(root / "deck-covers");
    fill_collection(root / "korvan-learn.db");
    write_images(root / "media");

    const fs::path archive = folder / "backup.korvan";
    const bench::Measured exported = bench::run_self({"--export", root.string(), archive.string()});

    const fs::path stage = folder / "stage";
    fs::create_directories(stage);
    stage_json(archive, stage);
    fs::create_directory_symlink(root / "media", stage / "media");
    const fs::path zipped = folder / "zip.zip";
    const bench::Measured zipped_run = zip_command(stage, zipped);

    std::printf("%d cards, %d reviews, %d images of %zu bytes (data.json %ju bytes)\n", kCards,
                bench::kReviews, kImages, kImageBytes,
                static_cast<std::uintmax_t>(fs::file_size(stage / "data.json")));
    std::printf("export_korvan_learn_backup: %8.3f s  %12ju bytes  peak %7.1f MiB (goal <= 1024)\n",
                exported.seconds, static_cast<std::uintmax_t>(fs::file_size(archive)),
                bench::mib(exported.peak_kib));
    std::printf("zip -6 -r:                  %8.3f s  %12ju bytes  peak %7.1f MiB\n",
                zipped_run.seconds, static_cast<std::uintmax_t>(fs::file_size(zipped)),
                bench::mib(zipped_run.peak_kib));
    std::printf("ratio export / zip: %.2f (goal <= 1.5)\n", exported.seconds / zipped_run.seconds);
    fs::remove_all(folder);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "backup_export_bench: %s\n", error.what());
    return 1;
  }
}
