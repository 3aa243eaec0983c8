/*
 * Writes the keys, brackets and commas around data.json's lists; callers supply the records
 * between.
 */
#include "backup/data_text.h"

namespace korvan::backup {

void open_list(std::string& out, std::string_view key, std::size_t index) {
  out += index == 0 ? "{\"" : ",\"";
  out += key;
  out += "\":[";
}

void close_list(std::string& out, bool empty) { out += empty ? "]" : "\n]"; }

}  // namespace korvan::backup
