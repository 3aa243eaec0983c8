/*
 * Appends strings, integers and booleans to `out` as single JSON tokens, the leaves at which the
 * templates of json/pretty.h stop recursing; a token spans no lines, so the level goes unused.
 */
#include "json/pretty.h"

#include "shell/text_codec.h"

namespace korvan::json {

void write_pretty(std::string& out, std::string_view text, int) {
  shell::append_json_string(out, text);
}

void write_pretty(std::string& out, std::int64_t number, int) { out += std::to_string(number); }
void write_pretty(std::string& out, std::uint32_t number, int) { out += std::to_string(number); }
void write_pretty(std::string& out, std::uint64_t number, int) { out += std::to_string(number); }
void write_pretty(std::string& out, bool value, int) { out += value ? "true" : "false"; }

}  // namespace korvan::json
