#pragma once

#include <array>

#include "expr/compiled.h"

namespace sections {

// What the form of an expression guarantees at every point, read off its compiled tree. Faults
// aside; an expression that is not compiled guarantees nothing.
struct ExprTraits {
  // Every operation is defined and continuous for all operands it can meet: sums, products,
  // divisions by numbers or by values known to be positive, powers with a whole positive number
  // as exponent or a positive base, the functions exp, sin, cos, pig, dog, sh, ch, th, abs and
  // the odd roots, ln and lg of positive values, the even roots of values >= 0 (and anything of
  // the numbers alone). Signs are known from the form as evaluated: positive numbers, ch, sums
  // of added terms >= 0 with a positive one are positive; abs, exp, even powers, roots of values
  // >= 0, products of values >= 0 and quotients of them by positives are >= 0 (these may round
  // to 0). Then F has neither poles nor undefined gaps.
  bool Continuous = false;
  // Per coordinate (x, y, z): F is a sum with one term c*v, v or v/c in it (c numbers, not 0)
  // and no other term in v. Then F, as evaluated, is monotone in v: rounding is monotone, and
  // the terms before and after do not depend on v.
  std::array<bool, 3> Monotone{};
  // Per coordinate: F may depend on it, the text naming it (all three for a text outside the
  // compiled form). F is one and the same value, bit for bit, at points that differ only in
  // coordinates it does not read.
  std::array<bool, 3> Reads{true, true, true};
  // F, as evaluated, is >= 0 (-0 included) wherever it is defined.
  bool Nonnegative = false;
  friend bool operator==(const ExprTraits&, const ExprTraits&) = default;
};

ExprTraits TraitsOf(const CompiledExpr& expr);

// Whether no evaluation of expr at a point with |x|, |y| and |z| at most reach can fault, for a
// text whose traits are Continuous: every value it forms stays below 2^1000 in magnitude, and it
// divides only by numbers. False where that is not shown: divisions by terms, powers other than
// whole ones up to 64, ln, lg, tg and the arc sine and cosine.
bool FaultFreeWithin(const CompiledExpr& expr, double reach);

}  // namespace sections
