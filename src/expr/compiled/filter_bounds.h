#pragma once

// The sign filter's bounds, shared by its plan (filter.cpp) and its kernels (filter_kernels.cpp).

#include "expr/compiled/program.h"

namespace sections::compiled::filter {

// Values and bounds stay below this, so that no rounding of the interpreter can overflow.
constexpr double kLarge = 0x1p1000;
// Added to every bound: the absolute error of a rounding among subnormals, many times over.
// It is a normal number, and far enough above the subnormals that the products of bounds with
// ordinary values stay normal: arithmetic on subnormals is many times slower.
constexpr double kTiny = 0x1p-960;
// One arithmetic step, relative to its result: this program's rounding to Double and the
// interpreter's two roundings (to extended, then to Double), with room to spare.
constexpr double kStep = 0x1p-50;
// A library routine, relative to its result: 8 units in the last place of a Double, and the
// extended routine of the interpreter.
constexpr double kRoutine = 0x1p-48;
// A bound computed in Doubles is itself rounded a few times: grown by this, and by kTiny.
constexpr double kGrowth = 1 + 0x1p-45;

[[gnu::always_inline]] inline double Grow(double bound) {
  return bound * kGrowth + kTiny;
}

// The bound once the interpreter rounds its extended value to Double (the value itself, a
// Double here already, stays).
[[gnu::always_inline]] inline double Rounded(double value, double bound) {
  return Grow(bound + (std::fabs(value) + bound) * 0x1p-52);
}

// A held outcome as a Double and its distance from the extended outcome; false where it is
// undefined, a fault or large.
bool Bounded(const Held& held, double& value, double& bound);

}  // namespace sections::compiled::filter
