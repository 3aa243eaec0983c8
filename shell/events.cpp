/*
 * Passes events to the page through one sink, and keeps payloads back while there is no sink or
 * nobody listens to that event. A new listener releases what was kept, in the order it was
 * emitted.
 */
#include "shell/events.h"

namespace shell {

void EventHub::set_page_sink(PageSink sink) { sink_ = std::move(sink); }

void EventHub::emit(const std::string& event, const std::string& payload_json) {
  const auto listeners = listeners_.find(event);
  if (!sink_ || listeners == listeners_.end() || listeners->second.empty()) {
    auto& kept = pending_[event];
    // Once the limit is reached the newest payloads are dropped and the earliest stay.
    if (kept.size() < kMaxPendingPerEvent) kept.push_back(payload_json);
    return;
  }
  sink_(event, payload_json);
}

void EventHub::listen(const std::string& event, std::int64_t listener_id) {
  listeners_[event].insert(listener_id);
  flush(event);
}

void EventHub::unlisten(const std::string& event, std::int64_t listener_id) {
  const auto listeners = listeners_.find(event);
  if (listeners == listeners_.end()) return;
  listeners->second.erase(listener_id);
  if (listeners->second.empty()) listeners_.erase(listeners);
}

// Kept payloads and the sink remain, so later events are held until someone listens again.
void EventHub::forget_listeners() { listeners_.clear(); }

void EventHub::flush(const std::string& event) {
  const auto pending = pending_.find(event);
  if (!sink_ || pending == pending_.end()) return;
  // Moved out and erased before the first sink call, so a sink that calls back into the hub
  // neither disturbs this loop nor gets a payload twice.
  auto payloads = std::move(pending->second);
  pending_.erase(pending);
  for (const auto& payload : payloads) sink_(event, payload);
}

}  // namespace shell
