#include "backup/records.h"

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
    close_list(out, list.empty());
    return true;
  });
  close_document(out);
  return out;
}

Result<BackupData> read_backup_data(std::string_view text) {
  return json::read_json<BackupData>(text);
}

std::string subject_area_name_key(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

}  // namespace korvan::backup
