// The rows a backup holds, read inside the caller's transaction so that the seven lists agree.
// The four short lists (subject areas, decks and the two image lists, which the archive's
// plan needs) are held; notes, cards and reviews go from their queries straight into the text
// of data.json, a few rows at a time.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "backup/data_source.h"
#include "backup/records.h"
#include "database/connection.h"
#include "result.h"

namespace korvan::backup {

// The rows of the seven learning tables, or, with a deck id, that deck's rows: its subject
// area, the deck, its notes and cards, and the reviews and images that follow them. Each list
// in the order of its query. Fails with "Das ausgewaehlte Deck wurde nicht gefunden." for an
// unknown deck, with the list's sentence and SQLite's text for a failed query, and with the
// column's own text for a value of the wrong kind.
//
// The short lists: notes, cards and reviews stay empty.
Result<BackupData> load_short_lists(database::Connection& connection,
                                    const std::optional<std::string>& deck_id);

// data.json of the rows, `short_lists` as loaded above and the three long lists read by their
// queries on each pass. `measure` runs one pass first: it learns the size and the number of
// rows in each list (and meets any row that cannot be read before anything is written). All
// passes must run inside one transaction, so that each reads the same rows.
class QueriedDataText final : public DataTextSource {
 public:
  QueriedDataText(database::Connection& connection, std::optional<std::string> deck_id,
                  const BackupData& short_lists);
  Result<void> measure();
  std::uint64_t size() const override { return size_; }
  // Rows of BackupData's list `index` in the last complete pass.
  std::uint64_t rows(std::size_t index) const { return rows_[index]; }
  Result<void> begin() override;
  Result<std::size_t> read(char* out, std::size_t capacity) override;

  // Called once a pass after `measure` has handed over its last byte.
  std::function<void()> at_end;

 private:
  static constexpr std::size_t kLists = 7;
  Result<void> produce();

  database::Connection& connection_;
  std::optional<std::string> deck_id_;
  const BackupData& short_lists_;
  std::uint64_t size_ = 0;
  std::array<std::uint64_t, kLists> rows_{};
  std::array<std::uint64_t, kLists> pass_rows_{};
  std::uint64_t produced_ = 0;
  std::size_t list_ = 0;
  bool list_open_ = false;
  bool ended_ = false;
  std::optional<database::Statement> statement_;
  std::string pending_;
  std::size_t pending_at_ = 0;
};

}  // namespace korvan::backup
