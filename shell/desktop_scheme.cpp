/*
 * Writes two key files to make a program the handler of URL schemes: first its desktop entry, then
 * mimeapps.list, which names that entry as the default. The order matters, because a failure to
 * write the entry returns before the defaults are changed. Both files go through save, which
 * replaces them atomically, and each failure comes back as text.
 */
#include "shell/desktop_scheme.h"

#include <glib.h>

#include <memory>
#include <string_view>
#include <system_error>

#include "shell/file_io.h"
#include "shell/glib_ptr.h"

namespace shell {
namespace {

// Takes ownership: the error is freed here, so the caller must not use its pointer afterwards. The
// message is copied first because it is freed with the error.
std::string take_error(GError* error) {
  std::string text = error != nullptr ? error->message : "unknown error";
  g_clear_error(&error);
  return text;
}

std::optional<std::string> save(GKeyFile* file, const std::filesystem::path& path) {
  gsize length = 0;
  GCharPtr text(g_key_file_to_data(file, &length, nullptr));
  std::error_code ignored;  // a folder that cannot be made fails the write, which says why
  std::filesystem::create_directories(path.parent_path(), ignored);
  try {
    write_file_atomically(path, std::string_view(text.get(), length));
  } catch (const FileError& error) {
    return "cannot write " + path.string() + ": " + error.what();
  }
  return std::nullopt;
}

}  // namespace

std::string quote_exec_argument(const std::string& argument) {
  const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
  if (argument.find_first_of(reserved) == std::string::npos) return argument;
  std::string quoted = "\"";
  for (char c : argument) {
    // Inside double quotes these four characters still need a backslash; a space does not, so
    // /opt/my app/run only gains the surrounding quotes.
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::optional<std::string> register_url_schemes(const SchemeRegistration& registration) {
  std::string mime_types;
  for (const auto& scheme : registration.schemes) mime_types += "x-scheme-handler/" + scheme + ";";

  std::string exec = quote_exec_argument(registration.program.string());
  std::string escaped_exec;
  // The doubling comes before " %u" is appended, so that field code keeps its single percent sign:
  // /opt/a%b ends as /opt/a%%b %u. The key-file escaping of backslashes comes last, in
  // g_key_file_set_string.
  for (char c : exec) {
    if (c == '%') escaped_exec += '%';  // a literal percent sign is doubled in Exec
    escaped_exec += c;
  }

  GKeyFilePtr entry(g_key_file_new());
  constexpr const char* kGroup = "Desktop Entry";
  g_key_file_set_string(entry.get(), kGroup, "Type", "Application");
  g_key_file_set_string(entry.get(), kGroup, "Name", registration.display_name.c_str());
  g_key_file_set_string(entry.get(), kGroup, "Exec", (escaped_exec + " %u").c_str());
  g_key_file_set_string(entry.get(), kGroup, "Terminal", "false");
  g_key_file_set_string(entry.get(), kGroup, "NoDisplay", "true");
  g_key_file_set_string(entry.get(), kGroup, "MimeType", mime_types.c_str());
  if (auto error = save(entry.get(), registration.applications_dir / registration.desktop_id)) {
    return error;
  }

  GKeyFilePtr mimeapps(g_key_file_new());
  GError* error = nullptr;
  if (!g_key_file_load_from_file(mimeapps.get(), registration.mimeapps_list.c_str(),
                                 G_KEY_FILE_KEEP_COMMENTS, &error)) {
    // A missing list is normal and starts out empty. Any other failure must stop here, or the save
    // below would replace the user's existing associations with only the ones set here.
    if (!g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT)) {
      return "cannot read " + registration.mimeapps_list.string() + ": " + take_error(error);
    }
    g_clear_error(&error);
  }
  for (const auto& scheme : registration.schemes) {
    const std::string key = "x-scheme-handler/" + scheme;
    g_key_file_set_string(mimeapps.get(), "Default Applications", key.c_str(),
                          registration.desktop_id.c_str());
  }
  return save(mimeapps.get(), registration.mimeapps_list);
}

}  // namespace shell
