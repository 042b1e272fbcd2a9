/*
 * Tests the named functions of expressions, from name lookup and numeric routines up to whole
 * texts. Most tables go through Applied, which runs ApplyFunction on one argument, and compare the
 * result with a fixed value, a definition evaluated in the test, or the kind of ArithmeticError
 * thrown. An outcome is thus one of three: a value, undefined, or a fault. The last test runs the
 * text evaluator and the compiled form side by side to show that the usual arc names and the table
 * names agree.
 */
#include "expr/functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "expr/compiled.h"
#include "expr/evaluator.h"
#include "expr/power.h"
#include "test_support.h"

namespace sections {
namespace {

using testing::Defined;
using testing::Evaluate;
using testing::Opaque;
using testing::UlpsBetween;

constexpr EvalResult kUndefined = UndefinedResult;

// ApplyFunction works in place: the result goes in holding the argument and comes out holding the
// function's value. An unknown name leaves it as it was, so Applied("Sin", 0.5) gives 0.5. Faults
// pass through to the caller as ArithmeticError.
EvalResult Applied(std::string_view name, Extended argument) {
  EvalResult result{argument, false};
  ApplyFunction(name, result);
  return result;
}

// --- ApplyFunction: the table's cases, exact unless a row allows ulps ---

struct FunctionRow {
  const char* name;
  const char* function;
  Extended argument;
  EvalResult expected;
  int ulps = 0;  // allowed distance from expected, in extended units in the last place
};

// The cast to double is for display and may drop digits; the test itself uses the extended
// argument.
void PrintTo(const FunctionRow& row, std::ostream* out) {
  *out << row.function << "(" << static_cast<double>(row.argument) << ")";
}

class ApplyFunctionTable : public ::testing::TestWithParam<FunctionRow> {};

TEST_P(ApplyFunctionTable, Applies) {
  const FunctionRow& row = GetParam();
  const EvalResult result = Applied(row.function, row.argument);
  // An undefined result has no distance to measure, so such a row is compared directly whatever
  // its ulps.
  if (row.ulps == 0 || row.expected.Undefined) {
    EXPECT_EQ(result, row.expected);
  } else {
    // Stops the test here, so that no distance is taken from an undefined result.
    ASSERT_FALSE(result.Undefined);
    EXPECT_LE(UlpsBetween(result.Value, row.expected.Value), row.ulps)
        << result << " against " << row.expected;
  }
}

// Roots of a negative argument depend on the index: odd ones are defined (r3 of -8 is -2), even
// ones and index 0 are undefined. Index 0 gives 0 for the argument 0 and a fault for 2, which the
// fault table covers. The arguments 1 and -1 of boy and cat need their own rows because the
// quotient in ArcSine would divide by zero there.
INSTANTIATE_TEST_SUITE_P(
    Rows, ApplyFunctionTable,
    ::testing::Values(FunctionRow{"ExpOfZero", "exp", 0, Defined(1)},
                      FunctionRow{"LnOfOne", "ln", 1, Defined(0)},
                      FunctionRow{"LnOfZero", "ln", 0, kUndefined},
                      FunctionRow{"LnOfNegative", "ln", -1, kUndefined},
                      FunctionRow{"LgOfZero", "lg", 0, kUndefined},
                      FunctionRow{"LgOfHundred", "lg", 100, Defined(2), 1},
                      FunctionRow{"TgOfZero", "tg", 0, Defined(0)},
                      FunctionRow{"PigOfOne", "pig", 1, Defined(kPi / 4), 1},
                      FunctionRow{"DogOfZero", "dog", 0, Defined(kHalfPi)},
                      FunctionRow{"BoyOfOne", "boy", 1, Defined(kHalfPi)},
                      FunctionRow{"BoyOfMinusOne", "boy", -1, Defined(-kHalfPi)},
                      FunctionRow{"BoyOfHalf", "boy", 0.5, Defined(kPi / 6), 1},
                      FunctionRow{"BoyBeyondOne", "boy", 1.5, kUndefined},
                      FunctionRow{"CatOfOne", "cat", 1, Defined(0)},
                      FunctionRow{"CatOfMinusOne", "cat", -1, Defined(kPi)},
                      FunctionRow{"CatOfZero", "cat", 0, Defined(kHalfPi)},
                      FunctionRow{"CatBeyondOne", "cat", 2, kUndefined},
                      FunctionRow{"ShOfZero", "sh", 0, Defined(0)},
                      FunctionRow{"ChOfZero", "ch", 0, Defined(1)},
                      FunctionRow{"ThOfZero", "th", 0, Defined(0)},
                      FunctionRow{"SquareRoot", "r2", 4, Defined(2)},
                      FunctionRow{"SquareRootOfZero", "r2", 0, Defined(0)},
                      FunctionRow{"SquareRootOfNegativeZero", "r2", -0.0L, Defined(0)},
                      FunctionRow{"SquareRootOfNegative", "r2", -4, kUndefined},
                      FunctionRow{"CubeRootOfNegative", "r3", -8, Defined(-2)},
                      FunctionRow{"FirstRootOfNegative", "r1", -5, Defined(-5)},
                      FunctionRow{"RootIndexZeroOfNegative", "r0", -5, kUndefined},
                      FunctionRow{"RootIndexZeroOfZero", "r", 0, Defined(0)},
                      FunctionRow{"AbsOfNegative", "abs", -3, Defined(3)},
                      FunctionRow{"CapitalisedNameUnknown", "Sin", 0.5, Defined(0.5)},
                      FunctionRow{"LongerNameUnknown", "sinus", 0.5, Defined(0.5)},
                      FunctionRow{"DigitNameUnknown", "2", 0.5, Defined(0.5)},
                      FunctionRow{"EmptyNameUnknown", "", 0.5, Defined(0.5)}),
    testing::RowName());

// Undefined has to survive an outer function: the inner ln(0) is undefined, and so is 1/0, which
// is no fault here. The direct call shows that ApplyFunction itself leaves an undefined result
// undefined.
TEST(ApplyFunction, NeverAppliedToAnUndefinedArgument) {
  EXPECT_EQ(Evaluate("ln(ln(0))"), kUndefined);
  EXPECT_EQ(Evaluate("abs(1/0)"), kUndefined);
  EvalResult result = UndefinedResult;
  ApplyFunction("exp", result);
  EXPECT_EQ(result, kUndefined);
}

// Through the evaluator, too, an unknown name passes its argument on: Sin(x) at 0.25 is 0.25.
TEST(ApplyFunction, CalledByTheEvaluator) {
  EXPECT_EQ(Evaluate("abs(x)", -3), Defined(3));
  EXPECT_EQ(Evaluate("r3(x)", -8), Defined(-2));
  EXPECT_EQ(Evaluate("Sin(x)", 0.25), Defined(0.25));
  EXPECT_EQ(Evaluate("sinus(x)", 0.25), Defined(0.25));
}

// --- The precision of each entry: the exact bits of its definition, computed at run time ---

struct PrecisionRow {
  const char* name;
  const char* function;
  // Gives the expected value from the extended argument, or NaN where the function is undefined.
  std::function<Extended(Extended)> definition;
};

void PrintTo(const PrecisionRow& row, std::ostream* out) {
  *out << row.function;
}

// Rounds to Double. Where a definition applies it, the rounding is part of the expected result, so
// moving or dropping a call changes the bits.
double D(Extended v) {
  return static_cast<double>(v);
}
// Arc sine by way of the arc tangent. It needs |v| < 1: at 1 the root is 0 and the quotient
// divides by zero, and beyond 1 the root is of a negative number. The callers check this first.
Extended ArcSine(Extended v) {
  return std::atan(v / std::sqrt(1 - v * v));
}

class FunctionPrecisionTable : public ::testing::TestWithParam<PrecisionRow> {};

TEST_P(FunctionPrecisionTable, MatchesDefinitionBitForBit) {
  // Arguments that are not Doubles, so that an entry computed in Double shows.
  for (const Extended argument : {Opaque(1) / 3, -Opaque(2) / 7, Opaque(5) / 3}) {
    SCOPED_TRACE(static_cast<double>(argument));
    const EvalResult result = Applied(GetParam().function, argument);
    const Extended expected = GetParam().definition(Opaque(argument));
    // NaN equals nothing, itself included, so it serves as a mark here and is never compared as a
    // value.
    if (std::isnan(expected)) {
      EXPECT_EQ(result, kUndefined);
    } else {
      EXPECT_EQ(result, Defined(expected));
    }
  }
}

// The entries fall into two groups. exp, ln, lg, sin, cos, pig, dog, boy, cat and abs stay in
// extended throughout, while tg, sh, ch, th and r3 round the argument to Double first and give a
// Double.
INSTANTIATE_TEST_SUITE_P(
    Rows, FunctionPrecisionTable,
    ::testing::Values(
        PrecisionRow{"Exp", "exp", [](Extended v) { return std::exp(v); }},
        PrecisionRow{"Ln", "ln", [](Extended v) { return v > 0 ? std::log(v) : NAN; }},
        PrecisionRow{"Lg", "lg",
                     [](Extended v) { return v > 0 ? std::log(v) / std::log(Opaque(10)) : NAN; }},
        PrecisionRow{"Sin", "sin", [](Extended v) { return std::sin(v); }},
        PrecisionRow{"Cos", "cos", [](Extended v) { return std::cos(v); }},
        PrecisionRow{"Tg", "tg",
                     [](Extended v) {
                       // Rounded to Double, then held as Extended so that the extended overloads
                       // of sin and cos are chosen.
                       const Extended d = D(v);
                       // Sine, cosine and quotient are extended; just the final quotient is
                       // rounded.
                       return static_cast<Extended>(D(std::sin(d) / std::cos(d)));
                     }},
        PrecisionRow{"Pig", "pig", [](Extended v) { return std::atan(v); }},
        PrecisionRow{"Dog", "dog", [](Extended v) { return kHalfPi - std::atan(v); }},
        PrecisionRow{"Boy", "boy", [](Extended v) { return std::fabs(v) < 1 ? ArcSine(v) : NAN; }},
        PrecisionRow{"Cat", "cat",
                     [](Extended v) { return std::fabs(v) < 1 ? kHalfPi - ArcSine(v) : NAN; }},
        PrecisionRow{"Sh", "sh",
                     [](Extended v) {
                       const Extended d = D(v);
                       return static_cast<Extended>(D((std::exp(d) - std::exp(-d)) / 2));
                     }},
        PrecisionRow{"Ch", "ch",
                     [](Extended v) {
                       const Extended d = D(v);
                       return static_cast<Extended>(D((std::exp(d) + std::exp(-d)) / 2));
                     }},
        PrecisionRow{"Th", "th",
                     [](Extended v) {
                       const Extended d = D(v);
                       // Both halves are rounded to Double before the division, so the quotient
                       // may differ in its last bits from one formed in extended.
                       const Extended s = D((std::exp(d) - std::exp(-d)) / 2);
                       const Extended c = D((std::exp(d) + std::exp(-d)) / 2);
                       return static_cast<Extended>(D(s / c));
                     }},
        PrecisionRow{"CubeRoot", "r3",
                     [](Extended v) {
                       const double d = D(v);
                       // The power is taken of the magnitude and the sign put back afterwards,
                       // since an odd root of a negative number is defined. The exponent 1/3 is
                       // itself rounded to Double.
                       const double magnitude = PowerPositive(std::fabs(d), D(1 / Opaque(3)));
                       return static_cast<Extended>(d < 0 ? -magnitude : magnitude);
                     }},
        PrecisionRow{"Abs", "abs", [](Extended v) { return std::fabs(v); }}),
    testing::RowName());

// --- Faults of the functions: unguarded overflow and the root index 0 ---

struct FunctionFaultRow {
  const char* name;
  const char* function;
  Extended argument;
  ArithmeticError::Kind kind;
};

void PrintTo(const FunctionFaultRow& row, std::ostream* out) {
  *out << row.function << "(" << static_cast<double>(row.argument) << ")";
}

class FunctionFaultTable : public ::testing::TestWithParam<FunctionFaultRow> {};

TEST_P(FunctionFaultTable, Throws) {
  const FunctionFaultRow& row = GetParam();
  // Returning normally is the failure here, whatever the value, and the message shows what came
  // back.
  try {
    const EvalResult result = Applied(row.function, row.argument);
    ADD_FAILURE() << "gave " << result << " instead of a fault";
  } catch (const ArithmeticError& error) {
    EXPECT_EQ(error.kind(), row.kind);
  }
}

constexpr auto kOverflow = ArithmeticError::Kind::Overflow;
// Fits in extended but is far above the largest Double, about 1.8e308, so it tells entries that
// round their argument from those that do not.
const Extended kBeyondDouble = 1e400L;

// The limit depends on where an entry rounds. exp stays in extended and faults only near e^11356,
// so 12000 is needed. sh(1000) is about 1e434, which extended holds but Double does not. For boy
// the square matters: 1e3000 squared is 1e6000, beyond extended.
INSTANTIATE_TEST_SUITE_P(
    Rows, FunctionFaultTable,
    ::testing::Values(
        FunctionFaultRow{"ExpBeyondExtended", "exp", 12000, kOverflow},
        FunctionFaultRow{"ShBeyondDouble", "sh", 1000, kOverflow},
        FunctionFaultRow{"ChBeyondDouble", "ch", -1000, kOverflow},
        // Its two halves are Doubles, so th overflows with them.
        FunctionFaultRow{"ThOfLargeArgument", "th", 800, kOverflow},
        FunctionFaultRow{"TgArgumentRounded", "tg", kBeyondDouble, kOverflow},
        FunctionFaultRow{"ShArgumentRounded", "sh", kBeyondDouble, kOverflow},
        FunctionFaultRow{"RootArgumentRounded", "r2", kBeyondDouble, kOverflow},
        FunctionFaultRow{"BoySquareBeyondExtended", "boy", 1e3000L, kOverflow},
        FunctionFaultRow{"RootIndexZero", "r0", 2, ArithmeticError::Kind::DivisionByZero},
        FunctionFaultRow{"RootWithoutIndex", "r", 2, ArithmeticError::Kind::DivisionByZero}),
    testing::RowName());

// The counterparts just inside the limits. exp(1000) is defined although sh(1000) faults, and
// th(700) works because e^700 / 2, about 5e303, is still a Double. boy of 1e400 is undefined
// rather than a fault, as its square 1e800 fits in extended.
TEST(FunctionLimits, LargeDefinedValues) {
  EXPECT_EQ(Applied("exp", 1000), Defined(std::exp(Opaque(1000))));
  EXPECT_EQ(Applied("th", 700), Defined(1));
  EXPECT_EQ(Applied("ln", kBeyondDouble), Defined(std::log(Opaque(kBeyondDouble))));
  EXPECT_EQ(Applied("boy", kBeyondDouble), kUndefined);
  EXPECT_EQ(Applied("r2", 1e-400L), Defined(0));  // rounds to Double 0 first
}

// --- The numeric routines ---

TEST(NumericRoutines, RoundTheirResultToDouble) {
  const double v = 0.3;
  // Widened so that the expected values are formed in extended and rounded once, in D.
  const Extended e = Opaque(v);
  EXPECT_EQ(Tangent(v), D(std::sin(e) / std::cos(e)));
  EXPECT_EQ(HyperbolicSine(v), D((std::exp(e) - std::exp(-e)) / 2));
  EXPECT_EQ(HyperbolicCosine(v), D((std::exp(e) + std::exp(-e)) / 2));
  // The quotient is built from the two rounded results, not from the extended sine and cosine.
  EXPECT_EQ(HyperbolicTangent(v), D(static_cast<Extended>(HyperbolicSine(v)) /
                                    static_cast<Extended>(HyperbolicCosine(v))));
  // Swapping the two exponentials only changes the sign of their difference, so the equality is
  // exact.
  EXPECT_EQ(HyperbolicSine(-v), -HyperbolicSine(v));
}

// --- Constants ---

TEST(Constants, AreTheNearestExtendedValues) {
  EXPECT_EQ(kPi, 3.14159265358979323846264338327950288L);
  EXPECT_EQ(kHalfPi, 1.57079632679489661923132169163975144L);
  // Doubling changes just the exponent of a binary number, so this holds without a tolerance.
  EXPECT_EQ(kPi, 2 * kHalfPi);
  EXPECT_EQ(LnTen(), std::log(Opaque(10)));
  // A computed logarithm may miss the nearest value by its last bit, hence the tolerance against
  // the literal.
  EXPECT_LE(UlpsBetween(LnTen(), 2.30258509299404568401799145468436421L), 1);
}

// --- Names and root indices ---

struct NameRow {
  const char* name;
  std::string function;
  FunctionId id;
  // Compared for roots only; the other rows leave it empty.
  RootIndex root;
};

void PrintTo(const NameRow& row, std::ostream* out) {
  *out << '"' << row.function << '"';
}

class LookUpFunctionTable : public ::testing::TestWithParam<NameRow> {};

TEST_P(LookUpFunctionTable, FindsEntry) {
  const NamedFunction found = LookUpFunction(GetParam().function);
  EXPECT_EQ(found.id, GetParam().id);
  // The root data is checked just for Root entries, so nothing is demanded of it for other
  // functions.
  if (found.id == FunctionId::Root) {
    EXPECT_EQ(found.root.zero, GetParam().root.zero);
    EXPECT_EQ(found.root.odd, GetParam().root.odd);
    EXPECT_EQ(found.root.reciprocal, GetParam().root.reciprocal);
  }
}

// The reciprocal of the index is formed in extended and then rounded to Double, the same order as
// for the index 1e30 below.
const double kThird = static_cast<double>(1 / Opaque(3));

// Ordinary names must match whole and in lower case, so "si" and "arc" find nothing. A leading r
// is enough for a root: digits are read up to the first other character, so "r2x" is r2 and "rad"
// has index 0. With 5000 nines the reciprocal rounds to 0, yet the index is not zero and its last
// digit makes it odd, so the flags cannot be derived from the reciprocal.
INSTANTIATE_TEST_SUITE_P(
    Rows, LookUpFunctionTable,
    ::testing::Values(
        NameRow{"Exp", "exp", FunctionId::Exp, {}}, NameRow{"Ln", "ln", FunctionId::Ln, {}},
        NameRow{"Lg", "lg", FunctionId::Lg, {}}, NameRow{"Sin", "sin", FunctionId::Sin, {}},
        NameRow{"Cos", "cos", FunctionId::Cos, {}}, NameRow{"Tg", "tg", FunctionId::Tg, {}},
        NameRow{"Pig", "pig", FunctionId::Pig, {}}, NameRow{"Dog", "dog", FunctionId::Dog, {}},
        NameRow{"Boy", "boy", FunctionId::Boy, {}}, NameRow{"Cat", "cat", FunctionId::Cat, {}},
        NameRow{"Sh", "sh", FunctionId::Sh, {}}, NameRow{"Ch", "ch", FunctionId::Ch, {}},
        NameRow{"Th", "th", FunctionId::Th, {}}, NameRow{"Abs", "abs", FunctionId::Abs, {}},
        NameRow{"Arctg", "arctg", FunctionId::Pig, {}},
        NameRow{"Arcctg", "arcctg", FunctionId::Dog, {}},
        NameRow{"Arcsin", "arcsin", FunctionId::Boy, {}},
        NameRow{"Arccos", "arccos", FunctionId::Cat, {}},
        NameRow{"ArcPrefix", "arc", FunctionId::None, {}},
        NameRow{"UpperCase", "SIN", FunctionId::None, {}},
        NameRow{"Prefix", "si", FunctionId::None, {}}, NameRow{"Empty", "", FunctionId::None, {}},
        NameRow{"RootAlone", "r", FunctionId::Root, {true, false, 0}},
        NameRow{"RootZero", "r0", FunctionId::Root, {true, false, 0}},
        NameRow{"SquareRoot", "r2", FunctionId::Root, {false, false, 0.5}},
        NameRow{"CubeRoot", "r3", FunctionId::Root, {false, true, kThird}},
        NameRow{"LeadingZeros", "r003", FunctionId::Root, {false, true, kThird}},
        NameRow{"TrailingLetter", "r2x", FunctionId::Root, {false, false, 0.5}},
        NameRow{"NoDigits", "rad", FunctionId::Root, {true, false, 0}},
        NameRow{"HugeOddIndex", "r" + std::string(5000, '9'), FunctionId::Root, {false, true, 0}},
        NameRow{"HugeEvenIndex",
                "r1" + std::string(30, '0'),
                FunctionId::Root,
                {false, false, static_cast<double>(1 / Opaque(1e30L))}}),
    testing::RowName());

// The usual arc names give the table names' results bit for bit, undefined points and faults
// included, through the text evaluator and the compiled form alike.
TEST(ArcNames, GiveTheTableNamesResultsBitForBit) {
  const std::pair<const char*, const char*> kNames[] = {
      {"arctg", "pig"}, {"arcctg", "dog"}, {"arcsin", "boy"}, {"arccos", "cat"}};
  // Includes both zeros, the ends of the domain and the largest Double below 1 (1 - 2^-53), the
  // smallest subnormal (2^-1074), and points outside the domain of arcsin and arccos.
  const double kArguments[] = {
      0, -0.0, 1, -1, 0.5, -0.5, 1 - 0x1p-53, 0x1p-1074, 1.5, -2, 1e300, 1e-5, 0.70710678118654752};
  // Turns a value, an undefined result or a fault into text, so that one comparison covers all
  // three. Each call starts from a fresh result.
  const auto outcome = [](const std::function<void(EvalResult&)>& evaluate) {
    EvalResult result;
    try {
      evaluate(result);
    } catch (const ArithmeticError& error) {
      return std::string("fault ") + error.what();
    }
    std::ostringstream text;
    text << result;
    return text.str();
  };
  for (const auto& [usual, table] : kNames) {
    // N marks where the name goes. The second shape puts the function inside a product, a power
    // and a nested call.
    for (const std::string& shape : {std::string("N(x)"), std::string("2*N(x*y)^2-N(N(x))")}) {
      std::string withUsual = shape, withTable = shape;
      // Ends because none of the inserted names contains a capital N.
      for (std::size_t at; (at = withUsual.find('N')) != std::string::npos;)
        withUsual.replace(at, 1, usual);
      for (std::size_t at; (at = withTable.find('N')) != std::string::npos;)
        withTable.replace(at, 1, table);
      // Compiled once for each text and then evaluated at every argument, so repeated use of one
      // compiled form is tested as well.
      const CompiledExpr compiledUsual(withUsual), compiledTable(withTable);
      for (const double v : kArguments) {
        // The table name in the text evaluator is the reference for the other three combinations.
        const std::string expected =
            outcome([&](EvalResult& r) { EvaluateExpr(withTable, r, v, 1.25, 0); });
        EXPECT_EQ(outcome([&](EvalResult& r) { EvaluateExpr(withUsual, r, v, 1.25, 0); }), expected)
            << withUsual << " at " << v;
        EXPECT_EQ(outcome([&](EvalResult& r) { compiledUsual.Evaluate(r, v, 1.25, 0); }), expected)
            << withUsual << " compiled, at " << v;
        EXPECT_EQ(outcome([&](EvalResult& r) { compiledTable.Evaluate(r, v, 1.25, 0); }), expected)
            << withTable << " compiled, at " << v;
      }
    }
  }
}

}  // namespace
}  // namespace sections
