/*
 * Screens path text before callers turn it into a filesystem path, answering the wording of a
 * refusal or nullopt.
 */
#include "shell/path_text.h"

#include "shell/utf8.h"

namespace shell {

std::optional<std::string> unusable_path_text(std::string_view path) {
  if (path.empty()) return "forbidden path: the path is empty";
  // C file calls stop at a NUL, so "a\0b" would be checked as one name and opened as "a".
  if (path.find('\0') != std::string_view::npos) {
    return "forbidden path: the path contains a NUL byte";
  }
  for (std::string_view rest = path; !rest.empty();) {
    const auto decoded = decode_utf8(rest);
    if (!decoded.valid) return "forbidden path: the path is not valid UTF-8";
    rest.remove_prefix(decoded.length);
  }
  return std::nullopt;
}

}  // namespace shell
