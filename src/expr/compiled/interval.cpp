// Bounds of a compiled text over a box of space: interval arithmetic over the program's tree, each
// interval widened beyond every rounding of the interpreter and of this code.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "expr/compiled.h"
#include "expr/compiled/program.h"
#include "expr/functions.h"
#include "expr/rewriting.h"

namespace sections {

namespace compiled {

namespace {

// Intervals stay below this, so that no value of the interpreter within them can overflow.
constexpr double kLarge = 0x1p1000;
// Relative widening of every end: the interpreter's roundings to extended and to Double, the
// library's routines within 8 units in the last place, and this code's own roundings, many times
// over.
constexpr double kRelative = 0x1p-40;
// Absolute widening: roundings among subnormals.
constexpr double kAbsolute = 0x1p-960;
// Beyond this magnitude the periodic functions' extremes are not placed: [-1, 1].
constexpr double kPeriodic = 0x1p20;

struct Interval {
  double lo = 0;
  double hi = 0;
};

double Down(double v) {
  return v - (std::fabs(v) * kRelative + kAbsolute);
}
double Up(double v) {
  return v + (std::fabs(v) * kRelative + kAbsolute);
}

// [lo, hi] widened; false where it is not finite or too large.
bool Widened(double lo, double hi, Interval& out) {
  if (!(lo <= hi) || !(std::fabs(lo) < kLarge) || !(std::fabs(hi) < kLarge)) return false;
  out = {Down(lo), Up(hi)};
  return true;
}

bool Product(const Interval& a, const Interval& b, Interval& out) {
  const double p[4] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
  return Widened(*std::min_element(p, p + 4), *std::max_element(p, p + 4), out);
}

bool Quotient(const Interval& a, const Interval& b, Interval& out) {
  // A divisor that may be 0 or come near it bounds nothing.
  if (!(b.lo > 0 || b.hi < 0)) return false;
  const double q[4] = {a.lo / b.lo, a.lo / b.hi, a.hi / b.lo, a.hi / b.hi};
  return Widened(*std::min_element(q, q + 4), *std::max_element(q, q + 4), out);
}

// The least and greatest magnitude over a.
double Least(const Interval& a) {
  return a.lo > 0 ? a.lo : a.hi < 0 ? -a.hi : 0;
}
double Greatest(const Interval& a) {
  return std::max(std::fabs(a.lo), std::fabs(a.hi));
}

// Whether some v in a has (v - phase) / period whole, with room for the roundings of the test.
bool HoldsPhase(const Interval& a, double phase, double period) {
  const double first = (a.lo - phase) / period;
  const double last = (a.hi - phase) / period;
  const double slack = 0x1p-30;
  return std::floor(last + slack) >= std::ceil(first - slack);
}

// sin (cosine: cos) over a, from its ends and the extremes it holds.
bool Periodic(const Interval& a, bool cosine, Interval& out) {
  if (!(Greatest(a) < kPeriodic) || a.hi - a.lo >= 6) {
    out = {-1, 1};
    return true;
  }
  const double pi = static_cast<double>(kPi);
  const double ends[2] = {cosine ? std::cos(a.lo) : std::sin(a.lo),
                          cosine ? std::cos(a.hi) : std::sin(a.hi)};
  double lo = std::min(ends[0], ends[1]);
  double hi = std::max(ends[0], ends[1]);
  const double top = cosine ? 0 : pi / 2;
  if (HoldsPhase(a, top, 2 * pi)) hi = 1;
  if (HoldsPhase(a, top + pi, 2 * pi)) lo = -1;
  if (!Widened(lo, hi, out)) return false;
  out = {std::max(out.lo, -1.0), std::min(out.hi, 1.0)};
  return true;
}

// An increasing function over a, from its ends.
template <typename Function>
bool Increasing(const Interval& a, Function&& function, Interval& out) {
  return Widened(function(a.lo), function(a.hi), out);
}

// The hyperbolic sine and tangent are differences of exponentials, exact to their rounding in
// extended less than absolutely near 0: widened by that too.
constexpr double kHyperbolicAbsolute = 0x1p-56;
bool HyperbolicWidened(Interval& out) {
  out = {out.lo - kHyperbolicAbsolute, out.hi + kHyperbolicAbsolute};
  return true;
}

bool FunctionOver(const NamedFunction& function, const Interval& a, Interval& out) {
  switch (function.id) {
    case FunctionId::Exp:
      if (!(a.hi < 690)) return false;
      return Increasing(
          a, [](double v) { return std::exp(v); }, out);
    case FunctionId::Ln:
    case FunctionId::Lg: {
      // Defined for positive values alone; one that may come near 0 bounds nothing.
      if (!(a.lo > 0)) return false;
      const double scale = function.id == FunctionId::Lg ? 1 / std::log(10.0) : 1;
      if (!Increasing(
              a, [](double v) { return std::log(v); }, out))
        return false;
      return Product(out, {Down(scale), Up(scale)}, out);
    }
    case FunctionId::Sin:
      return Periodic(a, false, out);
    case FunctionId::Cos:
      return Periodic(a, true, out);
    case FunctionId::Tg: {
      // Increasing between two poles; an interval that may hold one bounds nothing.
      const double pi = static_cast<double>(kPi);
      if (!(Greatest(a) < kPeriodic) || a.hi - a.lo >= 3 || HoldsPhase(a, pi / 2, pi)) return false;
      return Increasing(
          a, [](double v) { return std::tan(v); }, out);
    }
    case FunctionId::Pig:
      return Increasing(
          a, [](double v) { return std::atan(v); }, out);
    case FunctionId::Sh:
      if (!(Greatest(a) < 690)) return false;
      return Increasing(
                 a, [](double v) { return std::sinh(v); }, out) &&
             HyperbolicWidened(out);
    case FunctionId::Ch:
      if (!(Greatest(a) < 690)) return false;
      return Widened(std::cosh(Least(a)), std::cosh(Greatest(a)), out);
    case FunctionId::Th:
      if (!(Greatest(a) < 690)) return false;
      if (!Increasing(
              a, [](double v) { return std::tanh(v); }, out))
        return false;
      HyperbolicWidened(out);
      out = {std::max(out.lo, -1.0), std::min(out.hi, 1.0)};
      return true;
    case FunctionId::Abs:
      return Widened(Least(a), Greatest(a), out);
    case FunctionId::Root:
      if (!IsSquareRoot(function) || !(a.hi >= 0)) return false;
      // Undefined below 0: the defined values are the roots of [max(lo, 0), hi].
      return Widened(std::sqrt(std::max(a.lo, 0.0)), std::sqrt(a.hi), out);
    default:
      return false;
  }
}

// base ^ exponent over the intervals, where the exponent is one whole number or the base one
// positive number.
bool PowerOver(const Interval& base, const Interval& exponent, Interval& out) {
  if (exponent.lo == exponent.hi && exponent.lo == std::trunc(exponent.lo) &&
      std::fabs(exponent.lo) <= 64) {
    const double n = exponent.lo;
    if (n == 0) {
      out = {1, 1};
      return true;
    }
    if (n < 0) {
      Interval positive;
      return PowerOver(base, {-n, -n}, positive) && Quotient({1, 1}, positive, out);
    }
    const double least = std::pow(Least(base), n);
    const double greatest = std::pow(Greatest(base), n);
    if (std::fmod(n, 2) == 0) return Widened(least, greatest, out);
    return Widened(std::pow(std::fabs(base.lo), n) * (base.lo < 0 ? -1 : 1),
                   std::pow(std::fabs(base.hi), n) * (base.hi < 0 ? -1 : 1), out);
  }
  if (base.lo == base.hi && base.lo > 0) {
    // b^e = e^(e ln b), monotone in e.
    const double ln = std::log(base.lo);
    const double ends[2] = {exponent.lo * ln, exponent.hi * ln};
    const double lo = std::min(ends[0], ends[1]);
    const double hi = std::max(ends[0], ends[1]);
    if (!(hi < 690)) return false;
    return Widened(std::exp(Down(lo)), std::exp(Up(hi)), out);
  }
  return false;
}

class Bounder {
 public:
  Bounder(const Program& program, const double* lo, const double* hi)
      : program_(program), lo_(lo), hi_(hi) {}

