#pragma once

#include <limits>

namespace sections {

// The evaluator's intermediate type: the x87 80-bit extended real.
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the 80-bit extended type with a 64-bit mantissa");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended must have the 15-bit exponent of the 80-bit type");

}  // namespace sections
