// Native file and message dialogs, modal to the main window. A file the user picks becomes part
// of the file scope for this run, so the page may read or write it next; a folder is only noted
// as picked (shell/dialog_answers.h: apply_choice). In automation sessions
// no native dialog opens: the answers come in order from the list the configured environment
// variable holds (shell/dialog_answers.h), and the file scope grows as with a real choice.
#pragma once

#include <gtk/gtk.h>

#include <memory>

#include "shell/application.h"

namespace shell {
class ScriptedDialogs;
struct DialogRequest;
}  // namespace shell

namespace shell::gtk {

class DialogPlugin : public Plugin {
 public:
  DialogPlugin();
  ~DialogPlugin() override;
  std::string_view name() const override { return "dialog"; }
  PluginInitResult initialize(Application& app) override;
  void set_parent(GtkWindow* parent) { parent_ = parent; }

 private:
  // Automation sessions: answers `request` from the script (value or error); false otherwise.
  bool answer_scripted(const DialogRequest& request, Responder& responder);

  Application* app_ = nullptr;
  GtkWindow* parent_ = nullptr;                // owned by GTK
  std::unique_ptr<ScriptedDialogs> scripted_;  // automation sessions only
};

}  // namespace shell::gtk
