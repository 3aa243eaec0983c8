/*
 * Answers the page's questions about paths and maps base folder codes or names to real folders,
 * for its own commands and, through base_directory, for the fs plugin. Apart from looking up the
 * temporary and the current folder, the commands compute on text alone, so a result may name
 * something that does not exist. Most results pass through normal, which gives them one form
 * without a trailing separator.
 */
#include "shell/plugins/path.h"

#include <nlohmann/json.hpp>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace shell {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

enum class Folder { kHome, kTemp, kAppConfig, kAppData, kAppLocalData, kAppCache, kAppLog };

struct FolderName {
  int code;  // the page wrapper's BaseDirectory enum
  const char* name;
  Folder folder;
};

// Home = 11, Temp = 12, AppConfig = 13, AppData = 14, AppLocalData = 15, AppCache = 16,
// AppLog = 17.
constexpr std::array<FolderName, 7> kFolders{{
    {11, "Home", Folder::kHome},
    {12, "Temp", Folder::kTemp},
    {13, "AppConfig", Folder::kAppConfig},
    {14, "AppData", Folder::kAppData},
    {15, "AppLocalData", Folder::kAppLocalData},
    {16, "AppCache", Folder::kAppCache},
    {17, "AppLog", Folder::kAppLog},
}};

fs::path folder_path(Folder folder, const UserFolders& folders) {
  switch (folder) {
    case Folder::kHome: return folders.home;
    case Folder::kTemp: {
      // temp_directory_path fails when the folder it finds is not an existing directory; the error
      // code keeps that from throwing, and /tmp stands in.
      std::error_code error;
      fs::path temp = fs::temp_directory_path(error);
      return error ? fs::path("/tmp") : temp;
    }
    case Folder::kAppConfig: return folders.config;
    case Folder::kAppData: return folders.data;
    case Folder::kAppLocalData: return folders.local_data;
    case Folder::kAppCache: return folders.cache;
    case Folder::kAppLog: return folders.log;
  }
  return {};
}

// The lexical normal form without a trailing separator; "." for nothing.
std::string normal(const fs::path& path) {
  // "a/b/.." normalizes to "a/", hence the loop, whose size test keeps the root "/" whole.
  std::string text = path.lexically_normal().string();
  while (text.size() > 1 && text.ends_with('/')) text.pop_back();
  return text.empty() ? "." : text;
}

std::string without_trailing_separators(std::string text) {
  while (text.size() > 1 && text.ends_with('/')) text.pop_back();
  return text;
}

// Joins like string concatenation: a later absolute part does not restart the path.
std::string join(const std::vector<std::string>& parts) {
  std::string joined;
  for (const auto& part : parts) {
    if (part.empty()) continue;
    // The parts "/a" and "/b" give "/a//b" here, which normal turns into "/a/b". An empty list
    // ends up as ".".
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return normal(joined);
}

}  // namespace

std::optional<fs::path> base_directory(const json& kind, const UserFolders& folders) {
  for (const auto& entry : kFolders) {
    // 14 and "AppData" select the same row. The type is tested before each get, which would throw
    // on a mismatch; 14.0 is a float and matches nothing.
    if ((kind.is_number_integer() && kind.get<std::int64_t>() == entry.code) ||
        (kind.is_string() && kind.get_ref<const std::string&>() == entry.name)) {
      return folder_path(entry.folder, folders);
    }
  }
  return std::nullopt;
}

PluginInitResult PathPlugin::initialize(Application& app) {
  auto& router = app.router();
  const auto add = [&router](const char* command, auto compute) {
    // compute is captured by value because the handler outlives this call of add.
    router.add_plugin_command("path", command, [compute](const json& args, Responder r) {
      r.resolve(json(compute(args)).dump(-1, ' ', false, json::error_handler_t::replace));
    });
  };
  const auto text = [](const json& args) { return args.at("path").get<std::string>(); };

  const UserFolders& folders = app.folders();
  add("resolve_directory", [&folders](const json& args) {
    const auto& kind = args.at("directory");
    const auto folder = base_directory(kind, folders);
    if (!folder) throw std::invalid_argument("unknown directory " + kind.dump());
    const auto path = args.value("path", json());
    // A missing, null or non-string path yields the folder alone. Through join, even "/x" lands
    // below the folder.
    return path.is_string() ? join({folder->string(), path.get<std::string>()}) : normal(*folder);
  });
  add("join",
      [](const json& args) { return join(args.at("paths").get<std::vector<std::string>>()); });
  add("normalize", [text](const json& args) { return normal(text(args)); });
  add("resolve", [](const json& args) {
    std::error_code error;
    fs::path result = fs::current_path(error);
    // Unlike join, /= restarts at an absolute part: "a", "/b", "c" give "/b/c". If the current
    // folder cannot be read, the result starts out empty and may stay relative.
    for (const auto& part : args.at("paths").get<std::vector<std::string>>()) result /= part;
    return normal(result);
  });
  add("dirname", [text](const json& args) {
    const fs::path path = without_trailing_separators(text(args));
    // "/a/b/" gives "/a" and "a" gives ".". The root has no relative part and answers itself.
    return normal(path.has_relative_path() ? path.parent_path() : path);
  });
  add("basename", [text](const json& args) {
    // The separators go first because filename() of "a/" is empty.
    std::string base = fs::path(without_trailing_separators(text(args))).filename().string();
    if (base == "/") base.clear();
    const auto ext = args.value("ext", json());
    if (ext.is_string()) {
      const auto& suffix = ext.get_ref<const std::string&>();
      // The strict size test keeps a name that is nothing but the suffix: with ".txt", "note.txt"
      // becomes "note" while ".txt" stays.
      if (base.size() > suffix.size() && base.ends_with(suffix))
        base.resize(base.size() - suffix.size());
    }
    return base;
  });
  add("extname", [text](const json& args) {
    // The last extension with its dot: "a.tar.gz" gives ".gz", and ".profile" gives an empty text.
    return fs::path(without_trailing_separators(text(args))).extension().string();
  });
  add("is_absolute", [text](const json& args) { return fs::path(text(args)).is_absolute(); });
  return std::monostate{};
}

}  // namespace shell
