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

namespace power_detail {

bool TruncatedIsOdd(Extended b) {
  const Extended whole = std::trunc(b);
  if (!(whole >= -0x1p63L && whole < 0x1p63L))
    RaiseArithmeticError(ArithmeticError::Kind::InvalidOperation);
  return (static_cast<std::int64_t>(whole) & 1) != 0;
}

}  // namespace power_detail

EvalResult CombinePower(const EvalResult& a, const EvalResult& b) {
  return CombinePowerThrough(a, b, PowerPositive);
}

}  // namespace sections
