// What a start removes: the working files a killed restore, export or storage move left beside
// the data, recognised by their names — and nothing else.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/temp_home.h"
#include "work_files.h"

namespace {

namespace fs = std::filesystem;
using korvan::testing::write_text;

// The id of a process that has ended.
pid_t ended_pid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

std::set<std::string> listing(const fs::path& folder) {
  std::set<std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) out.insert(entry.path().filename());
  return out;
}

// Guards: staging folders (16–36 MB each) and partial safety backups piling up beside the data
// after every killed restore, a killed move's half-copied root blocking every retry — and a
// cleanup that takes a user's file or a running process's work for a leftover.
TEST(WorkFiles, AStartRemovesOnlyWhatEndedProcessesLeft) {
  korvan::testing::TempHome home;
  const fs::path data = home.path() / "data";
  const fs::path config = home.path() / "config";
  const pid_t ended = ended_pid();
  const pid_t running = ::getpid();
  const long long stamp = 1765000000000000000;

  // Leftovers of the program's own.
  const auto staging = korvan::restore_staging_name(ended, stamp);
  write_text(data / staging / "current-media" / "a.png", "old image");
  const auto partial = korvan::partial_archive_name(
      "korvan-learn-before-restore-2026-12-14T20-48-10-123Z.korvan", ended, 42);
  write_text(config / partial, "half an archive");
  write_text(config / "korvan-learn.db.restore.tmp", "copy of the custom database");
  // Journals of work files, one beside its file, two whose file is gone.
  const std::vector<std::string> journals = {"korvan-learn.db.restore.tmp-journal",
                                             "korvan-learn.db.restore.tmp-wal", partial + "-shm"};
  for (const auto& name : journals) write_text(config / name, "journal");
  write_text(data / (staging + "-journal"), "journal");
  const fs::path chosen = home.path() / "Dokumente" / "KORVAN Dedod";
  const auto marker = korvan::move_marker_name(ended, stamp);
  write_text(chosen / marker, "\n");
  write_text(chosen / "media" / "a.png", "half copied");
  write_text(config / korvan::move_note_name(marker), chosen.string() + "\n");

  // Not leftovers: the user's files, a running process's work, a kept copy, look-alikes, and
  // a folder a note names that holds no marker of its own.
  const std::set<std::string> kept_data = {
      "media",
      korvan::restore_staging_name(running, stamp),
      korvan::kept_images_name(stamp),
      ".korvan-learn-restore-x-1",
      "korvan-learn-restore-" + std::to_string(ended) + "-1",
  };
  for (const auto& name : kept_data) write_text(data / name / "file", "keep");
  const std::set<std::string> kept_config = {
      "korvan-learn.db",
      "korvan-learn.db-journal",
      "korvan-learn.db-wal",
      "korvan-learn.db.before-restore.bak",
      "korvan-learn.db.restore.tmp.bak-journal",
      "korvan-learn-before-restore-2026-12-14T20-48-10-123Z.korvan",
      korvan::partial_archive_name("x.korvan", running, 7),
      ".notes.txt.tmp",
      ".x." + std::to_string(ended) + ".tmp",
  };
  for (const auto& name : kept_config) write_text(config / name, "keep");
  const fs::path users_root = home.path() / "Andere" / "KORVAN Dedod";
  write_text(users_root / "korvan-learn.db", "the user's collection");
  const auto other_marker = korvan::move_marker_name(ended, stamp + 1);
  write_text(config / korvan::move_note_name(other_marker), users_root.string() + "\n");

  const auto removed = korvan::remove_leftovers({data, config, home.path() / "missing"});

  const std::set<fs::path> removed_set(removed.begin(), removed.end());
  EXPECT_EQ(removed_set, (std::set<fs::path>{
                             data / staging,
                             config / partial,
                             config / "korvan-learn.db.restore.tmp",
                             chosen,
                             config / korvan::move_note_name(marker),
                             config / korvan::move_note_name(other_marker),
                             config / journals[0],
                             config / journals[1],
                             config / journals[2],
                             data / (staging + "-journal"),
                         }));
  EXPECT_EQ(listing(data), kept_data);
  EXPECT_EQ(listing(config), kept_config);
  EXPECT_FALSE(fs::exists(chosen));
  EXPECT_EQ(korvan::testing::read_text(users_root / "korvan-learn.db"), "the user's collection");
}

}  // namespace
