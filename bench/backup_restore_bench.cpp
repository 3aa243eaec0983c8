// Backup restore of the export benchmark's large collection (backup_collection.h) through the
// command path, into a new, empty collection, in a process of its own so that its peak memory
// is measured, against what it does at the least: `unzip` of the same archive into an empty
// folder, and the same rows inserted into another new collection in one transaction by the
// sqlite3 shell (also with the review summaries' triggers suspended as the restore suspends them,
// the stricter comparison). The restore also validates, writes its safety backup of the (empty)
// collection, snapshots the live folders and writes every row; the rows it wrote are then
// compared with the source's.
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
#include <fstream>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "backup/export.h"
#include "backup/restore.h"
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

bench::Measured unzip_command(const fs::path& archive, const fs::path& out) {
  return bench::run_command("exec unzip -q '" + archive.string() + "' -d '" + out.string() + "'");
}

// The schema step whose statement begins with `head`.
std::string schema_statement(const std::string& head) {
  std::ifstream file(KORVAN_SCHEMA_STEPS);
  for (const auto& step : nlohmann::json::parse(file)) {
    if (step.contains("sql") && step["sql"].get<std::string>().starts_with(head)) {
      return step["sql"].get<std::string>();
    }
  }
  throw std::runtime_error("no schema step " + std::string(head));
}

// Every schema step whose statement holds `part`, in their order.
std::vector<std::string> schema_statements_with(std::string_view part) {
  std::ifstream file(KORVAN_SCHEMA_STEPS);
  std::vector<std::string> statements;
  for (const auto& step : nlohmann::json::parse(file)) {
    if (!step.contains("sql")) continue;
    auto sql = step["sql"].get<std::string>();
    if (sql.find(part) != std::string::npos) statements.push_back(std::move(sql));
  }
  return statements;
}

// The rows of the seven tables as INSERT statements in one transaction, written by the sqlite3
// shell from the source collection: as they come, and with the review summary's trigger
// suspended and the summaries built in one statement after the reviews, as the restore does.
void write_insert_scripts(const fs::path& database, const fs::path& plain,
                          const fs::path& suspended) {
  const fs::path rows = plain.parent_path() / "rows.sql";
  std::string command = "sqlite3 '" + database.string() + "'";
  for (const char* table :
       {"subject_areas", "decks", "card_notes", "cards", "reviews", "card_media", "note_media"}) {
    command += std::string(" '.mode insert ") + table + "' 'SELECT * FROM " + table + "'";
  }
  command += " > '" + rows.string() + "'";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("sqlite3 failed (installed?)");
  std::ofstream(plain.string() + ".head") << "BEGIN;\n";
  // The triggers on reviews each keep a summary; the summaries' fills run once their tables
  // are empty, in their order.
  const std::vector<std::string> triggers = {
      "trg_reviews_summary_insert", "trg_reviews_quarter_hours_insert",
      "trg_reviews_quarter_hours_delete", "trg_reviews_quarter_hours_update",
      "trg_reviews_deck_summary_insert"};
  {
    std::ofstream head(suspended.string() + ".head");
    head << "BEGIN;\n";
    for (const auto& trigger : triggers) head << "DROP TRIGGER " << trigger << ";\n";
  }
  std::ofstream(plain.string() + ".tail") << "COMMIT;\n";
  {
    std::ofstream tail(suspended.string() + ".tail");
    for (const auto& fill : schema_statements_with("THEN 0 ELSE -1 END)")) tail << fill << ";\n";
    for (const auto& trigger : triggers) {
      tail << schema_statement("CREATE TRIGGER IF NOT EXISTS " + trigger + " ") << ";\n";
    }
    tail << "COMMIT;\n";
  }
  for (const auto& script : {plain, suspended}) {
    const std::string join = "cat '" + script.string() + ".head' '" + rows.string() + "' '" +
                             script.string() + ".tail' > '" + script.string() + "'";
    if (std::system(join.c_str()) != 0) throw std::runtime_error("cannot write " + script.string());
  }
  fs::remove(rows);
}

bench::Measured shell_insert(const fs::path& root, const fs::path& script) {
  return bench::run_command("exec sqlite3 '" + (root / "korvan-learn.db").string() + "' < '" +
                            script.string() + "'");
}

// The restored rows are the source's, every one: the same number in each table and none
// missing.
void check_rows(const fs::path& restored, const fs::path& source) {
  std::string sql = "ATTACH '" + source.string() + "' AS source; SELECT 1";
  for (const char* table :
       {"subject_areas", "decks", "card_notes", "cards", "reviews", "card_media", "note_media"}) {
    sql += std::string(" AND (SELECT count(*) FROM ") + table +
           ") = (SELECT count(*) FROM source." + table + ") AND NOT EXISTS (SELECT * FROM source." +
           table + " EXCEPT SELECT * FROM " + table + ")";
  }
  const std::string command =
      "test \"$(sqlite3 '" + restored.string() + "' \"" + sql + ";\")\" = 1";
  if (std::system(command.c_str()) != 0) {
    throw std::runtime_error("the restored rows differ from the source's");
  }
}

}  // namespace

