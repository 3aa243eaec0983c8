/*
 * Registers the page's file commands. A handler first passes its path arguments through
 * CheckedPaths, which gives back a resolved path inside the file scope or throws FileError, and
 * only then touches the disk. The wrapper made by answering turns the handler's JSON value, or the
 * FileError, into the reply. File contents are read, written and copied through the scoped open
 * helpers, which take the scope again along with the path.
 */
#include "shell/plugins/fs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <system_error>

#include "shell/file_io.h"
#include "shell/file_scope.h"
#include "shell/path_text.h"
#include "shell/plugins/path.h"
#include "shell/scoped_files.h"
#include "shell/text_codec.h"
#include "shell/unique_fd.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The options object of a call (empty when the page gave none).
const json& options_of(const json& args) {
  // Static because a reference is returned: a local empty object would be gone by the time the
  // caller looks into it.
  static const json kNone = json::object();
  const auto found = args.find("options");
  return found != args.end() && found->is_object() ? *found : kNone;
}

// A value of another type counts as absent, so {"create": 0} still yields the fallback.
bool flag(const json& args, const char* name, bool fallback) {
  const auto& options = options_of(args);
  const auto found = options.find(name);
  return found != options.end() && found->is_boolean() ? found->get<bool>() : fallback;
}

// Copied into each handler, yet it holds only references: the scope and folders it was built from
// must outlive the registered commands.
class CheckedPaths {
 public:
  CheckedPaths(const FileScope& scope, const UserFolders& folders)
      : scope_(scope), folders_(folders) {}

  // args[key], resolved under options[base_key] when given, and inside the file scope.
  fs::path operator()(const json& args, const char* key, const char* base_key = "baseDir") const {
    const auto given = args.at(key).get<std::string>();
    if (auto unusable = unusable_path_text(given)) throw FileError(std::move(*unusable));
    const auto& options = options_of(args);
    const auto base_kind = options.find(base_key);
    std::optional<fs::path> resolved;
    // A null base counts as none. With baseDir 14 (AppData), "notes/a.txt" is placed under
    // folders.data; without a base the path must be absolute.
    if (base_kind != options.end() && !base_kind->is_null()) {
      const auto base = base_directory(*base_kind, folders_);
      if (!base) throw FileError("unknown " + std::string(base_key) + ": " + base_kind->dump());
      if (fs::path(given).is_absolute()) {
        throw FileError("forbidden path: " + given + " (a path with a base folder is relative)");
      }
      resolved = normalize_path(given, *base);
      if (!resolved) throw FileError("forbidden path: " + given + " (leaves its base folder)");
    } else {
      resolved = normalize_path(given);
      if (!resolved) throw FileError("forbidden path: " + given + " (not an absolute path)");
    }
    // Checked after resolving, so the scope judges the path that will be used and not the text the
    // page sent.
    if (!scope_.allows(*resolved)) throw FileError("forbidden path: " + resolved->string());
    return *resolved;
  }

  const FileScope& scope() const { return scope_; }

 private:
  const FileScope& scope_;
  const UserFolders& folders_;
};

// Decodes the page's binary form: {"base64": "aGk="} gives the two bytes "hi". Bad input throws
// invalid_argument, which answering does not catch, so it leaves the handler as an exception.
std::string bytes_of(const json& data) {
  const auto text = data.is_object() ? data.find("base64") : data.end();
  if (text == data.end() || !text->is_string()) {
    throw std::invalid_argument(R"(data must be {"base64": "<bytes>"})");
  }
  auto bytes = decode_base64(text->get_ref<const std::string&>());
  if (!bytes) throw std::invalid_argument("data.base64 is not valid base64");
  return std::move(*bytes);
}

// Every write goes to the file the scope check saw: its folder is opened without following a
// link (scoped_files.h), and the file is then written in that open folder, by name, never
// through a link: an append opens it there, a replacement renames a new file onto the name.
void write_bytes(const FileScope& scope, const fs::path& path, std::string_view bytes,
                 const json& args) {
  const bool create = flag(args, "create", true);
  const auto location = locate_in_scope(scope, path);
  if (flag(args, "append", false)) {
    const auto fd = open_scoped_file(location, O_WRONLY | O_APPEND | (create ? O_CREAT : 0));
    write_all(fd.get(), bytes, path);
    return;
  }
  struct stat existing {};
  if (::fstatat(location.folder.get(), location.name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) ==
      0) {
    open_scoped_file(location, O_RDONLY);  // what a reader would be refused, a writer is too
  } else if (!create) {
    // errno is still the one fstatat set, ENOENT for a missing file, so no other call may come
    // between.
    throw os_error("open file", path, errno);
  }
  write_file_atomically_at(location.folder.get(), location.name, bytes, path);
}

// Copies `from` onto `to` (replacing its content), keeping the source's mode for a new file.
void copy_bytes(const FileScope& scope, const fs::path& from, const fs::path& to) {
  // Opened before the target, so a source that is missing or refused fails before the target is
  // created or emptied.
  const auto source = open_scoped_file(locate_in_scope(scope, from), O_RDONLY);
  struct stat info {};
  if (::fstat(source.get(), &info) != 0) throw os_error("copy file", from, errno);
  // The mask keeps the permission bits alone: st_mode 0100644 gives 0644. The mode matters only
  // when this open creates the file.
  const auto target = open_scoped_file(locate_in_scope(scope, to), O_WRONLY | O_CREAT | O_TRUNC,
                                       info.st_mode & 0777);
  std::array<char, 64 * 1024> buffer;
  for (;;) {
    const ssize_t count = ::read(source.get(), buffer.data(), buffer.size());
    // A signal interrupted the read before any byte arrived; errno has to be tested here, before
    // the general failure below.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw os_error("read file", from, errno);
    if (count == 0) return;
    write_all(target.get(), std::string_view(buffer.data(), static_cast<std::size_t>(count)), to);
  }
}

}  // namespace

