// data.json read while it is still being inflated. The common document, one object that holds
// each list once, has its lists read side by side: each on a thread of its own, started as
// soon as the list's last byte is in. Anything else, and any failure, is read again in full
// by the one-pass reader (json/reader.h) once every byte is in, so that the answer is always
// exactly that reader's: the same records, or the same first failure in text order.
//
// Why the fast way answers the same: a scan of brackets and strings only finds where each
// list stands; the strict reader then reads each list on its own, and the whole document with
// every such list replaced by [] (which checks keys, the keys' order, what lies between the
// lists and after them). A JSON value can stand in for any other, so when all these parts are
// valid, so is the document, and its lists are the ones read. A single broken byte makes at
// least one part fail, and the full reading answers it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "backup/entry_buffer.h"
#include "backup/records.h"
#include "result.h"

namespace korvan::backup {

struct BackupCounts;

class DataReader {
 public:
  // From this size on, the lists are read side by side; a smaller document is read at once.
  static constexpr std::size_t kParallelBytes = 1024 * 1024;

  // `declared`: how many bytes data.json declares; `expected`: the manifest's counts, which
  // only size the lists beforehand; `parallel_from`: lowered by tests.
  DataReader(std::size_t declared, const BackupCounts& expected,
             std::size_t parallel_from = kParallelBytes);
  DataReader(const DataReader&) = delete;
  DataReader& operator=(const DataReader&) = delete;
  ~DataReader();

  // The next bytes; false, and nothing taken, when more arrive than were declared.
  bool add(std::string_view bytes);
  // Once every byte is in: the records, or the reader's text with its position.
  Result<BackupData> finish();

 private:
  static constexpr std::size_t kLists = std::tuple_size_v<decltype(BackupData::record_fields())>;

  // Where the scan stands between two calls of `add`.
  struct Scan {
    std::size_t depth = 0;
    bool in_string = false;
    bool escaped = false;
    bool object = false;       // the document is an object
    bool after_key = false;    // a string at the object's level just ended
    bool after_colon = false;  // … and a colon followed it
    bool in_list = false;      // inside an array that is a member's value
    std::size_t string_begin = 0;
    std::size_t key_begin = 0;  // the last such string, quotes included
    std::size_t key_end = 0;
    std::size_t list_begin = 0;
  };
  struct Part {
    std::size_t list = 0;  // the field of BackupData
    std::size_t begin = 0;
    std::size_t end = 0;
  };

  void scan(std::size_t from, std::size_t to);
  void list_found(std::size_t end);
  void read_part(std::size_t list, std::string_view text);

  EntryBuffer buffer_;
  std::array<std::uint64_t, kLists> expected_{};
  bool in_parallel_ = false;
  Scan scan_;
  std::vector<Part> parts_;
  std::array<bool, kLists> found_{};
  std::array<bool, kLists> read_{};
  BackupData lists_;                   // each list written by its own thread only
  std::vector<std::jthread> threads_;  // last: joined before what they use goes
};

}  // namespace korvan::backup
