// The program's command handler: finds a call's command by its exact name in a table and runs
// it. A sync command runs on the calling (main) thread; an async command is handed whole to
// the command pool, where its arguments are read and its body runs, so the main loop never
// waits for it.
//
// A command is one table entry in dispatcher.cpp; `with_arguments` reads the body's
// parameters from the named keys, in order, and runs the body only when all of them read:
//
//   shell::Reply create_cloze_note(std::string database_path, std::string note_id,
//                                  std::vector<ClozeVariantInput> variants);
//   {"create_cloze_note", CommandKind::async,
//    with_arguments(create_cloze_note, "databasePath", "noteId", "variants")},
//
// The first argument that does not read answers the call with its error (see
// json/arguments.h). A body answers with Reply::value(<JSON text>) or Reply::error(<text>);
// its error text reaches the page unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "json/arguments.h"
#include "shell/command.h"

namespace korvan {

enum class CommandKind {
  sync,   // runs on the main thread while the call is routed
  async,  // runs on the command pool
};

using CommandRunner = std::function<shell::Reply(const json::Arguments&)>;

struct CommandEntry {
  std::string_view name;
  CommandKind kind;
  CommandRunner run;
};

// The program's commands.
std::span<const CommandEntry> program_commands();

// The shell's command handler over program_commands(). False when no command has the name.
bool dispatch_command(const shell::Call& call, shell::Responder responder);
// The same over any table; async entries are copied into their task, so the table need not
// outlive the call.
bool dispatch_command_with(std::span<const CommandEntry> table, const shell::Call& call,
                           shell::Responder responder);

namespace detail {

template <typename Signature>
struct BodyParameters;
template <typename Result, typename... Parameters>
struct BodyParameters<std::function<Result(Parameters...)>> {
  using Types = std::tuple<std::remove_cvref_t<Parameters>...>;
  static constexpr bool answers = std::is_same_v<Result, shell::Reply>;
};

template <typename T>
bool read_argument(const json::Arguments& args, std::string_view key, std::optional<T>& slot,
                   std::string& failure) {
  auto read = args.get<T>(key);
  if (!read) {
    failure = read.error();
    return false;
  }
  slot.emplace(std::move(read).value());
  return true;
}

template <typename Types, typename Body, std::size_t... I>
shell::Reply read_then_run(const Body& body, const json::Arguments& args,
                           [[maybe_unused]] const std::array<std::string_view, sizeof...(I)>& keys,
                           std::index_sequence<I...>) {
  if (args.error()) return shell::Reply::error(*args.error());
  [[maybe_unused]] std::tuple<std::optional<std::tuple_element_t<I, Types>>...> values;
  std::string failure;
  // && reads left to right and stops at the first key that does not read.
  if (!(read_argument(args, keys[I], std::get<I>(values), failure) && ...)) {
    return shell::Reply::error(std::move(failure));
  }
  return body(std::move(*std::get<I>(values))...);
}

}  // namespace detail

// A runner that reads one argument per parameter of `body`, from the given keys in order.
template <typename Body, typename... Keys>
CommandRunner with_arguments(Body body, Keys... keys) {
  using Parameters = detail::BodyParameters<decltype(std::function{body})>;
  using Types = typename Parameters::Types;
  static_assert(Parameters::answers, "a command body returns shell::Reply");
  static_assert(sizeof...(Keys) == std::tuple_size_v<Types>, "one key per body parameter");
  return [body = std::move(body), names = std::array<std::string_view, sizeof...(Keys)>{keys...}](
             const json::Arguments& args) {
    return detail::read_then_run<Types>(body, args, names,
                                        std::make_index_sequence<sizeof...(Keys)>{});
  };
}

}  // namespace korvan
