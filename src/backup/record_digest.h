// What the checks need of a backup's notes and cards, gathered while they are read, in place of
// the records themselves: the ids and what they point to (the texts in large blocks, not in a
// string each), and the first record whose own fields fail a check, with its answer. The
// restore reads the records again from the archive as it writes them.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backup/records.h"
#include "backup/text_blocks.h"

namespace korvan::backup {

// The first record of a list whose own fields fail a check, and the answer.
struct FirstFault {
  std::size_t index = 0;
  std::string text;
};

class NoteDigest {
 public:
  void add(const BackupNote& note);
  std::size_t size() const { return ids_.size(); }
  const std::vector<std::string_view>& ids() const { return ids_; }
  const std::vector<std::string_view>& deck_ids() const { return deck_ids_; }
  // Checked in this order: the type, the content's size, the content's JSON.
  const std::optional<FirstFault>& fault() const { return fault_; }

 private:
  TextBlocks texts_;
  std::vector<std::string_view> ids_;
  std::vector<std::string_view> deck_ids_;
  std::optional<FirstFault> fault_;
};

class CardDigest {
 public:
  void add(const BackupCard& card);
  std::size_t size() const { return ids_.size(); }
  const std::vector<std::string_view>& ids() const { return ids_; }
  const std::vector<std::string_view>& deck_ids() const { return deck_ids_; }
  // A view without data for a card without a note.
  const std::vector<std::string_view>& note_ids() const { return note_ids_; }
  // Checked in this order: the front's size, the back's size, the learning state's JSON.
  const std::optional<FirstFault>& fault() const { return fault_; }

 private:
  TextBlocks texts_;
  std::vector<std::string_view> ids_;
  std::vector<std::string_view> deck_ids_;
  std::vector<std::string_view> note_ids_;
  std::optional<FirstFault> fault_;
};

}  // namespace korvan::backup
