/*
 * Maps function names to entries and applies them to a result in place. LookUpFunction takes a
 * name beginning with 'r' as a root and parses its index, and otherwise searches kFixedNames.
 * ApplyFunction switches on the entry and writes a new Value, writes a whole UndefinedResult for a
 * domain error, or lets an arithmetic fault propagate as an exception. The tangent, the hyperbolic
 * functions and the roots work from an argument rounded to Double, while the other cases stay in
 * extended.
 */
#include "expr/functions.h"

#include <cmath>

#include "expr/number.h"
#include "expr/power.h"
#include "expr/precision.h"

namespace sections {

Extended LnTen() {
  // volatile keeps the compiler from folding the logarithm at its own precision.
  static const Extended value = [] {
    volatile Extended ten = 10;
    return std::log(static_cast<Extended>(ten));
  }();
  return value;
}

double Tangent(double v) {
  const Extended cosine = std::cos(static_cast<Extended>(v));
  // ApplyFunction tests the same cosine first and reports undefined, so this fault is for direct
  // callers.
  if (cosine == 0) RaiseArithmeticError(ArithmeticError::Kind::DivisionByZero);
  return RoundToDouble(std::sin(static_cast<Extended>(v)) / cosine);
}

double HyperbolicSine(double v) {
  const Extended up = CheckedExtended(std::exp(static_cast<Extended>(v)));
  const Extended down = CheckedExtended(std::exp(-static_cast<Extended>(v)));
  // Halving in extended before rounding matters near the limit: for v = 710, e^v is about 2.2e308,
  // beyond Double, while half of it fits.
  return RoundToDouble((up - down) / 2);
}

double HyperbolicCosine(double v) {
  const Extended up = CheckedExtended(std::exp(static_cast<Extended>(v)));
  const Extended down = CheckedExtended(std::exp(-static_cast<Extended>(v)));
  return RoundToDouble((up + down) / 2);
}

double HyperbolicTangent(double v) {
  // Both parts must fit a Double, so v = 711 raises Overflow although the quotient is close to 1.
  const double sine = HyperbolicSine(v);
  const double cosine = HyperbolicCosine(v);
  if (cosine == 0) RaiseArithmeticError(ArithmeticError::Kind::DivisionByZero);
  return RoundToDouble(static_cast<Extended>(sine) / static_cast<Extended>(cosine));
}

RootIndex ParseRootIndex(std::string_view digits_after_r) {
  // Leading zeros are dropped as well, so "02" is index 2, while "0", "00" and no digits all end
  // up empty and keep the defaults for n = 0.
  std::string_view digits = digits_after_r.substr(0, ScanDigits(digits_after_r));
  while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
  RootIndex index;
  if (digits.empty()) return index;
  index.zero = false;
  // Parity needs only the last digit, so it is right for any length: 3 is odd, 10 is even.
  index.odd = (digits.back() - '0') % 2 == 1;
  // Beyond 4000 digits n exceeds 1e3999, whose reciprocal rounds to Double 0 all the same;
  // below that n is within the extended range, so the conversion cannot fault.
  if (digits.size() <= 4000) {
    index.reciprocal = RoundToDouble(1 / ConvertToExtended(digits));
  }
  return index;
}

namespace {

// The fifteen entries in the order in which they are tried, then the usual arc names. None
// begins with 'r', so the root family, tried by its first character alone, never shadows one.
constexpr FixedFunctionName kFixedNames[] = {
    {"exp", FunctionId::Exp},    {"ln", FunctionId::Ln},      {"lg", FunctionId::Lg},
    {"sin", FunctionId::Sin},    {"cos", FunctionId::Cos},    {"tg", FunctionId::Tg},
    {"pig", FunctionId::Pig},    {"dog", FunctionId::Dog},    {"boy", FunctionId::Boy},
    {"cat", FunctionId::Cat},    {"sh", FunctionId::Sh},      {"ch", FunctionId::Ch},
    {"th", FunctionId::Th},      {"abs", FunctionId::Abs},    {"arctg", FunctionId::Pig},
    {"arcctg", FunctionId::Dog}, {"arcsin", FunctionId::Boy}, {"arccos", FunctionId::Cat},
};

}  // namespace

std::span<const FixedFunctionName> FixedFunctionNames() {
  return kFixedNames;
}

std::string_view FunctionName(FunctionId id) {
  if (id == FunctionId::Root) return "r";
  // The table's own name comes before the usual arc names.
  for (const FixedFunctionName& entry : kFixedNames) {
    if (entry.id == id) return entry.name;
  }
  return "";
}

NamedFunction LookUpFunction(std::string_view name) {
  // The first letter alone decides, so "round" is a root of index 0 and never reaches the table.
  if (name.starts_with('r')) return {FunctionId::Root, ParseRootIndex(name.substr(1))};
  for (const FixedFunctionName& entry : kFixedNames) {
    if (entry.name == name) return {entry.id, {}};
  }
  return {};
}

namespace {

// The arc sine (boy) or arc cosine (cat) of v, in this order: the exact ends, then the arc
// tangent form inside (-1, 1), else undefined.
EvalResult ArcSineOrCosine(Extended v, bool cosine) {
  // At the ends 1 - v*v is 0 and the quotient v / root below would not be finite, so they are
  // answered directly.
  if (v == 1) return {cosine ? 0 : kHalfPi, false};
  if (v == -1) return {cosine ? kPi : -kHalfPi, false};
  const Extended complement = CheckedExtended(1 - CheckedExtended(v * v));
  if (complement > 0) {
    const Extended root = std::sqrt(complement);
    if (root != 0 && std::fabs(v) < 1) {
      // For v = 0.5 the root is about 0.866 and w about 0.5236 (pi/6); the arc cosine is then pi/2
      // - pi/6 = pi/3.
      const Extended w = std::atan(v / root);
      return {cosine ? kHalfPi - w : w, false};
    }
  }
  return UndefinedResult;
}

EvalResult RootOf(const RootIndex& index, Extended argument) {
  const double v = RoundToDouble(argument);
  // Zero is settled before the index is looked at, so even a root of index 0 gives 0 here.
  if (v == 0) return {0, false};
  if (v > 0) {
    if (index.zero) RaiseArithmeticError(ArithmeticError::Kind::DivisionByZero);
    return {PowerPositive(v, index.reciprocal), false};
  }
  // Index 0 is not odd, so a negative value is undefined for it rather than a fault. An odd root
  // is taken of the magnitude and the sign put back: r3(-8) gives about -2.
  if (!index.odd) return UndefinedResult;
  return {-PowerPositive(-v, index.reciprocal), false};
}

}  // namespace

void ApplyFunction(const NamedFunction& function, EvalResult& result) {
  if (result.Undefined) return;
  const Extended v = result.Value;
  switch (function.id) {
    case FunctionId::Exp:
      result.Value = CheckedExtended(std::exp(v));
      return;
    case FunctionId::Ln:
      // v is tested unrounded, so a positive value too small for a Double still has a logarithm.
      if (v <= 0) {
        result = UndefinedResult;
      } else {
        result.Value = std::log(v);
      }
      return;
    case FunctionId::Lg:
      if (v <= 0) {
        result = UndefinedResult;
      } else {
        result.Value = std::log(v) / LnTen();
      }
      return;
    case FunctionId::Sin:
      result.Value = std::sin(v);
      return;
    case FunctionId::Cos:
      result.Value = std::cos(v);
      return;
    case FunctionId::Tg: {
      const double d = RoundToDouble(v);
      if (std::cos(static_cast<Extended>(d)) == 0) {
        result = UndefinedResult;
      } else {
        result.Value = Tangent(d);
      }
      return;
    }
    case FunctionId::Pig:
      result.Value = std::atan(v);
      return;
    case FunctionId::Dog:
      // This form has no jump at 0 and runs from pi down to 0: for v = -1 it gives pi/2 + pi/4 =
      // 3pi/4.
      result.Value = kHalfPi - std::atan(v);
      return;
    case FunctionId::Boy:
      result = ArcSineOrCosine(v, false);
      return;
    case FunctionId::Cat:
      result = ArcSineOrCosine(v, true);
      return;
    case FunctionId::Sh:
      result.Value = HyperbolicSine(RoundToDouble(v));
      return;
    case FunctionId::Ch:
      result.Value = HyperbolicCosine(RoundToDouble(v));
      return;
    case FunctionId::Th: {
      const double d = RoundToDouble(v);
      if (HyperbolicCosine(d) == 0) {
        result = UndefinedResult;
      } else {
        result.Value = HyperbolicTangent(d);
      }
      return;
    }
    case FunctionId::Root:
      result = RootOf(function.root, v);
      return;
    case FunctionId::Abs:
      result.Value = std::fabs(v);
      return;
    case FunctionId::None:
      return;
  }
}

void ApplyFunction(std::string_view name, EvalResult& result) {
  ApplyFunction(LookUpFunction(name), result);
}

}  // namespace sections
