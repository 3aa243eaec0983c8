// Owning pointers for GLib and GObject handles.
#pragma once

#include <glib-object.h>

#include <memory>

namespace shell {

// unique_ptr skips its deleter for null, so g_object_unref is not called with one.
struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
// Gives up one reference; the key file is freed only when no other holder remains.
struct GKeyFileFree {
  void operator()(GKeyFile* file) const { g_key_file_unref(file); }
};
struct GFree {
  void operator()(gpointer memory) const { g_free(memory); }
};

template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;
using GKeyFilePtr = std::unique_ptr<GKeyFile, GKeyFileFree>;
using GCharPtr = std::unique_ptr<gchar, GFree>;

}  // namespace shell
