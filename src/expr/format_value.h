#pragma once

#include <string>

namespace sections {

// value with exactly three decimals after '.', whatever the locale: '-' before a negative value
// (so -0.0001 gives "-0.000", while -0.0 gives "0.000"), no '+', no blanks, no exponent; the
// third decimal is rounded to nearest on the exact decimal value of the Double, a tie away from
// zero (0.0625 gives "0.063"). Infinities and NaN (which no evaluation yields) give "inf",
// "-inf" and "nan".
std::string FormatValue(double value);

}  // namespace sections
