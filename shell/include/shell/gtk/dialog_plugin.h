// Native file and message dialogs, modal to the main window. A file or folder the user picks
// becomes part of the file scope, so the page may read or write it next.
#pragma once

#include <gtk/gtk.h>

#include "shell/application.h"

namespace shell::gtk {

class DialogPlugin : public Plugin {
 public:
  std::string_view name() const override { return "dialog"; }
  PluginInitResult initialize(Application& app) override;
  void set_parent(GtkWindow* parent) { parent_ = parent; }

 private:
  Application* app_ = nullptr;
  GtkWindow* parent_ = nullptr;  // owned by GTK
};

}  // namespace shell::gtk
