#pragma once

// The named elementary functions of expressions. Angles are in radians. Names are
// case-sensitive and compared as whole texts, except the root family: any name whose first
// character is 'r'. The arc functions also answer to their usual names (arctg, arcctg, arcsin,
// arccos besides pig, dog, boy, cat), with the same entries.

#include <span>
#include <string_view>

#include "common/extended.h"
#include "expr/eval_types.h"

namespace sections {

// The extended values nearest to pi/2 and pi (pi is exactly twice the other).
inline constexpr Extended kHalfPi = 0xc.90fdaa22168c235p-3L;
inline constexpr Extended kPi = 0xc.90fdaa22168c235p-2L;

// ln 10 computed in extended at run time from the constant 10 (the divisor of "lg").
Extended LnTen();

// Each takes a Double, computes in extended and rounds the result to Double (throws Overflow
// beyond Double's range, also for an intermediate e^|v| beyond the extended range).
double Tangent(double v);            // sin v / cos v
double HyperbolicSine(double v);     // (e^v - e^-v) / 2
double HyperbolicCosine(double v);   // (e^v + e^-v) / 2
double HyperbolicTangent(double v);  // HyperbolicSine(v) / HyperbolicCosine(v), both Doubles

// The index n of a root name: the decimal digits at the start of the text after the 'r'
// (so "r2" and "r2x" are square roots, "r10" a tenth root). No digits at all ("r", "rad") is
// n = 0. Any length of digits is read.
struct RootIndex {
  bool zero = true;         // n = 0: a root of a positive value is a division by zero
  bool odd = false;         // n is odd: the root of a negative value is defined
  double reciprocal = 0.0;  // 1/n computed in extended and rounded to Double (0 when n = 0)
};
RootIndex ParseRootIndex(std::string_view digits_after_r);

// The entries of the table, in the order in which names are tried.
enum class FunctionId {
  Exp,
  Ln,
  Lg,
  Sin,
  Cos,
  Tg,
  Pig,
  Dog,
  Boy,
  Cat,
  Sh,
  Ch,
  Th,
  Root,
  Abs,
  None
};

// A name compared as a whole text, with its entry.
struct FixedFunctionName {
  std::string_view name;
  FunctionId id;
};

// Every fixed name, in the order in which the table tries them (the root family, which is
// recognised by its first character alone, is not among them).
std::span<const FixedFunctionName> FixedFunctionNames();

struct NamedFunction {
  FunctionId id = FunctionId::None;
  RootIndex root;  // for FunctionId::Root only
};

// Whether the function is the square root (the root with n = 2), which the compiled paths take
// by its own rules rather than as a power.
inline bool IsSquareRoot(const NamedFunction& function) {
  return function.id == FunctionId::Root && !function.root.zero && !function.root.odd &&
         function.root.reciprocal == 0.5;
}

// The entry for a name; FunctionId::None for a name the table does not hold (then the call's
// value is its argument's: "foo(x)", "Sin(x)" and "2(x)" are x). Never throws.
NamedFunction LookUpFunction(std::string_view name);

// Applies the function to a defined result in place: replaces Value, or copies UndefinedResult
// on a domain error. An undefined result and FunctionId::None leave the record unchanged.
// Domain errors: ln, lg of v <= 0; tg where cos v is 0; boy, cat of |v| > 1; th where
// HyperbolicCosine(v) is 0; a root of v < 0 with an even n (0 is even).
// exp, ln, lg, sin, cos, pig, dog, boy, cat, abs stay in extended; tg, sh, ch, th and roots
// first round v to Double (which throws Overflow beyond Double's range) and give a Double.
// Faults: Overflow (exp beyond extended; sh, ch, th of |v| > about 710.5; boy, cat where v*v
// leaves the extended range), DivisionByZero (the root with n = 0 of a positive value).
void ApplyFunction(const NamedFunction& function, EvalResult& result);

// The name of the table's entry ("r" for the root family), "" for FunctionId::None.
std::string_view FunctionName(FunctionId id);

// ApplyFunction(LookUpFunction(name), result).
void ApplyFunction(std::string_view name, EvalResult& result);

}  // namespace sections
