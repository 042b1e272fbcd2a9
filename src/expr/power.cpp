#include "expr/power.h"

#include <cmath>
#include <cstdint>

#include "expr/precision.h"

namespace sections {

double PowerPositive(double base, double exponent) {
  if (base == 0) RaiseArithmeticError(ArithmeticError::Kind::DivisionByZero);
  if (!(base > 0)) RaiseArithmeticError(ArithmeticError::Kind::InvalidOperation);
  const Extended exponent_of_e =
      static_cast<Extended>(exponent) * std::log(static_cast<Extended>(base));
  return RoundToDouble(CheckedExtended(std::exp(CheckedExtended(exponent_of_e))));
}

namespace {

// trunc(b) as a 64-bit integer is odd; InvalidOperation when trunc(b) is outside that range.
bool TruncatedIsOdd(Extended b) {
  const Extended whole = std::trunc(b);
  if (!(whole >= -0x1p63L && whole < 0x1p63L))
    RaiseArithmeticError(ArithmeticError::Kind::InvalidOperation);
  return (static_cast<std::int64_t>(whole) & 1) != 0;
}

}  // namespace

EvalResult CombinePower(const EvalResult& a, const EvalResult& b) {
  if (a.Undefined || b.Undefined) return UndefinedResult;
  const Extended base = a.Value;
  const Extended exponent = b.Value;
  if (base == 0 && exponent <= 0) return UndefinedResult;
  if (base < 0 && exponent - std::trunc(exponent) != 0) return UndefinedResult;
  if (exponent == 0) return {1, false};
  if (base > 0) return {PowerPositive(RoundToDouble(base), RoundToDouble(exponent)), false};
  if (base == 0) return {0, false};
  const double magnitude = PowerPositive(RoundToDouble(-base), RoundToDouble(exponent));
  return {TruncatedIsOdd(exponent) ? -magnitude : magnitude, false};
}

}  // namespace sections
