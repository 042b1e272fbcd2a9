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
  // At least the bound that the sign filter gives the Double of the value at any point of the
  // box where it gives one (SignFilter::Point).
  double error = 0;
};

// The filter's bounds, each from its rule with every relative part taken four times over and
// its doubts (the conditions under which it gives no Double) taken as bounds where they bound.
constexpr double kErrorStep = 0x1p-46;
constexpr double kErrorRoutine = 0x1p-44;

double GrownError(double error) {
  return error * (1 + 0x1p-40) + 0x1p-900;
}

// An operand's bound once rounded to Double, as the filter takes it.
double RoundedError(double greatest, double error) {
  return GrownError(error + (greatest + error) * 0x1p-50);
}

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

// The filter's bound of a function's value out over an argument a (an infinity where none is
// found).
double FunctionError(const NamedFunction& function, const Interval& a, const Interval& out) {
  const double e = RoundedError(Greatest(a), a.error);
  const double g = Greatest(out);
  switch (function.id) {
    case FunctionId::Exp:
      // No Double where the argument's bound exceeds 2^-20.
      return GrownError(g * (std::min(e, 0x1p-20) * (1 + 0x1p-18) + kErrorRoutine));
    case FunctionId::Ln:
    case FunctionId::Lg: {
      // None where the argument is within twice its bound of 0: the spread is below 1.
      const double m = Least(a);
      const double spread = m > 0 ? std::min(1.0, 2 * e / m) : 1.0;
      return GrownError(spread + (g + spread) * kErrorRoutine);
    }
    case FunctionId::Sin:
    case FunctionId::Cos:
    case FunctionId::Pig:
      return GrownError(e + (g + e) * kErrorRoutine);
    case FunctionId::Tg: {
      // Over the argument's reach |cos| stays above two thirds of its least.
      Interval cosine;
      if (!Periodic(a, true, cosine)) return HUGE_VAL;
      const double c = Least(cosine) * (1 - 0x1p-40);
      if (!(c > 0)) return HUGE_VAL;
      const double spread = 2.25 * e / (c * c);
      return GrownError(spread + (g + spread) * 4 * kErrorRoutine);
    }
    case FunctionId::Abs:
      return e;
    case FunctionId::Root: {
      // None where the argument is within its bound of 0: the spread, bound over root, is below
      // the root of the bound.
      const double m = Least(a);
      const double root = std::sqrt(Greatest(a));
      const double spread = std::min(m > 0 ? e / std::sqrt(m) : root, std::sqrt(e));
      return GrownError(spread + (root + spread) * kErrorRoutine);
    }
    default:
      // Functions the filter does not take: a bound far beyond any it could give.
      return GrownError(g * 0x1p-10 + e * std::cosh(std::min(Greatest(a), 700.0)) + 0x1p-56);
  }
}

// The filter's bound of a power: its square's rule, or that of other powers, |value| times
// 1.25 |n| (base's bound over |base|), which is |n| |base|^(n - 1) times the base's bound.
double PowerError(const Interval& base, const Interval& exponent, const Interval& out) {
  const double g = Greatest(base);
  const double e = RoundedError(g, base.error);
  const double m = Least(base);
  const double last = Greatest(out) * (kErrorRoutine + 0x1p-47);
  if (exponent.lo != exponent.hi) return GrownError(Greatest(out) * 0x1p-10);
  const double n = exponent.lo;
  if (n == 0) return 0;
  const double spread = 1.25 * std::fabs(n) * std::pow(n > 1 ? g : m, n - 1) * e;
  const double power = GrownError(spread + last);
  if (n != 2) return power;
  const double reach = g + e;
  return std::max(power, GrownError(e * (g + reach) + reach * reach * kErrorRoutine));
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
        if (!LiteralOf(node, value) ||
            !Widened(static_cast<double>(value), static_cast<double>(value), out))
          return false;
        out.error = GrownError(Greatest(out) * 0x1p-50);
        return true;
      }
      case NodeKind::Variable: {
        const int v = static_cast<int>(node.variable);
        return Widened(lo_[v], hi_[v], out);
      }
      case NodeKind::Sum: {
        Interval sum{0, 0};
        double error = 0;
        for (std::uint32_t k = 0; k < node.count; ++k) {
          const Operand& term = program_.operands[node.first + k];
          Interval v;
          if (!Over(term.node, v)) return false;
          const bool minus = term.mark != PlusMark && !(node.prefixed && k == 0);
          if (!(minus ? Widened(sum.lo - v.hi, sum.hi - v.lo, sum)
                      : Widened(sum.lo + v.lo, sum.hi + v.hi, sum)))
            return false;
          error =
              GrownError(error + RoundedError(Greatest(v), v.error) + Greatest(sum) * kErrorStep);
        }
        out = sum;
        out.error = error;
        return true;
      }
      case NodeKind::Product: {
        Interval product{1, 1};
        double error = 0;
        for (std::uint32_t k = 0; k < node.count; ++k) {
          const Operand& factor = program_.operands[node.first + k];
          Interval v;
          if (!Over(factor.node, v)) return false;
          const bool divide =
              factor.mark != TimesMark && !node.single && !(node.prefixed && k == 0);
          const double p = Greatest(product);
          const double f = Greatest(v);
          const double fe = RoundedError(f, v.error);
          if (!(divide ? Quotient(product, v, product) : Product(product, v, product)))
            return false;
          const double m = Least(v);  // > 0 for a divisor
          error = GrownError(divide ? 2 * (p * std::min(0.5, fe / m) + error) / m
                                    : p * fe + f * error + error * fe);
          error = GrownError(error + Greatest(product) * kErrorStep);
        }
        if (node.single || node.negate) product = {-product.hi, -product.lo};
        out = product;
        out.error = error;
        return true;
      }
      case NodeKind::Power: {
        Interval base;
        Interval exponent;
        if (!ExactOver(program_.operands[node.first].node, base) ||
            !ExactOver(program_.operands[node.first + 1].node, exponent) ||
            !PowerOver(base, exponent, out))
          return false;
        out.error = PowerError(base, exponent, out);
        return true;
      }
      case NodeKind::Function: {
        Interval argument;
        const NamedFunction& function = program_.functions[node.function];
        if (!Over(program_.operands[node.first].node, argument) ||
            !FunctionOver(function, argument, out))
          return false;
        out.error = FunctionError(function, argument, out);
        return true;
      }
    }
    return false;
  }

 private:
  // As Over, but a number of the text as itself, unwidened: an exponent is read as it is.
  bool ExactOver(std::uint32_t index, Interval& out) const {
    const Node& node = program_.nodes[index];
    Extended value = 0;
    // A negated number, as -2 in x^(-2).
    const bool negated = node.kind == NodeKind::Product && node.single &&
                         LiteralOf(program_.nodes[program_.operands[node.first].node], value);
    if (negated) value = -value;
    if (!negated && !LiteralOf(node, value)) return Over(index, out);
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

bool CompiledExpr::Bound(const double lo[3], const double hi[3], double& low, double& high,
                         double& rounding) const {
  if (program_ == nullptr) return false;
  compiled::Interval out;
  if (!compiled::Bounder(*program_, lo, hi).Over(program_->root, out)) return false;
  low = out.lo;
  high = out.hi;
  rounding = 4 * out.error;
  return std::isfinite(rounding);
}

}  // namespace sections
