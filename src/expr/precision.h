#pragma once

// The precision primitives of evaluation. Every value passes through these, so that the text
// evaluator and any faster form of it round at the same places and fault in the same cases.
// Arithmetic is x87 extended (64-bit mantissa, round to nearest); a Double accumulator step is
// the extended operation on the two Doubles followed by a rounding to Double (two roundings,
// which can differ from one Double operation in the last bit). Compile users of these with
// -ffp-contract=off (ss_expr passes it on).

#include <cmath>

#include "common/extended.h"
#include "expr/eval_types.h"

namespace sections {

// The smallest magnitude that rounds to infinity as a Double: DBL_MAX plus half its last place
// (the tie goes to the even neighbour, which is the infinity).
inline constexpr Extended kDoubleOverflowThreshold = 0x1p1024L - 0x1p970L;

// v itself; throws Overflow when v is infinite (an extended operation overflowed) and
// InvalidOperation when it is a NaN.
inline Extended CheckedExtended(Extended v) {
  if (std::isnan(v)) RaiseArithmeticError(ArithmeticError::Kind::InvalidOperation);
  if (std::isinf(v)) RaiseArithmeticError(ArithmeticError::Kind::Overflow);
  return v;
}

// v rounded to nearest Double; throws Overflow when the rounding leaves Double's range (and for
// an infinite v), InvalidOperation for a NaN. Values too small for Double go to a subnormal or
// zero silently.
inline double RoundToDouble(Extended v) {
  if (std::isnan(v)) RaiseArithmeticError(ArithmeticError::Kind::InvalidOperation);
  if (!(std::fabs(v) < kDoubleOverflowThreshold))
    RaiseArithmeticError(ArithmeticError::Kind::Overflow);
  return static_cast<double>(v);
}

// The Double accumulator steps of sums and products: the extended result of the operation,
// rounded to Double (Overflow when it leaves Double's range).
inline double AddRounded(double sum, double term) {
  return RoundToDouble(static_cast<Extended>(sum) + static_cast<Extended>(term));
}
inline double SubtractRounded(double sum, double term) {
  return RoundToDouble(static_cast<Extended>(sum) - static_cast<Extended>(term));
}
inline double MultiplyRounded(double product, double factor) {
  return RoundToDouble(static_cast<Extended>(product) * static_cast<Extended>(factor));
}
// factor must not be 0 (the evaluator turns a zero divisor into an undefined result first).
inline double DivideRounded(double product, double factor) {
  if (factor == 0) RaiseArithmeticError(ArithmeticError::Kind::DivisionByZero);
  return RoundToDouble(static_cast<Extended>(product) / static_cast<Extended>(factor));
}

}  // namespace sections
