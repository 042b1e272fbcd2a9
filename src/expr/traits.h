#pragma once

#include <array>

#include "expr/compiled.h"

namespace sections {

// What the form of an expression guarantees at every point, read off its compiled tree. Faults
// aside; an expression that is not compiled guarantees nothing.
struct ExprTraits {
  // Every operation is defined and continuous for all operands: sums, products, divisions by
  // numbers, powers with a whole positive number as exponent or a positive number as base, and
  // the functions exp, sin, cos, pig, dog, sh, ch, th, abs and the odd roots (and anything of
  // the numbers alone). Then F has neither poles nor undefined gaps.
  bool Continuous = false;
  // Per coordinate (x, y, z): F is a sum with one term c*v, v or v/c in it (c numbers, not 0)
  // and no other term in v. Then F, as evaluated, is monotone in v: rounding is monotone, and
  // the terms before and after do not depend on v.
  std::array<bool, 3> Monotone{};
  // Per coordinate: F may depend on it, the text naming it (all three for a text outside the
  // compiled form). F is one and the same value, bit for bit, at points that differ only in
  // coordinates it does not read.
  std::array<bool, 3> Reads{true, true, true};
  friend bool operator==(const ExprTraits&, const ExprTraits&) = default;
};

ExprTraits TraitsOf(const CompiledExpr& expr);

}  // namespace sections
