// Events from the native side to the page. An event that nobody listens to yet is kept and
// delivered when the first listener for it arrives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace shell {

class EventHub {
 public:
  // Events kept per name while nobody listens; later ones are dropped.
  static constexpr std::size_t kMaxPendingPerEvent = 64;

  // Delivers one event (name, payload as JSON text) to the page's listeners.
  using PageSink = std::function<void(const std::string& event, const std::string& payload_json)>;

  void set_page_sink(PageSink sink);

  // Main thread only.
  void emit(const std::string& event, const std::string& payload_json);
  void listen(const std::string& event, std::int64_t listener_id);
  void unlisten(const std::string& event, std::int64_t listener_id);
  // A reload of the page drops every listener it had.
  void forget_listeners();

 private:
  void flush(const std::string& event);

  PageSink sink_;
  std::map<std::string, std::set<std::int64_t>> listeners_;
  std::map<std::string, std::vector<std::string>> pending_;
};

}  // namespace shell
