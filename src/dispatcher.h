// The program's command handler: finds a call's command by its exact name in a table and runs
// it. A sync command runs on the calling (main) thread; an async command is handed whole to
// the command pool, where its arguments are read and its body runs, so the main loop never
// waits for it.
//
// Adding a command is a body and one table line in dispatcher.cpp. The body is plain domain
// code: it takes its arguments as C++ values and returns Result<T> (result.h), knowing nothing
// of the bridge:
//
//   Result<std::vector<ClozeCardRecord>> create_cloze_note(std::string database_path,
//       std::string note_id, std::vector<ClozeVariantInput> variants);
//   {"create_cloze_note", CommandKind::async,
//    with_arguments(create_cloze_note, "databasePath", "noteId", "variants")},
//
// `with_arguments` reads the body's parameters from the named keys, in order (json/reader.h
// says what reads), and runs the body only when all of them read; the first that does not
// answers the call with its error (see json/arguments.h). Only here does a result become the
// bridge's reply: a value is written by json::write (json/writer.h), Result<void> answers
// null, and an error's text reaches the page unchanged.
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
#include "json/writer.h"
#include "result.h"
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

template <typename T>
inline constexpr bool is_result = false;
template <typename T>
inline constexpr bool is_result<Result<T>> = true;

template <typename Signature>
struct BodyParameters;
template <typename Answer, typename... Parameters>
struct BodyParameters<std::function<Answer(Parameters...)>> {
  using Types = std::tuple<std::remove_cvref_t<Parameters>...>;
  static constexpr bool answers = is_result<Answer>;
};

// The bridge's reply to a body's result.
template <typename T>
shell::Reply to_reply(const Result<T>& result) {
  if (!result) return shell::Reply::error(result.error().text);
  if constexpr (std::is_void_v<T>) {
    return shell::Reply::value("null");
  } else {
    return shell::Reply::value(json::write(result.value()));
  }
}

template <typename T>
bool read_argument(const json::Arguments& args, std::string_view key, std::optional<T>& slot,
                   std::string& failure) {
  auto read = args.get<T>(key);
  if (!read) {
    failure = read.error().text;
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
  return to_reply(body(std::move(*std::get<I>(values))...));
}

}  // namespace detail

// A runner that reads one argument per parameter of `body`, from the given keys in order.
template <typename Body, typename... Keys>
CommandRunner with_arguments(Body body, Keys... keys) {
  using Parameters = detail::BodyParameters<decltype(std::function{body})>;
  using Types = typename Parameters::Types;
  static_assert(Parameters::answers, "a command body returns Result<T>");
  static_assert(sizeof...(Keys) == std::tuple_size_v<Types>, "one key per body parameter");
  return [body = std::move(body), names = std::array<std::string_view, sizeof...(Keys)>{keys...}](
             const json::Arguments& args) {
    return detail::read_then_run<Types>(body, args, names,
                                        std::make_index_sequence<sizeof...(Keys)>{});
  };
}

}  // namespace korvan
