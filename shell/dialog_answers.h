// Dialog answers scripted for automation sessions: WebDriver cannot reach GTK's native dialogs,
// so a test lists the answers up front and each dialog call takes the next one. Pure logic; the
// dialog plugin applies the outcome (the value for the page, the paths for the file scope).
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/file_scope.h"

namespace shell {

// One scripted answer, as written in the list:
//   {"open": "/a"} or {"open": ["/a", "/b"]}, {"folder": "/a"}, {"save": "/a"},
//   {"cancel": true} (any file dialog), {"message": true|false} (OK/Yes or Cancel/No).
struct DialogAnswer {
  enum class Kind { open, folder, save, cancel, message };
  Kind kind = Kind::cancel;
  std::vector<std::string> paths;  // open, folder, save: absolute paths
  bool confirmed = false;          // message
};

// The list from its JSON text (an array of answers); an error text names the faulty entry.
std::variant<std::deque<DialogAnswer>, std::string> parse_dialog_answers(std::string_view text);

// What the page asked for.
struct DialogRequest {
  enum class Kind { open_file, open_folder, save, message };
  Kind kind = Kind::open_file;
  bool multiple = false;
  bool recursive = false;  // open_folder: asked for, but a pick alone opens nothing (apply_choice)
};

// The answer for the page (JSON text) and the paths chosen, for apply_choice.
struct DialogOutcome {
  std::string value_json;
  std::vector<std::string> paths;
  bool folders = false;  // the paths are folders
};

// What a choice in a file dialog does to the scope, the native dialog's and a scripted one's
// alike: a chosen file joins it, that file alone and for this run; a chosen folder joins
// nothing and is noted as picked (FileScope::note_folder_pick).
void apply_choice(FileScope& scope, const std::vector<std::string>& paths, bool folders);

class ScriptedDialogs {
 public:
  explicit ScriptedDialogs(std::deque<DialogAnswer> answers) : answers_(std::move(answers)) {}

  // Takes the next answer for `request`. An exhausted list, or an answer of another kind (which
  // is used up all the same, so the script stays in step with the calls), gives an error text.
  std::variant<DialogOutcome, std::string> next(const DialogRequest& request);

  std::size_t remaining() const { return answers_.size(); }

 private:
  std::deque<DialogAnswer> answers_;
};

}  // namespace shell
