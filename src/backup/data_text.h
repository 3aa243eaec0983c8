// The text of data.json as the writer lays it out: compact JSON with one record per line.
//
//   {"subjectAreas":[],"decks":[
//   {"id":"d1","name":"Deck",…,"coverPath":null},
//   {"id":"d2",…}
//   ],"notes":[],…,"noteMedia":[]}
//
// Keys, their order and the values are those of the records (records.h); only white space
// differs from a pretty document, which the reader skips wherever it stands. Indentation
// would cost a review record about a sixth of its bytes; the line per record keeps the
// reader's error positions ("line L") pointing at the record that broke.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "json/pretty.h"
#include "json/reader.h"

namespace korvan::backup {

// The key of BackupData's list `index` with what comes before it: "{" for the first list, a
// comma for every other one.
void open_list(std::string& out, std::string_view key, std::size_t index);
// Before each record of a list.
inline void open_record(std::string& out, bool first) { out += first ? "\n" : ",\n"; }
void close_list(std::string& out, bool empty);
inline void close_document(std::string& out) { out += '}'; }

// One record on its line, keys in declared order, absent values as null.
template <json::RecordType T>
void append_record(std::string& out, const T& record) {
  out += '{';
  json::detail::each_field(T::record_fields(), [&](std::size_t index, const auto& field) {
    if (index > 0) out += ',';
    out += '"';
    out += field.key;  // the records' keys are plain ASCII letters
    out += "\":";
    json::write_pretty(out, record.*field.member, 0);
    return true;
  });
  out += '}';
}

}  // namespace korvan::backup
