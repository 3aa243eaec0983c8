/*
 * Copies a folder tree in two passes over the same links: check_tree walks the source without
 * writing, then copy_tree creates folders and files. Folders are compared by device and inode, so
 * a link or another spelling of a path cannot hide that two are the same. The first failure ends
 * either pass and travels up unchanged; what was copied by then stays in the target.
 */
#include "storage/copy_directory.h"

#include "storage/failure.h"
#include "storage/file_copy.h"

#include <sys/stat.h>

#include <cerrno>
#include <set>
#include <string>
#include <system_error>
#include <utility>

namespace korvan::storage {
namespace fs = std::filesystem;
namespace {

// A folder as the system knows it, whatever path (or link) led to it.
using Identity = std::pair<dev_t, ino_t>;

// Follows links, and needs an existing folder: a missing one gives nullopt with the reason in
// `error`.
std::optional<Identity> identity_of(const fs::path& folder, std::error_code& error) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    error = std::error_code(errno, std::generic_category());
    return std::nullopt;
  }
  return Identity{info.st_dev, info.st_ino};
}

Error entry_failure(const std::error_code& error) {
  return with_error("Dateieintrag konnte nicht gelesen werden: ", error);
}

Error listing_failure(const std::error_code& error) {
  return with_error("Quellordner konnte nicht gelesen werden: ", error);
}

// Walks `folder` as the copy does; `open` holds the folders from the top down to here.
Result<void> check_tree(const fs::path& folder, const Identity& target, std::set<Identity>& open) {
  std::error_code error;
  const auto self = identity_of(folder, error);
  if (!self) return listing_failure(error);
  // With source /a and target /a/new, the walk descends from /a and meets the target's identity at
  // /a/new. A target equal to the source is caught on the first call.
  if (*self == target) {
    return Error{"Der Zielordner liegt innerhalb des Quellordners: " + folder.string()};
  }
  // Only the folders on the current path count. A link in /a/b back to /a is refused, as /a is
  // still open; two sibling links to one outside folder are fine, and that folder is copied twice.
  if (!open.insert(*self).second) {
    return Error{"Der Quellordner enthaelt eine Verknuepfung auf einen seiner Oberordner: " +
                 folder.string()};
  }
  fs::directory_iterator it(folder, error);
  if (error) return listing_failure(error);
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (error) return entry_failure(error);
    const auto status = it->status(error);  // follows links
    if (error) {
      // The next increment clears this error, so a broken link in last place does not reach the
      // check after the loop. A link that loops on itself reports another error and fails the
      // walk.
      if (is_missing(error)) continue;  // a broken link: the copy skips it
      return entry_failure(error);
    }
    if (!fs::is_directory(status)) continue;
    if (auto result = check_tree(it->path(), target, open); !result) return result;
  }
  // A failed increment turns the iterator into the end iterator, so the loop stops as if the
  // folder were finished; this check tells the two apart.
  if (error) return entry_failure(error);
  // Closes the folder again, so that a later sibling link to it is not mistaken for a circle.
  open.erase(*self);
  return {};
}

Result<void> copy_file_with_permissions(const fs::path& source, const fs::path& target) {
  const std::error_code error = copy_file_contents(source, target);
  if (!error) return {};
  return Error{"Datei konnte nicht kopiert werden: " + source.string() + " -> " + target.string() +
               ": " + error_text(error)};
}

// Has no guard against circles of its own and relies on check_tree having passed. An existing
// target folder is no error, which is what lets a copy merge into it.
Result<void> copy_tree(const fs::path& source, const fs::path& target) {
  std::error_code error;
  fs::create_directories(target, error);
  if (error) return with_error("Zielordner konnte nicht erstellt werden: ", error);
  fs::directory_iterator it(source, error);
  if (error) return listing_failure(error);
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (error) return entry_failure(error);
    const auto from = it->path();
    const auto to = target / from.filename();
    const auto status = it->status(error);  // follows links
    if (error) {
      if (is_missing(error)) continue;  // a broken link
      return entry_failure(error);
    }
    if (fs::is_directory(status)) {
      if (auto result = copy_tree(from, to); !result) return result;
    } else if (fs::is_regular_file(status)) {
      if (auto result = copy_file_with_permissions(from, to); !result) {
        return result;
      }
    }
    // Anything else (a socket, a device) is no image: skipped.
  }
  if (error) return entry_failure(error);
  return {};
}

// Only a source that is not there counts as absent: one that cannot be read (no permission, a
// link loop) must not pass for a folder without images.
Result<void> check_readable(const fs::path& source, bool& present) {
  std::error_code error;
  [[maybe_unused]] const auto status = fs::status(source, error);
  // A path that runs through a plain file reports "not a directory" rather than "missing", so it
  // counts as a failure too.
  present = !error;
  if (error && !is_missing(error)) return listing_failure(error);
  return {};
}

}  // namespace

Result<void> check_copy_source(const fs::path& source, const fs::path& target) {
  std::error_code error;
  const auto target_identity = identity_of(target, error);
  if (!target_identity) return with_error("Zielordner konnte nicht erstellt werden: ", error);
  bool present = false;
  // An absent source returns the successful result here, before check_tree would report it as
  // unreadable.
  if (auto result = check_readable(source, present); !result || !present) return result;
  std::set<Identity> open;
  return check_tree(source, *target_identity, open);
}

Result<void> copy_directory(const fs::path& source, const fs::path& target) {
  std::error_code error;
  // Must come before the check, which can only identify a target that exists. It also means that
  // an absent source still leaves an empty target folder.
  fs::create_directories(target, error);
  if (error) return with_error("Zielordner konnte nicht erstellt werden: ", error);
  bool present = false;
  if (auto result = check_readable(source, present); !result || !present) return result;
  if (auto result = check_copy_source(source, target); !result) return result;
  return copy_tree(source, target);
}

}  // namespace korvan::storage
