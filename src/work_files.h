// The program's own working files beside the data: a restore's staging folder, an archive being
// written, a storage move's unfinished root (marked) and the note that finds it again. Each
// is named with the process id of its writer, so that a later start knows what a killed
// process left behind — and removes that, recognised by its name, and nothing else.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace korvan {

// ".korvan-learn-restore-<pid>-<nanoseconds>": a restore's staging folder, beside the images.
std::string restore_staging_name(pid_t pid, long long stamp);
// ".<target file name>.<pid>-<number>.tmp": an archive until it is renamed to its target.
std::string partial_archive_name(std::string_view target_name, pid_t pid, unsigned long number);
// ".korvan-learn-move-<pid>-<nanoseconds>": a file in a new storage root until the move into
// it is complete; a root that holds one of a process that no longer runs is unfinished.
std::string move_marker_name(pid_t pid, long long stamp);
// "<marker name>.pending", beside the source database: holds the new root's path, so that a
// start after a killed move finds the unfinished root.
std::string move_note_name(std::string_view marker_name);
// `root` holds the marker of a move whose process no longer runs.
bool is_unfinished_move(const std::filesystem::path& root);
// "korvan-learn-images-before-restore-<nanoseconds>": the images from before a restore whose
// rollback failed; never removed by the program.
std::string kept_images_name(long long stamp);

// Nanoseconds since 1970, for the names above.
long long time_stamp();

// Removes from each folder what a process that no longer runs left there under one of the
// names above (a restore's staging folder, a partial archive, a move's note and the unfinished
// root it names, when that holds the note's marker), and the storage restore's temporary
// database; with each, SQLite's journal files of it ("-journal", "-wal", "-shm"), also where
// the file itself is gone. Answers what it removed.
std::vector<std::filesystem::path> remove_leftovers(
    const std::vector<std::filesystem::path>& folders);

}  // namespace korvan
