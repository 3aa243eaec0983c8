// The one result type of the program's code: a value, or the error that stopped it.
//
//   Result<Connection> connect_database(const std::string& path);
//   Result<void> Statement::run(...);      // nothing to answer but success
//
// An error's text is what the page finally sees; its kind lets a caller that words failures
// differently tell them apart (a column of the wrong type, say) without parsing the text.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace korvan {

struct Error {
  enum class Kind {
    refused,    // the command's own answer: a rule the input breaks, a row that is missing
    statement,  // a database call failed; the text is SQLite's
    column,     // a column of a read row holds another storage class than expected
    argument,   // a command argument or JSON text did not read
  };

  std::string text;
  Kind kind = Kind::refused;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const Error& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}

  bool ok() const { return !error_; }
  explicit operator bool() const { return ok(); }

  const Error& error() const { return *error_; }

 private:
  std::optional<Error> error_;
};

}  // namespace korvan
