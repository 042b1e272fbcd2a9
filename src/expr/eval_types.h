#pragma once

#include <ostream>
#include <stdexcept>
#include <string>

#include "common/extended.h"

namespace sections {

// The result of every evaluation step. Invariant: Undefined implies Value == 0.
struct EvalResult {
  Extended Value = 0;
  bool Undefined = false;

  // Bitwise-exact comparison of the value (so 0 and -0 differ), for tests.
  friend bool operator==(const EvalResult& a, const EvalResult& b);
};

// Prints "undefined" or the value in hexadecimal and decimal, so a failing test shows the bits.
std::ostream& operator<<(std::ostream& out, const EvalResult& result);

// What every domain error copies into the result record.
inline constexpr EvalResult UndefinedResult{0, true};

// An arithmetic fault that no domain rule guards (overflow, division by zero, invalid
// operation). It passes through the evaluator to the caller; the evaluator never lets an inf or
// NaN reach a result and never traps.
class ArithmeticError : public std::runtime_error {
 public:
  enum class Kind { Overflow, DivisionByZero, InvalidOperation };

  // "Floating point overflow", "Floating point division by zero" or
  // "Invalid floating point operation".
  static const char* MessageOf(Kind kind);

  explicit ArithmeticError(Kind kind) : std::runtime_error(MessageOf(kind)), kind_(kind) {}
  ArithmeticError(Kind kind, const std::string& message)
      : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

std::ostream& operator<<(std::ostream& out, ArithmeticError::Kind kind);

// The sign class of a result: +1 above zero, -1 at or below it (an exact zero is -1), 0 undefined.
inline int SignClass(const EvalResult& result) {
  if (result.Undefined) return 0;
  return result.Value > 0 ? 1 : -1;
}

// Throws ArithmeticError of that kind.
[[noreturn]] void RaiseArithmeticError(ArithmeticError::Kind kind);

}  // namespace sections
