// The strict argument reader over any bytes: every key read must answer a value or an error,
// never crash, throw or recurse without bound.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/arguments.h"
#include "json/reader.h"

namespace {

namespace json = korvan::json;

struct Variant {
  std::string card_id;
  std::optional<std::string> label;
  std::int64_t sort_order = 0;
  static constexpr std::string_view kRecordName = "Variant";
  static constexpr auto record_fields() {
    return std::tuple{json::field("cardId", &Variant::card_id),
                      json::field("label", &Variant::label),
                      json::field("sortOrder", &Variant::sort_order)};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const json::Arguments arguments("probe", text);
  (void)arguments.get<std::string>("databasePath");
  (void)arguments.get<std::optional<std::string>>("label");
  (void)arguments.get<std::int64_t>("sortOrder");
  (void)arguments.get<std::vector<Variant>>("variants");
  (void)arguments.get<Variant>("asset");
  (void)json::read_json<std::vector<std::string>>(text);
  return 0;
}
