/*
 * Converts a backup's records to the text of data.json and back. Printing walks
 * BackupData::record_fields(), so the keys and their order come from that table alone; a streaming
 * read can fill the same lists through sinks.
 */
#include "backup/records.h"

#include <type_traits>
#include <utility>

#include "backup/data_text.h"

namespace korvan::backup {

std::string print_backup_data(const BackupData& data) {
  std::string out;
  json::detail::each_field(BackupData::record_fields(), [&](std::size_t index, const auto& field) {
    const auto& list = data.*field.member;
    open_list(out, field.key, index);
    for (std::size_t i = 0; i < list.size(); ++i) {
      open_record(out, i == 0);
      append_record(out, list[i]);
    }
    // With no records the loop opened none, so the closing has to know.
    close_list(out, list.empty());
    return true;
  });
  close_document(out);
  return out;
}

BackupDataSinks sinks_into(BackupData& data) {
  const auto into = [](auto& list) {
    using Record = typename std::remove_cvref_t<decltype(list)>::value_type;
    // Holds the list by reference: `data` must outlive the sinks.
    return json::ListSink<Record>{[&list](Record&& record) -> Result<void> {
      list.push_back(std::move(record));
      return {};
    }};
  };
  BackupDataSinks sinks;
  sinks.subject_areas = into(data.subject_areas);
  sinks.decks = into(data.decks);
  sinks.notes = into(data.notes);
  sinks.cards = into(data.cards);
  sinks.card_media = into(data.card_media);
  sinks.note_media = into(data.note_media);
  return sinks;
}

Result<BackupData> read_backup_data(std::string_view text) {
  return json::read_json<BackupData>(text);
}

std::string subject_area_name_key(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    // Bytes of a multi-byte UTF-8 character fall outside this range, signed char or not: "ÜBUNG"
    // gives "Übung".
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

}  // namespace korvan::backup