// `--collection <database>`: a backup of that collection (no images) restored over a copy of
// it, as a user restores the backup of the collection in use: the preview and the restore, each
// in a process of its own, with their peaks.
int restore_collection(const fs::path& database) {
  const fs::path folder =
      fs::temp_directory_path() / ("backup_restore_bench." + std::to_string(::getpid()));
  fs::create_directories(folder / "source" / "media");
  fs::create_directories(folder / "source" / "deck-covers");
  const fs::path archive = folder / "backup.korvan";
  const auto exported_at = Clock::now();
  if (auto exported =
          korvan::backup::export_backup(database.string(), (folder / "source" / "media").string(),
                                        (folder / "source" / "deck-covers").string(),
                                        archive.string(), std::nullopt, "2024-05-01T10:00:00.000Z");
      !exported) {
    throw std::runtime_error("export: " + exported.error().text);
  }
  const double export_seconds = std::chrono::duration<double>(Clock::now() - exported_at).count();
  const fs::path target = folder / "target";
  fs::create_directories(target / "media");
  fs::create_directories(target / "deck-covers");
  fs::copy_file(database, target / "korvan-learn.db");
  const bench::Measured previewed = bench::run_self({"--preview", archive.string()});
  const bench::Measured restored =
      bench::run_self({"--restore", archive.string(), target.string()});
  std::printf(
      "backup of the collection (%ju bytes, exported in %.1f s): preview %.1f s, peak %.0f MiB; "
      "restore over it %.1f s, peak %.0f MiB (goal <= 600)\n",
      static_cast<std::uintmax_t>(fs::file_size(archive)), export_seconds, previewed.seconds,
      bench::mib(previewed.peak_kib), restored.seconds, bench::mib(restored.peak_kib));
  fs::remove_all(folder);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--collection") {
    try {
      return restore_collection(argv[2]);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "backup_restore_bench: %s\n", error.what());
      return 1;
    }
  }
  if (argc == 3 && std::string(argv[1]) == "--preview") {
    try {
      const fs::path archive = argv[2];
      const bench::StorageRoot reach(archive.parent_path(), {archive.parent_path()});
      std::printf("%.6f\n", preview_through_command(archive));
      return 0;
    } catch (const std::exception& error) {
      std::fprintf(stderr, "backup_restore_bench: %s\n", error.what());
      return 1;
    }
  }
  // The measured step itself: `--restore <archive> <root>` prints its seconds.
  if (argc == 4 && std::string(argv[1]) == "--restore") {
    try {
      const fs::path archive = argv[2];
      // The new collection is the storage location in force; the archive lies where the user
      // picked it.
      const bench::StorageRoot reach(argv[3], {archive.parent_path()});
      std::printf("%.6f\n", restore_through_command(archive, argv[3]));
      return 0;
    } catch (const std::exception& error) {
      std::fprintf(stderr, "backup_restore_bench: %s\n", error.what());
      return 1;
    }
  }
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
    const fs::path plain_script = folder / "plain.sql";
    const fs::path suspended_script = folder / "suspended.sql";
    write_insert_scripts(source / "korvan.db", plain_script, suspended_script);
    fs::remove_all(source / "media");

    const bench::Measured restored = bench::run_self(
        {"--restore", archive.string(), new_collection(folder / "target").string()});
    check_rows(folder / "target" / "korvan-learn.db", source / "korvan.db");
    const bench::Measured unzipped = unzip_command(archive, folder / "unzipped");
    const bench::Measured inserted = shell_insert(new_collection(folder / "shell"), plain_script);
    const bench::Measured inserted_suspended =
        shell_insert(new_collection(folder / "shell-suspended"), suspended_script);
    check_rows(folder / "shell-suspended" / "korvan-learn.db", source / "korvan.db");

    std::printf("%d cards, %d reviews, %d images of %zu bytes; archive %ju bytes\n", bench::kCards,
                bench::kReviews, bench::kImages, bench::kImageBytes,
                static_cast<std::uintmax_t>(fs::file_size(archive)));
    std::printf("restore_korvan_learn_backup: %8.3f s  peak %7.1f MiB (goal <= 1024)\n",
                restored.seconds, bench::mib(restored.peak_kib));
    std::printf("unzip:                       %8.3f s  peak %7.1f MiB\n", unzipped.seconds,
                bench::mib(unzipped.peak_kib));
    std::printf("sqlite3 shell, one INSERT transaction: %8.3f s  peak %7.1f MiB\n",
                inserted.seconds, bench::mib(inserted.peak_kib));
    std::printf(
        "sqlite3 shell, the same with the summary triggers suspended as the restore does: "
        "%8.3f s\n",
        inserted_suspended.seconds);
    std::printf("ratio restore / (unzip + sqlite3): %.2f (goal <= 1.5); every row restored\n",
                restored.seconds / (unzipped.seconds + inserted.seconds));
    std::printf("ratio restore / (unzip + sqlite3 with the trigger suspended): %.2f\n",
                restored.seconds / (unzipped.seconds + inserted_suspended.seconds));
    {
      // As in the measured restore: the new collection in force, the archive picked.
      const bench::StorageRoot reach(folder / "split", {folder});
      print_split(archive, new_collection(folder / "split"));
    }
    fs::remove_all(folder);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "backup_restore_bench: %s\n", error.what());
    return 1;
  }
}
