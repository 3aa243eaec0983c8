/*
 * Builds JSON text by appending to one string: each member method has the private `key` write
 * comma, name and colon, then adds its value.
 */
#include "json/writer.h"

#include "shell/text_codec.h"

namespace korvan::json {

std::string quote(std::string_view text) {
  std::string out;
  shell::append_json_string(out, text);
  return out;
}

std::string array(std::span<const std::string> values) {
  std::string out = "[";
  for (const auto& value : values) {
    // Length 1 means only "[" is there: "1" makes "[1", so "2" gets a comma first.
    if (out.size() > 1) out += ',';
    out += value;
  }
  return out + "]";
}

ObjectWriter& ObjectWriter::key(std::string_view key) {
  if (out_.size() > 1) out_ += ',';
  out_ += quote(key);
  out_ += ':';
  return *this;
}

ObjectWriter& ObjectWriter::text(std::string_view key, std::string_view value) {
  // `this->` is needed because the parameter `key` hides the method.
  this->key(key).out_ += quote(value);
  return *this;
}

ObjectWriter& ObjectWriter::optional_text(std::string_view key,
                                          const std::optional<std::string>& value) {
  // An absent value still writes its key, with null.
  return value ? text(key, *value) : null(key);
}

ObjectWriter& ObjectWriter::integer(std::string_view key, std::int64_t value) {
  this->key(key).out_ += std::to_string(value);
  return *this;
}

ObjectWriter& ObjectWriter::boolean(std::string_view key, bool value) {
  this->key(key).out_ += value ? "true" : "false";
  return *this;
}

ObjectWriter& ObjectWriter::null(std::string_view key) {
  this->key(key).out_ += "null";
  return *this;
}

ObjectWriter& ObjectWriter::raw(std::string_view key, std::string_view json) {
  // Goes in unquoted and unchecked, so `json` must be one complete value.
  this->key(key).out_ += json;
  return *this;
}

}  // namespace korvan::json
