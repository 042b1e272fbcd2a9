#pragma once

// Powers: the numeric routine and the rules that choose between it, the exact results and an
// undefined value.

#include <cmath>

#include "common/extended.h"
#include "expr/eval_types.h"
#include "expr/precision.h"

namespace sections {

// e to the power exponent * ln(base), computed in extended and rounded to Double. base must be
// greater than 0; for 0 it throws DivisionByZero and for a negative base InvalidOperation (the
// evaluator never passes either). Throws Overflow when the result leaves Double's range.
double PowerPositive(double base, double exponent);

// PowerPositive(base, 2), bit for bit, without the extended routines where the exact square
// lies far enough from the middle between two Doubles that the extended computation, within its
// error, rounds to the same Double as base * base (nine times in ten for bases near 1); with
// PowerPositive otherwise. The error assumed for the C library's extended logarithm and
// exponential is 8 units in their last place.
double SquarePositive(double base);

// PowerPositive(base, 0.5), bit for bit, the same way: the correctly rounded square root wherever
// the exact root lies far enough from a midpoint between two Doubles.
double SquareRootPositive(double base);

// The power of base A and exponent B (the two operand results, in this order), by the first
// rule that fits:
//   A or B undefined                                  -> undefined
//   A = 0 and B <= 0                                  -> undefined
//   A < 0 and B has a fractional part (B - trunc B)   -> undefined
//   B = 0                                             -> exactly 1 (also for A < 0)
//   A > 0                                             -> PowerPositive(A, B)
//   A = 0 (so B > 0)                                  -> exactly +0
//   A < 0 (so B is whole)                             -> PowerPositive(|A|, B), negated when
//                                                        trunc B is odd
// The operands of PowerPositive are A then B rounded to Double (either may throw Overflow); an
// A > 0 too small for Double rounds to 0, and PowerPositive then throws DivisionByZero.
// With A < 0, PowerPositive is computed first, then the parity of trunc B is taken; a trunc B
// outside the 64-bit integer range throws InvalidOperation.
EvalResult CombinePower(const EvalResult& a, const EvalResult& b);

// CombinePower with its calls of PowerPositive made through positive, which must give what
// PowerPositive gives (a memo of it, say).
template <typename Positive>
EvalResult CombinePowerThrough(const EvalResult& a, const EvalResult& b, Positive&& positive);

namespace power_detail {
// trunc(b) as a 64-bit integer is odd; InvalidOperation when trunc(b) is outside that range.
bool TruncatedIsOdd(Extended b);
}  // namespace power_detail

template <typename Positive>
EvalResult CombinePowerThrough(const EvalResult& a, const EvalResult& b, Positive&& positive) {
  if (a.Undefined || b.Undefined) return UndefinedResult;
  const Extended base = a.Value;
  const Extended exponent = b.Value;
  if (base == 0 && exponent <= 0) return UndefinedResult;
  if (base < 0 && exponent - std::trunc(exponent) != 0) return UndefinedResult;
  if (exponent == 0) return {1, false};
  if (base > 0) return {positive(RoundToDouble(base), RoundToDouble(exponent)), false};
  if (base == 0) return {0, false};
  const double magnitude = positive(RoundToDouble(-base), RoundToDouble(exponent));
  return {power_detail::TruncatedIsOdd(exponent) ? -magnitude : magnitude, false};
}

}  // namespace sections
