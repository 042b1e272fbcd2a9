#pragma once

#include <stdexcept>
#include <string>

#include "common/extended.h"

namespace sections {

// The result of every evaluation step. Invariant: Undefined implies Value == 0.
struct EvalResult {
  Extended Value = 0;
  bool Undefined = false;
};

inline constexpr EvalResult UndefinedResult{0, true};

// An arithmetic fault that no domain rule guards (overflow, division by zero, invalid
// operation). It passes through the evaluator to the caller.
class ArithmeticError : public std::runtime_error {
 public:
  enum class Kind { Overflow, DivisionByZero, InvalidOperation };
  ArithmeticError(Kind kind, const std::string& message)
      : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// Evaluates text at (x, y, z) into result. Throws ArithmeticError.
void EvaluateExpr(const std::string& text, EvalResult& result, double x, double y, double z);

// value with exactly three decimals, '.' as the point, ties away from zero.
std::string FormatValue(double value);

}  // namespace sections
