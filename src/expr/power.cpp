#include "expr/power.h"

#include <bit>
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

double SquarePositive(double base) {
  // Far from overflow and from the subnormals, so that the exact square splits into two Doubles.
  if (!(base >= 0x1p-500 && base <= 0x1p500)) return PowerPositive(base, 2);
  const double square = base * base;
  // The exact square is square + error (Dekker's product, exact without fused operations).
  const double split = 134217729.0 * base;
  const double high = split - (split - base);
  const double low = base - high;
  const double error = ((high * high - square) + 2 * high * low) + low * low;
  // The extended result is the square within a relative (|t| + 1) * 2^-60, t = 2 ln base the
  // exponent of e (the logarithm's error scaled by t, the exponential's own), taken twice over;
  // |ln base| is at most (|binary exponent| + 1) ln 2.
  const double t = 2 * (std::abs(std::ilogb(base)) + 1) * 0.6932;
  const double spread = square * (t + 1) * 0x1p-59;
  // Half the gap to the Double below square (the smaller of the two gaps).
  const double below = std::bit_cast<double>(std::bit_cast<std::uint64_t>(square) - 1);
  if (std::fabs(error) + spread < (square - below) * 0.5 * (1 - 0x1p-20)) return square;
  return PowerPositive(base, 2);
}

double SquareRootPositive(double base) {
  if (!(base >= 0x1p-1000 && base <= 0x1p1000)) return PowerPositive(base, 0.5);
  const double root = std::sqrt(base);
  // The exact root is root + (base - root^2) / (2 root) to far beyond a Double's precision, with
  // root^2 split exactly into square + error (Dekker's product).
  const double square = root * root;
  const double split = 134217729.0 * root;
  const double high = split - (split - root);
  const double low = root - high;
  const double error = ((high * high - square) + 2 * high * low) + low * low;
  const double beyond = ((base - square) - error) / (2 * root);
  // As for the square, with t = ln base / 2 and a margin for beyond's own rounding.
  const double t = 0.5 * (std::abs(std::ilogb(base)) + 1) * 0.6932;
  const double spread = root * ((t + 1) * 0x1p-59 + 0x1p-70);
  const double below = std::bit_cast<double>(std::bit_cast<std::uint64_t>(root) - 1);
  if (std::fabs(beyond) + spread < (root - below) * 0.5 * (1 - 0x1p-20)) return root;
  return PowerPositive(base, 0.5);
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