  bool Over(std::uint32_t index, Interval& out) const {
    const Node& node = program_.nodes[index];
    switch (node.kind) {
      case NodeKind::Held: {
        Extended value = 0;
        if (!LiteralOf(node, value)) return false;
        return Widened(static_cast<double>(value), static_cast<double>(value), out);
      }
      case NodeKind::Variable: {
        const int v = static_cast<int>(node.variable);
        return Widened(lo_[v], hi_[v], out);
      }
      case NodeKind::Sum: {
        Interval sum{0, 0};
        for (std::uint32_t k = 0; k < node.count; ++k) {
          const Operand& term = program_.operands[node.first + k];
          Interval v;
          if (!Over(term.node, v)) return false;
          const bool minus = term.mark != PlusMark && !(node.prefixed && k == 0);
          if (!(minus ? Widened(sum.lo - v.hi, sum.hi - v.lo, sum)
                      : Widened(sum.lo + v.lo, sum.hi + v.hi, sum)))
            return false;
        }
        out = sum;
        return true;
      }
      case NodeKind::Product: {
        Interval product{1, 1};
        for (std::uint32_t k = 0; k < node.count; ++k) {
          const Operand& factor = program_.operands[node.first + k];
          Interval v;
          if (!Over(factor.node, v)) return false;
          const bool divide =
              factor.mark != TimesMark && !node.single && !(node.prefixed && k == 0);
          if (!(divide ? Quotient(product, v, product) : Product(product, v, product)))
            return false;
        }
        if (node.single || node.negate) product = {-product.hi, -product.lo};
        out = product;
        return true;
      }
      case NodeKind::Power: {
        Interval base;
        Interval exponent;
        if (!Over(program_.operands[node.first].node, base) ||
            !ExactOver(program_.operands[node.first + 1].node, exponent))
          return false;
        return PowerOver(base, exponent, out);
      }
      case NodeKind::Function: {
        Interval argument;
        if (!Over(program_.operands[node.first].node, argument)) return false;
        return FunctionOver(program_.functions[node.function], argument, out);
      }
    }
    return false;
  }

 private:
  // As Over, but a number of the text as itself, unwidened: an exponent is read as it is.
  bool ExactOver(std::uint32_t index, Interval& out) const {
    Extended value = 0;
    if (!LiteralOf(program_.nodes[index], value)) return Over(index, out);
    const double v = static_cast<double>(value);
    if (static_cast<Extended>(v) != value) return Over(index, out);
    out = {v, v};
    return true;
  }

  // The value of a number of the text, where node is one that has a value.
  bool LiteralOf(const Node& node, Extended& value) const {
    if (node.kind != NodeKind::Held || node.source != HeldSource::Literal) return false;
    const Held& held = program_.literals[node.entry];
    if (held.fault != 0 || IsUndefined(held.value)) return false;
    value = held.value;
    return true;
  }

  const Program& program_;
  const double* lo_;
  const double* hi_;
};

}  // namespace

}  // namespace compiled

bool CompiledExpr::Bound(const double lo[3], const double hi[3], double& low, double& high) const {
  if (program_ == nullptr) return false;
  compiled::Interval out;
  if (!compiled::Bounder(*program_, lo, hi).Over(program_->root, out)) return false;
  low = out.lo;
  high = out.hi;
  return true;
}

}  // namespace sections
