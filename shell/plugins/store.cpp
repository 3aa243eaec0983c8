/*
 * Holds JSON key-value stores in memory and answers the page's commands on them. A load resolves
 * the path against the data folder, asks the file scope, reads the file or takes the defaults, and
 * hands back an id by which later commands find the store. Changes stay in memory until a save
 * writes them out. The handlers refer to the plugin's state, so the plugin must outlive their use.
 */
#include "shell/plugins/store.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>

#include "shell/file_io.h"
#include "shell/path_text.h"
#include "shell/plugins/fs.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Store {
  fs::path file;
  json values = json::object();
  json defaults = json::object();  // what a missing file and `reset` start from
};

// The file's values; the defaults when there is no file yet.
json read_store(const fs::path& file, const json& defaults) {
  // Only ENOENT counts as no file. Any other failure goes on to the read, so an unreachable file
  // is not mistaken for a new store and later saved over with defaults.
  if (::access(file.c_str(), F_OK) != 0 && errno == ENOENT) return defaults;
  const auto text = read_whole_file(file);
  // With exceptions off, bad JSON comes back as a discarded value, so it and valid JSON such as
  // [1] end in the same error.
  json values = json::parse(text, nullptr, false);
  if (values.is_discarded() || !values.is_object()) {
    throw FileError("failed to load store at path: " + file.string() +
                    " with error: the file is not a JSON object");
  }
  return values;
}

}  // namespace

// The two maps change together: each open store has one entry in both, which gives a file at most
// one id.
struct StorePlugin::State {
  const FileScope* scope = nullptr;
  fs::path data_folder;
  std::map<std::int64_t, Store> stores;
  std::map<fs::path, std::int64_t> loaded;  // file → rid
  // Ids only count up, so one kept after a close finds nothing rather than another store.
  std::int64_t next_rid = 1;

  std::optional<fs::path> file_of(const std::string& path) const {
    return normalize_path(path, data_folder);
  }

  // Throws when the id is missing, not a number or not open, so the commands below need no check
  // of their own.
  Store& store(const json& args) {
    const auto rid = args.at("rid").get<std::int64_t>();
    const auto found = stores.find(rid);
    if (found == stores.end()) throw FileError("no store with resource id " + std::to_string(rid));
    return found->second;
  }
};

StorePlugin::StorePlugin() : state_(std::make_unique<State>()) {}
StorePlugin::~StorePlugin() = default;

bool StorePlugin::close(std::int64_t rid) {
  const auto found = state_->stores.find(rid);
  if (found == state_->stores.end()) return false;
  // This goes first because the key is read from the entry that the next line destroys.
  state_->loaded.erase(found->second.file);
  state_->stores.erase(found);
  return true;
}

PluginInitResult StorePlugin::initialize(Application& app) {
  state_->scope = &app.file_scope();
  state_->data_folder = app.folders().data;
  State& state = *state_;
  const auto add = [&router = app.router()](const char* command, auto body) {
    router.add_plugin_command("store", command, answering(std::move(body)));
  };
  const auto key = [](const json& args) { return args.at("key").get<std::string>(); };

  add("load", [&state](const json& args) {
    const auto given = args.at("path").get<std::string>();
    if (auto unusable = unusable_path_text(given)) throw FileError(std::move(*unusable));
    const auto file = state.file_of(given);
    if (!file) throw FileError("forbidden path: " + given + " (leaves the data folder)");
    // The scope is asked about the normalized path, the same one that is then read, written and
    // used as the map key.
    if (!state.scope->allows(*file)) throw FileError("forbidden path: " + file->string());
    // A file already open keeps its id, and the new call's options are ignored: loading a.json
    // twice gives 1 and 1, but after a close it gives 2.
    if (const auto found = state.loaded.find(*file); found != state.loaded.end()) {
      return json(found->second);
    }
    Store store{*file};
    const auto options = args.value("options", json::object());
    if (const auto defaults = options.find("defaults");
        defaults != options.end() && defaults->is_object()) {
      store.defaults = *defaults;
    }
    // A failed read throws here, before an id is used or either map is touched.
    store.values = read_store(store.file, store.defaults);
    const auto rid = state.next_rid++;
    // The path must be copied as a key before the store is moved away.
    state.loaded[store.file] = rid;
    state.stores.emplace(rid, std::move(store));
    return json(rid);
  });
  add("get_store", [&state](const json& args) {
    const auto given = args.at("path").get<std::string>();
    if (auto unusable = unusable_path_text(given)) throw FileError(std::move(*unusable));
    const auto file = state.file_of(given);
    // Null answers a file that is not open; nothing is loaded here.
    const auto found = file ? state.loaded.find(*file) : state.loaded.end();
    return found != state.loaded.end() ? json(found->second) : json();
  });
  add("get", [&state, key](const json& args) {
    const auto& values = state.store(args).values;
    const auto found = values.find(key(args));
    // The flag tells a stored null from an absent key: with {"a": null}, a gives [null, true] and
    // b gives [null, false].
    return found != values.end() ? json::array({*found, true}) : json::array({nullptr, false});
  });
  add("set", [&state, key](const json& args) {
    // A call without a value stores null under the key.
    state.store(args).values[key(args)] = args.value("value", json());
    return json();
  });
  add("has", [&state, key](const json& args) {
    return json(state.store(args).values.contains(key(args)));
  });
  add("delete", [&state, key](const json& args) {
    return json(state.store(args).values.erase(key(args)) > 0);
  });
  add("clear", [&state](const json& args) {
    // Empties the store even of its defaults, unlike reset.
    state.store(args).values = json::object();
    return json();
  });
  add("reset", [&state](const json& args) {
    auto& store = state.store(args);
    store.values = store.defaults;
    return json();
  });
  add("keys", [&state](const json& args) {
    json keys = json::array();
    // A json object keeps its keys sorted, so keys, values and entries list in the same order.
    for (const auto& [name, value] : state.store(args).values.items()) keys.push_back(name);
    return keys;
  });
  add("values", [&state](const json& args) {
    json values = json::array();
    for (const auto& value : state.store(args).values) values.push_back(value);
    return values;
  });
  add("entries", [&state](const json& args) {
    json entries = json::array();
    for (const auto& [name, value] : state.store(args).values.items()) {
      entries.push_back(json::array({name, value}));
    }
    return entries;
  });
  add("length", [&state](const json& args) { return json(state.store(args).values.size()); });
  add("reload", [&state](const json& args) {
    auto& store = state.store(args);
    // Unsaved changes are lost, but if the read throws, the assignment never happens and the old
    // values stay.
    store.values = read_store(store.file, store.defaults);
    return json();
  });
  add("save", [&state](const json& args) {
    const auto& store = state.store(args);
    std::error_code ignored;  // a folder that cannot be made fails the write, which says why
    fs::create_directories(store.file.parent_path(), ignored);
    write_file_atomically(store.file, store.values.dump(2) + "\n");
    return json();
  });
  // Stores are the shell's only resources the page holds by id; closing one forgets it
  // without saving.
  app.router().add_plugin_command("resources", "close", [this](const json& args, Responder r) {
    r.resolve(json(close(args.at("rid").get<std::int64_t>())).dump());
  });
  return std::monostate{};
}

}  // namespace shell
