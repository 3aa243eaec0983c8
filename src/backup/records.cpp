#include "backup/records.h"

#include "backup/data_reader.h"
#include "backup/manifest.h"
#include "json/pretty.h"

namespace korvan::backup {

std::string print_backup_data(const BackupData& data) { return json::pretty(data); }

Result<BackupData> read_backup_data(std::string_view text, const BackupCounts& counts) {
  DataReader reader(text.size(), counts);
  (void)reader.add(text);  // exactly the room it was made with
  return reader.finish();
}

Result<BackupData> read_backup_data(std::string_view text) { return read_backup_data(text, {}); }

std::string subject_area_name_key(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

}  // namespace korvan::backup