// Wraps a body into a command that replies once. Only FileError becomes a rejection; other
// exceptions, such as the JSON library's for a missing argument, pass through to the caller.
// Invalid UTF-8 in the result is replaced with U+FFFD, since a strict dump would throw.
PluginCommand answering(std::function<json(const json&)> body) {
  return [body = std::move(body)](const json& args, Responder responder) {
    json result;
    try {
      result = body(args);
    } catch (const FileError& error) {
      responder.reject(error.what());
      return;
    }
    responder.resolve(result.dump(-1, ' ', false, json::error_handler_t::replace));
  };
}

PluginInitResult FsPlugin::initialize(Application& app) {
  auto& router = app.router();
  const CheckedPaths checked(app.file_scope(), app.folders());
  const auto add = [&router](const char* command, PluginCommand handler) {
    router.add_plugin_command("fs", command, std::move(handler));
  };

  add("exists", answering([checked](const json& args) {
        struct stat info {};
        // A failing stat answers false, not an error. A link is followed, so a dangling one does
        // not exist.
        return json(::stat(checked(args, "path").c_str(), &info) == 0);
      }));
  add("mkdir", answering([checked](const json& args) {
        const auto path = checked(args, "path");
        // The recursive form also makes missing parents and accepts a folder that is already
        // there; the plain mkdir fails in both cases.
        if (flag(args, "recursive", false)) {
          std::error_code error;
          fs::create_directories(path, error);
          if (error) throw os_error("create directory", path, error);
        } else if (::mkdir(path.c_str(), 0777) != 0) {
          throw os_error("create directory", path, errno);
        }
        return json();
      }));
  add("remove", answering([checked, &app_scope = app.file_scope()](const json& args) {
        const auto path = checked(args, "path");
        struct stat info {};
        // lstat describes a link itself, so a link to a folder is not S_ISDIR and goes to unlink
        // below, which leaves its target alone.
        if (::lstat(path.c_str(), &info) != 0) throw os_error("remove", path, errno);
        // Stands before both ways of removing a folder, because remove_all would take the denied
        // files along with the rest.
        if (S_ISDIR(info.st_mode) && app_scope.holds_denied(path)) {
          throw FileError("forbidden path: " + path.string() + " (holds the shell's own files)");
        }
        if (S_ISDIR(info.st_mode) && flag(args, "recursive", false)) {
          std::error_code error;
          fs::remove_all(path, error);  // links below are removed, never followed
          if (error) throw os_error("remove", path, error);
        } else if ((S_ISDIR(info.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str())) != 0) {
          throw os_error("remove", path, errno);
        }
        return json();
      }));
  add("read_file", answering([checked](const json& args) {
        return json{
            {"base64", encode_base64(read_scoped_file(checked.scope(), checked(args, "path")))}};
      }));
  add("read_text_file", answering([checked](const json& args) {
        const auto bytes = read_scoped_file(checked.scope(), checked(args, "path"));
        std::string_view text = bytes;
        // Drops a UTF-8 byte order mark, which would otherwise reach the page as an invisible
        // first character.
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        return json(valid_utf8(text));
      }));
  add("write_file", answering([checked](const json& args) {
        const auto path = checked(args, "path");
        // The data is decoded before write_bytes starts, so invalid base64 leaves an existing file
        // as it was.
        write_bytes(checked.scope(), path, bytes_of(args.at("data")), args);
        return json();
      }));
  add("write_text_file", answering([checked](const json& args) {
        const auto path = checked(args, "path");
        write_bytes(checked.scope(), path, args.at("data").get_ref<const std::string&>(), args);
        return json();
      }));
  add("read_dir", answering([checked](const json& args) {
        const auto path = checked(args, "path");
        std::error_code error;
        json entries = json::array();
        // Both the constructor and increment report through error instead of throwing. A failure
        // ends the loop, and the check after it rejects the call, so the page never gets a partial
        // list.
        for (fs::directory_iterator it(path, error), end; !error && it != end;
             it.increment(error)) {
          std::error_code ignored;
          // The first two tests follow links and the third does not: a link to a folder is both
          // isDirectory and isSymlink, a dangling link only isSymlink.
          entries.push_back({{"name", it->path().filename().string()},
                             {"isDirectory", it->is_directory(ignored)},
                             {"isFile", it->is_regular_file(ignored)},
                             {"isSymlink", it->is_symlink(ignored)}});
        }
        if (error) throw os_error("read directory", path, error);
        // Folder iteration has no defined order. Names compare by bytes, so "B" comes before "a".
        std::sort(entries.begin(), entries.end(), [](const json& a, const json& b) {
          return a["name"].get_ref<const std::string&>() < b["name"].get_ref<const std::string&>();
        });
        return entries;
      }));
  add("copy_file", answering([checked](const json& args) {
        const auto from = checked(args, "fromPath", "fromPathBaseDir");
        const auto to = checked(args, "toPath", "toPathBaseDir");
        // Both paths are checked outside this try, so a refusal there keeps its own wording; only
        // failures of the copy itself gain the prefix.
        try {
          copy_bytes(checked.scope(), from, to);
        } catch (const FileError& error) {
          throw FileError("failed to copy file at path: " + from.string() + " to " + to.string() +
                          ": " + error.what());
        }
        return json();
      }));
  return std::monostate{};
}

}  // namespace shell
