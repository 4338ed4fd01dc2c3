// A value or the one-line message of why there is none. Engine services return it instead of
// throwing, so the game checks failures where they happen and logs them with its own context.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace engine {

struct Error {
  std::string message;
  int code = 0;  // the library's own code of the failure, where it gives one
};

template <class T = void>
class [[nodiscard]] Result {
 public:
  Result(T value) : state(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Only on an ok result.
  T& operator*() { return std::get<0>(state); }
  const T& operator*() const { return std::get<0>(state); }
  T* operator->() { return &std::get<0>(state); }
  const T* operator->() const { return &std::get<0>(state); }

  // Empty on an ok result.
  const std::string& error() const { return ok() ? NO_ERROR : std::get<1>(state).message; }
  int errorCode() const { return ok() ? 0 : std::get<1>(state).code; }
  Error failure() const { return ok() ? Error{} : std::get<1>(state); }

 private:
  static inline const std::string NO_ERROR;
  std::variant<T, Error> state;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : reason(std::move(error)), failed(true) {}

  bool ok() const { return !failed; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return reason.message; }
  int errorCode() const { return reason.code; }
  const Error& failure() const { return reason; }

 private:
  Error reason;
  bool failed = false;
};

}  // namespace engine
