// The one way the libraries report failure: a Result holds either a value or
// an Error, and the Error carries a code for the caller to act on and a text
// for the one place that shows it to the user.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace base {

enum class Code {
  kBadInput,     // a file's content or a value given is not acceptable
  kSystem,       // the system refused an operation; see Error::system_error
  kOutOfMemory,  // memory for the work could not be had
};

struct Error {
  Code code = Code::kBadInput;
  std::string text;      // names the file or value and says what is wrong
  int system_error = 0;  // the errno value behind a kSystem error
  // A library's own finer code, where its callers act on more than `code`
  // tells (the MIDI library's report codes).
  std::optional<int> domain_code = std::nullopt;

  // The same error with `context` in front: "context: text".
  Error Within(const std::string& context) const& {
    return {code, context + ": " + text, system_error, domain_code};
  }
};

// An Error for a failed system call: its text is the system's reason, and
// `what`, when given, goes in front of it.
Error SystemError(int err, const std::string& what = "");

template <typename T = void>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Only on success; asking a failed Result for its value is a bug.
  T& value() & { return std::get<0>(Checked(true)); }
  const T& value() const& { return std::get<0>(Checked(true)); }
  T&& value() && { return std::get<0>(std::move(Checked(true))); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // Only on failure.
  const Error& error() const& { return std::get<1>(Checked(false)); }
  Error&& error() && { return std::get<1>(std::move(Checked(false))); }

 private:
  std::variant<T, Error>& Checked(bool want_ok) {
    if (ok() != want_ok) std::abort();
    return state_;
  }
  const std::variant<T, Error>& Checked(bool want_ok) const {
    if (ok() != want_ok) std::abort();
    return state_;
  }

  std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }

  const Error& error() const& {
    if (ok()) std::abort();
    return *error_;
  }
  Error&& error() && {
    if (ok()) std::abort();
    return std::move(*error_);
  }

 private:
  std::optional<Error> error_;
};

}  // namespace base
