/*
 * Examines a collection's database file without writing to it and names the first problem found.
 * check_collection_file goes from cheap to costly: file status, header bytes, write permission,
 * then a query through SQLite. The order decides which problem is named when several apply, so a
 * truncated file without write permission counts as truncated. CollectionReport turns the result
 * into JSON for the page.
 */
#include "database/collection_check.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <system_error>

#include "database/schema.h"
#include "json/writer.h"
#include "shell/sqlite_handle.h"
#include "shell/unique_fd.h"

namespace korvan::database {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kHeaderBytes = 100;
// The explicit length keeps the closing NUL, which belongs to the magic text; built from the
// literal alone, the view would end after 15 characters.
constexpr std::string_view kMagic{"SQLite format 3\0", 16};

// Takes at most 4 bytes, the most significant first: 0x10 0x00 gives 4096.
std::uint32_t big_endian(const unsigned char* bytes, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

CollectionFinding finding(CollectionProblem problem, std::string detail = {}) {
  return {problem, std::move(detail)};
}

bool has_content(const fs::path& path) {
  std::error_code error;
  // On failure file_size returns the largest value, which is also above 0, so the error must be
  // tested too. A missing file thus counts as having no content.
  return fs::file_size(path, error) > 0 && !error;
}

// A write-ahead log or hot journal beside the file: a killed write the normal open finishes or
// undoes. The header then need not match the file yet.
bool recovery_pending(const fs::path& path) {
  return has_content(fs::path(path.native() + "-wal")) ||
         has_content(fs::path(path.native() + "-journal"));
}

// The header: magic text, page size, and (where the header vouches for it) the page count
// against the file's length.
std::optional<CollectionFinding> check_header(int fd, std::uint64_t size, bool pending) {
  std::array<unsigned char, kHeaderBytes> header{};
  if (size < kHeaderBytes) return finding(CollectionProblem::not_database);
  ssize_t got = 0;
  while (got < static_cast<ssize_t>(kHeaderBytes)) {
    // pread may deliver fewer bytes than asked, so the loop continues at offset got. End of file
    // here means the file shrank after its size was taken.
    const ssize_t n = ::pread(fd, header.data() + got, kHeaderBytes - got, got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return finding(CollectionProblem::unreadable, std::strerror(errno));
    if (n == 0) return finding(CollectionProblem::truncated);
    got += n;
  }
  if (std::memcmp(header.data(), kMagic.data(), kMagic.size()) != 0) {
    return finding(CollectionProblem::not_database);
  }
  std::uint32_t page_size = big_endian(header.data() + 16, 2);
  // The two-byte field cannot hold 65536, so the format stores 1 for it.
  if (page_size == 1) page_size = 65536;
  if (page_size < 512 || page_size > 65536 || (page_size & (page_size - 1)) != 0) {
    return finding(CollectionProblem::not_database);
  }
  // The checks above hold even with a pending log or journal; the length check below does not,
  // since recovery may still change the file.
  if (pending) return std::nullopt;
  const std::uint32_t pages = big_endian(header.data() + 28, 4);
  // The page count is trusted only if the change counter at 24 equals the copy at 92, as writers
  // that do not maintain the count leave the two different. With 10 pages of 4096 bytes, a file of
  // 36864 bytes is short of 40960 and so truncated.
  const bool count_valid =
      pages > 0 && big_endian(header.data() + 24, 4) == big_endian(header.data() + 92, 4);
  if (size < page_size || (count_valid && static_cast<std::uint64_t>(pages) * page_size > size)) {
    return finding(CollectionProblem::truncated);
  }
  return std::nullopt;
}

// Reads the schema and its version on a read-only connection. Only SQLite's verdicts on the
// content count; any other failure (a lock, a journal only a writer may undo) is for the normal
// open to meet.
std::optional<CollectionFinding> check_content(const fs::path& path) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  // Takes ownership before the result is tested, because SQLite usually hands out a handle even
  // when opening fails.
  shell::SqliteDatabase db(raw);
  if (opened != SQLITE_OK) return std::nullopt;
  sqlite3_busy_timeout(raw, 2000);
  sqlite3_stmt* statement_raw = nullptr;
  // Opening alone does not read the file, so damage shows only here or in the step. Counting
  // sqlite_master makes SQLite walk the schema table.
  int rc = sqlite3_prepare_v2(
      raw,
      "SELECT (SELECT count(*) FROM sqlite_master), (SELECT user_version FROM pragma_user_version)",
      -1, &statement_raw, nullptr);
  shell::SqliteStatement statement(statement_raw);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement_raw);
  // The low byte is the primary code, so extended codes of SQLITE_CORRUPT are recognised too.
  const int primary = rc & 0xff;
  if (primary == SQLITE_NOTADB) {
    return finding(CollectionProblem::not_database, sqlite3_errmsg(raw));
  }
  if (primary == SQLITE_CORRUPT) return finding(CollectionProblem::unreadable, sqlite3_errmsg(raw));
  if (rc != SQLITE_ROW) return std::nullopt;
  if (sqlite3_column_int64(statement_raw, 1) > known_schema_version()) {
    return finding(CollectionProblem::newer_schema);
  }
  return std::nullopt;
}

}  // namespace

std::optional<CollectionFinding> check_collection_file(const fs::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    // Only a missing file counts as a new collection; other failures, such as a folder that may
    // not be searched, are reported.
    if (errno == ENOENT) return std::nullopt;
    return finding(CollectionProblem::unreadable, std::strerror(errno));
  }
  if (!S_ISREG(status.st_mode)) return finding(CollectionProblem::unreadable);
  if (status.st_size == 0) return std::nullopt;
  const shell::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return finding(CollectionProblem::unreadable, std::strerror(errno));
  auto header =
      check_header(fd.get(), static_cast<std::uint64_t>(status.st_size), recovery_pending(path));
  if (header) return header;
  // Without a write bit the learner marked it read-only (root may write anyway; it should not).
  if ((status.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) {
    return finding(CollectionProblem::read_only);
  }
  return check_content(path);
}

std::string CollectionReport::to_json() const {
  return json::ObjectWriter()
      .text("path", path)
      .optional_text("problem",
                     finding ? std::optional<std::string>(collection_problem_name(finding->problem))
                             : std::nullopt)
      .text("detail", finding ? finding->detail : std::string())
      .finish();
}

std::string collection_problem_name(CollectionProblem problem) {
  switch (problem) {
    case CollectionProblem::not_database: return "notDatabase";
    case CollectionProblem::truncated: return "truncated";
    case CollectionProblem::unreadable: return "unreadable";
    case CollectionProblem::read_only: return "readOnly";
    case CollectionProblem::newer_schema: return "newerSchema";
  }
  // Reached only by a value outside the enumerators.
  return "unreadable";
}

}  // namespace korvan::database
