/*
 * Turns a JSON script into a queue of dialog answers and hands them out one per dialog call.
 * parse_dialog_answers checks the whole list up front, so a wrong entry is reported before any
 * dialog opens. ScriptedDialogs::next then matches the front answer with the request and builds
 * the page's JSON value and the chosen paths. It does not touch the file scope itself;
 * apply_choice does that with the outcome's paths.
 */
#include "shell/dialog_answers.h"

#include <nlohmann/json.hpp>

#include <filesystem>

#include "shell/path_text.h"

namespace shell {
namespace {

using nlohmann::json;
using Answer = DialogAnswer::Kind;
using Request = DialogRequest::Kind;

constexpr const char* kPrefix = "scripted dialog answers: ";

// Entries are counted from 1 in messages, so index 0 is reported as "entry 1".
std::string entry_error(std::size_t index, const std::string& text) {
  return std::string(kPrefix) + "entry " + std::to_string(index + 1) + " " + text;
}

// A usable one (unusable_path_text): a scripted choice is held to what a real one is.
bool is_absolute_path(const json& value) {
  // The type test must come first, because get_ref throws on a value that is not a string.
  return value.is_string() && !unusable_path_text(value.get_ref<const std::string&>()) &&
         std::filesystem::path(value.get<std::string>()).is_absolute();
}

std::variant<DialogAnswer, std::string> parse_entry(const json& entry, std::size_t index) {
  if (!entry.is_object() || entry.size() != 1) {
    return entry_error(index, "must be an object with exactly one key");
  }
  const auto& [key, value] = *entry.items().begin();
  const auto single_path = [&](Answer kind) -> std::variant<DialogAnswer, std::string> {
    if (!is_absolute_path(value)) return entry_error(index, "needs an absolute path");
    return DialogAnswer{kind, {value.get<std::string>()}, false};
  };
  if (key == "folder") return single_path(Answer::folder);
  if (key == "save") return single_path(Answer::save);
  if (key == "open") {
    // A single string and a list of one path give the same answer. An empty list is refused, so a
    // parsed open answer has at least one path, which next relies on when it takes the first.
    if (value.is_string()) return single_path(Answer::open);
    if (!value.is_array() || value.empty()) {
      return entry_error(index, "needs an absolute path or a non-empty list of them");
    }
    DialogAnswer answer{Answer::open, {}, false};
    for (const auto& path : value) {
      if (!is_absolute_path(path)) return entry_error(index, "needs absolute paths");
      answer.paths.push_back(path.get<std::string>());
    }
    return answer;
  }
  if (key == "cancel") {
    // The comparison is with the JSON value true, so false, 1 and "true" are all refused. For
    // "message", by contrast, false is a real answer.
    if (value != json(true)) return entry_error(index, "must be {\"cancel\": true}");
    return DialogAnswer{Answer::cancel, {}, false};
  }
  if (key == "message") {
    if (!value.is_boolean()) return entry_error(index, "needs true (OK/Yes) or false");
    return DialogAnswer{Answer::message, {}, value.get<bool>()};
  }
  return entry_error(index,
                     "has an unknown key \"" + key + "\" (open, folder, save, cancel or message)");
}

const char* request_name(const DialogRequest& request) {
  switch (request.kind) {
    case Request::open_file: return "a file dialog";
    case Request::open_folder: return "a folder dialog";
    case Request::save: return "a save dialog";
    case Request::message: return "a message box";
  }
  return "a dialog";
}

const char* answer_name(Answer kind) {
  switch (kind) {
    case Answer::open: return "open";
    case Answer::folder: return "folder";
    case Answer::save: return "save";
    case Answer::cancel: return "cancel";
    case Answer::message: return "message";
  }
  return "?";
}

// Cancel fits the three file dialogs but not a message box, whose refusal is written as
// {"message": false}.
bool fits(Answer answer, Request request) {
  switch (answer) {
    case Answer::open: return request == Request::open_file;
    case Answer::folder: return request == Request::open_folder;
    case Answer::save: return request == Request::save;
    case Answer::cancel: return request != Request::message;
    case Answer::message: return request == Request::message;
  }
  return false;
}

// Replaces invalid UTF-8 with the replacement character instead of throwing, since a file name may
// hold arbitrary bytes.
std::string dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

std::variant<std::deque<DialogAnswer>, std::string> parse_dialog_answers(std::string_view text) {
  // With exceptions turned off, bad JSON comes back as a discarded value. An empty array is valid
  // and gives an empty queue, so the first dialog call then reports that none is left.
  const json list = json::parse(text, nullptr, false);
  if (list.is_discarded()) return std::string(kPrefix) + "not valid JSON";
  if (!list.is_array()) return std::string(kPrefix) + "must be a JSON array";
  std::deque<DialogAnswer> answers;
  for (std::size_t index = 0; index < list.size(); ++index) {
    auto entry = parse_entry(list[index], index);
    // The first faulty entry ends the parse, and the answers read before it are dropped.
    if (auto* error = std::get_if<std::string>(&entry)) return std::move(*error);
    answers.push_back(std::move(std::get<DialogAnswer>(entry)));
  }
  return answers;
}

std::variant<DialogOutcome, std::string> ScriptedDialogs::next(const DialogRequest& request) {
  if (answers_.empty()) {
    return std::string(kPrefix) + "none left for " + request_name(request);
  }
  // The answer leaves the queue before any check, so one that is refused below, for its kind or
  // for its number of paths, is used up as well.
  const DialogAnswer answer = std::move(answers_.front());
  answers_.pop_front();
  if (!fits(answer.kind, request.kind)) {
    return std::string(kPrefix) + "the next answer is \"" + answer_name(answer.kind) +
           "\", but the page opened " + request_name(request);
  }
  if (answer.kind == Answer::cancel) return DialogOutcome{"null", {}};
  if (answer.kind == Answer::message) return DialogOutcome{answer.confirmed ? "true" : "false", {}};
  // One path is fine for a request that allows several, but two paths for a request that allows
  // one are an error rather than being cut to the first.
  if (answer.paths.size() > 1 && !request.multiple) {
    return std::string(kPrefix) + "the answer has " + std::to_string(answer.paths.size()) +
           " paths, but " + request_name(request) + " for one was opened";
  }
  DialogOutcome outcome;
  outcome.folders = request.kind == Request::open_folder;
  outcome.paths = answer.paths;
  json paths = json::array();
  for (const auto& path : answer.paths) paths.push_back(path);
  // The shape follows the request, not the number of paths: "/a" becomes ["/a"] when several were
  // allowed and plain "/a" otherwise. A save dialog gives a single string even if multiple is set.
  const bool list = request.multiple && request.kind != Request::save;
  outcome.value_json = dump(list ? paths : paths.front());
  return outcome;
}

// An outcome without paths, as from cancel or a message box, changes nothing.
void apply_choice(FileScope& scope, const std::vector<std::string>& paths, bool folders) {
  for (const auto& path : paths) {
    if (folders) {
      scope.note_folder_pick(path);
    } else {
      scope.restore({path, false});
    }
  }
}

}  // namespace shell
