/*
 * Pins down what the text evaluator answers for a given text and x, y and z: a defined value, an
 * undefined result, or a thrown ArithmeticError of a certain kind. Tables of rows feed
 * parameterized tests. Whole texts go in as typed, while the four steps (sum, product, factor,
 * power) are called directly on texts whose operators are already replaced by marks. Separate
 * tests cover where values round from Extended to Double, which operand is evaluated first, long
 * and deeply nested texts, and random texts. The rows for whole texts, faults included, are also
 * handed to ExpectEveryPathAgrees, so a new row there binds the other evaluation paths too.
 */
#include "expr/evaluator.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "expr/functions.h"
#include "test_support.h"

namespace sections {
namespace {

using testing::Defined;
using testing::Evaluate;
using testing::Opaque;

// Undefined is an ordinary returned result, so it can stand as a row's expected value. A fault is
// thrown instead and needs the separate FaultRow.
constexpr EvalResult kUndefined = UndefinedResult;

// Shared by the table of accepted texts and the table of texts outside the syntax. Names must
// differ within one instantiation and use only letters, digits and underscores, as GoogleTest
// demands of parameter names.
struct EvalRow {
  const char* name;
  // A std::string and not a C string, because one row holds a NUL character in the middle of its
  // text.
  std::string text;
  double x, y, z;
  EvalResult expected;
};

// Shows the row's input in failure messages.
void PrintTo(const EvalRow& row, std::ostream* out) {
  *out << '"' << row.text << '"';
}

// --- EvaluateExpr: the evaluator's own cases ---

class EvaluateExprTable : public ::testing::TestWithParam<EvalRow> {};

// Each row also through every other evaluation path, which must agree with the text evaluator.
TEST_P(EvaluateExprTable, Evaluates) {
  const EvalRow& row = GetParam();
  // Evaluate lets an ArithmeticError through, so a row that faults fails here by the uncaught
  // exception; faulting texts belong in FaultTable.
  EXPECT_EQ(Evaluate(row.text, row.x, row.y, row.z), row.expected);
  testing::ExpectEveryPathAgrees(row.text, row.x, row.y, row.z);
}

// The rows fix binding and grouping by number: "-x^2" at 3 is -(3^2) = -9, "2^3^2" is 2^9 = 512,
// and "8/4/2" is (8/4)/2 = 1. Names are read loosely: "xy" is x alone, and "pi" without
// parentheses is 0. Only an upper case E starts an exponent, so "1E+2+x" at 1 is 101, while "1e+2"
// is 1 plus 2, or 3.
INSTANTIATE_TEST_SUITE_P(
    Rows, EvaluateExprTable,
    ::testing::Values(EvalRow{"SampleAt123", "2*z-x^2+y^2", 1, 2, 3, Defined(9)},
                      EvalRow{"SampleAtOrigin", "2*z-x^2+y^2", 0, 0, 0, Defined(0)},
                      EvalRow{"SampleNegative", "2*z-x^2+y^2", 3, 0, 2.25, Defined(-4.5)},
                      EvalRow{"DivideByZeroFactor", "x/y", 1, 0, 0, kUndefined},
                      EvalRow{"ZeroOverZero", "0/x", 0, 0, 0, kUndefined},
                      EvalRow{"ZeroOverTwo", "x/y", 0, 2, 0, Defined(0)},
                      EvalRow{"ZeroToZero", "x^y", 0, 0, 0, kUndefined},
                      EvalRow{"ZeroToMinusOne", "x^y", 0, -1, 0, kUndefined},
                      EvalRow{"NegativeToHalf", "x^y", -4, 0.5, 0, kUndefined},
                      EvalRow{"NegativeToOdd", "x^y", -2, 3, 0, Defined(-8)},
                      EvalRow{"NegativeToEven", "x^y", -3, 2, 0, Defined(9)},
                      EvalRow{"NegativeToZero", "x^y", -5, 0, 0, Defined(1)},
                      EvalRow{"SignBindsLooserThanPower", "-x^2", 3, 0, 0, Defined(-9)},
                      EvalRow{"GroupedNegativeSquared", "(-x)^2", 3, 0, 0, Defined(9)},
                      EvalRow{"NegativeExponentInGroup", "x^(-2)", 2, 0, 0, Defined(0.25)},
                      EvalRow{"PowerGroupsFromRight", "2^3^2", 0, 0, 0, Defined(512)},
                      EvalRow{"DivisionFromLeft", "8/4/2", 0, 0, 0, Defined(1)},
                      EvalRow{"SubtractionFromLeft", "2-3-4", 0, 0, 0, Defined(-5)},
                      EvalRow{"LeadingSignOnFirstTerm", "-x+y", 1, 5, 0, Defined(4)},
                      EvalRow{"LeadingSignOnProduct", "-x*y", 2, 3, 0, Defined(-6)},
                      EvalRow{"VariableOnlyFirstLetter", "xy", 7, 5, 0, Defined(7)},
                      EvalRow{"UnknownNameIsZero", "t", 7, 5, 0, Defined(0)},
                      EvalRow{"PiWithoutParenthesesIsZero", "pi", 7, 5, 0, Defined(0)},
                      EvalRow{"PlainGroup", "(x)", 7, 0, 0, Defined(7)},
                      EvalRow{"ExponentSignInNumber", "2.5E-1*x", 4, 0, 0, Defined(1)},
                      EvalRow{"UnknownFunctionPassesThrough", "foo(x+1)", 1, 0, 0, Defined(2)},
                      EvalRow{"UndefinedFactorEndsProduct", "ln(0)*x", 1, 0, 0, kUndefined},
                      EvalRow{"UndefinedFactorEndsProductAtZero", "ln(0)*x", 0, 0, 0, kUndefined},
                      EvalRow{"UndefinedFactorEndsProductNegative", "ln(0)*x", -3, 0, 0,
                              kUndefined},
                      EvalRow{"UndefinedTermEndsSum", "x+ln(0)", 1, 0, 0, kUndefined},
                      EvalRow{"UndefinedTermEndsSumNegative", "x+ln(0)", -2, 0, 0, kUndefined},
                      // More of the same rules:
                      EvalRow{"DivideThenMultiply", "8/4*2", 0, 0, 0, Defined(4)},
                      EvalRow{"ZeroToPositive", "x^y", 0, 3, 0, Defined(0)},
                      EvalRow{"NegativeZeroBaseToPositive", "x^y", -0.0, 3, 0, Defined(0)},
                      EvalRow{"NegativeToMinusOne", "x^(-1)", -2, 0, 0, Defined(-0.5)},
                      EvalRow{"FunctionOfSum", "abs(x-y)", 1, 5, 0, Defined(4)},
                      EvalRow{"SignInGroup", "x*(-y)", 2, 3, 0, Defined(-6)},
                      EvalRow{"SignInArgument", "abs(-x)", 2, 0, 0, Defined(2)},
                      EvalRow{"NumberWithLeadingPoint", ".5*x", 4, 0, 0, Defined(2)},
                      EvalRow{"UpperExponentPlus", "1E+2+x", 1, 0, 0, Defined(101)},
                      EvalRow{"LowerExponentPlusIsOperator", "1e+2", 0, 0, 0, Defined(3)},
                      EvalRow{"NegativeZeroSingleFactor", "-x", 0, 0, 0, Defined(-0.0)},
                      EvalRow{"NegativeZeroProduct", "-x*1", 0, 0, 0, Defined(-0.0)},
                      EvalRow{"SumOfZeroesIsPositive", "-x+0", 0, 0, 0, Defined(0.0)},
                      EvalRow{"NestedGroups", "((x+1)*(y-1))^2", 1, 3, 0, Defined(16)},
                      EvalRow{"FunctionOfPower", "r2(x^2+y^2)", 3, 4, 0, Defined(5)},
                      EvalRow{"PowerOfFunction", "abs(x)^2", -3, 0, 0, Defined(9)}),
    testing::RowName());

// --- The steps on their own ---

using Step = void (*)(std::string, EvalResult&, double, double, double);

// Holds the function under test beside its input, so that one test body serves all four steps. The
// texts use marks for operators between operands: ! times, : divided by, ? power, % plus and =
// minus. A leading sign may stay a plain + or -.
struct StepRow {
  Step step;
  const char* name;
  std::string text;
  double x, y, z;
  EvalResult expected;
};

// Shows the row's input in failure messages.
void PrintTo(const StepRow& row, std::ostream* out) {
  *out << '"' << row.text << '"';
}

class StepTable : public ::testing::TestWithParam<StepRow> {};

TEST_P(StepTable, Evaluates) {
  const StepRow& row = GetParam();
  EvalResult result;
  // The step takes its text by value and reports through the reference, so the outcome is read
  // from result and not from a return value.
  row.step(row.text, result, row.x, row.y, row.z);
  EXPECT_EQ(result, row.expected);
}

// "+2!z=x?2%y?2" at (1, 2, 3) is the marked form of 2*z-x^2+y^2 and runs 6, then 6 - 1 = 5, then 5
// + 4 = 9. The first term may carry a plain sign, a mark or no sign, which counts as plus. An
// empty text is undefined, not 0.
INSTANTIATE_TEST_SUITE_P(
    EvaluateSum, StepTable,
    ::testing::Values(StepRow{EvaluateSum, "MarkedSample", "+2!z=x?2%y?2", 1, 2, 3, Defined(9)},
                      StepRow{EvaluateSum, "LeadingMinus", "-x%y", 1, 5, 0, Defined(4)},
                      StepRow{EvaluateSum, "AlreadyMarked", "%x=y", 1, 5, 0, Defined(-4)},
                      StepRow{EvaluateSum, "UnsignedTextIsPositive", "x%y", 1, 5, 0, Defined(6)},
                      StepRow{EvaluateSum, "StopsAtUndefinedTerm", "+x!0=ln(0)", 1, 0, 0,
                              kUndefined},
                      StepRow{EvaluateSum, "Empty", "", 1, 0, 0, kUndefined}),
    testing::RowName());

// Factors are taken from the left: "x:y!z" at (1, 4, 2) is 1/4 times 2, or 0.5. The test for a
// zero divisor looks at the divisor after rounding to Double: exp(-800) is about 1e-347, not zero
// in Extended but below the least Double, so the quotient is undefined and does not fault. A sign
// with no factor after it is undefined as well.
INSTANTIATE_TEST_SUITE_P(
    EvaluateProduct, StepTable,
    ::testing::Values(StepRow{EvaluateProduct, "TwoFactors", "2!z", 0, 0, 3, Defined(6)},
                      StepRow{EvaluateProduct, "SignedSingleFactor", "-x", 4, 0, 0, Defined(-4)},
                      StepRow{EvaluateProduct, "SignedProduct", "-x!y", 4, 2, 0, Defined(-8)},
                      StepRow{EvaluateProduct, "LeftToRight", "x:y!z", 1, 4, 2, Defined(0.5)},
                      StepRow{EvaluateProduct, "DivisorZero", "x:y", 1, 0, 0, kUndefined},
                      StepRow{EvaluateProduct, "DivisorRoundsToZero", "x:exp(-800)", 1, 0, 0,
                              kUndefined},
                      StepRow{EvaluateProduct, "OnlySign", "-", 0, 0, 0, kUndefined}),
    testing::RowName());

// A factor is a variable by its first letter alone, so "yes" is y and "z9" is z. A name without
// parentheses that is neither variable nor number, such as "sin", gives 0, whereas an empty text
// is undefined.
INSTANTIATE_TEST_SUITE_P(
    EvaluateFactor, StepTable,
    ::testing::Values(StepRow{EvaluateFactor, "VariableX", "x", 1, 2, 3, Defined(1)},
                      StepRow{EvaluateFactor, "VariableY", "yes", 1, 2, 3, Defined(2)},
                      StepRow{EvaluateFactor, "VariableZ", "z9", 1, 2, 3, Defined(3)},
                      StepRow{EvaluateFactor, "Number", "2.5", 1, 2, 3, Defined(2.5)},
                      StepRow{EvaluateFactor, "NotANumber", "sin", 1, 2, 3, Defined(0)},
                      StepRow{EvaluateFactor, "Group", "(x+y)", 1, 2, 3, Defined(3)},
                      StepRow{EvaluateFactor, "Function", "abs(-z)", 1, 2, 3, Defined(3)},
                      StepRow{EvaluateFactor, "Power", "y?z", 1, 2, 3, Defined(8)},
                      StepRow{EvaluateFactor, "Empty", "", 1, 2, 3, kUndefined}),
    testing::RowName());

// The first ? splits base from the rest, so "2?3?2" is 2^(3^2) = 512 and not 8^2 = 64. An
// undefined base stays undefined even to the power 0, where a defined nonzero base would give 1. A
// text with no ? is evaluated as a plain factor.
INSTANTIATE_TEST_SUITE_P(
    EvaluatePower, StepTable,
    ::testing::Values(StepRow{EvaluatePower, "Square", "x?2", 3, 0, 0, Defined(9)},
                      StepRow{EvaluatePower, "ChainFromRight", "2?3?2", 0, 0, 0, Defined(512)},
                      StepRow{EvaluatePower, "GroupBase", "(x+1)?y", 1, 3, 0, Defined(8)},
                      StepRow{EvaluatePower, "OneToAnything", "x?y", 1, 12345.5, 0, Defined(1)},
                      StepRow{EvaluatePower, "UndefinedBase", "ln(0)?0", 0, 0, 0, kUndefined},
                      StepRow{EvaluatePower, "UndefinedExponent", "x?ln(0)", 2, 0, 0, kUndefined},
                      StepRow{EvaluatePower, "NoPowerIsFactor", "x", 2, 0, 0, Defined(2)}),
    testing::RowName());

// --- PowerPositive ---

struct PowerRow {
  const char* name;
  // There is no expected value, because the test computes it from the definition. Bases must be
  // above zero, since their logarithm is taken; those that fault are tested separately below.
  double base, exponent;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay in the same
// namespace as PowerRow.
void PrintTo(const PowerRow& row, std::ostream* out) {
  *out << row.base << " ^ " << row.exponent;
}

class PowerPositiveTable : public ::testing::TestWithParam<PowerRow> {};

// The definition, computed at run time: e^(exponent * ln base) in extended, rounded to Double.
TEST_P(PowerPositiveTable, IsExponentialOfLogarithmRoundedToDouble) {
  const Extended base = Opaque(GetParam().base);
  const Extended exponent = Opaque(GetParam().exponent);
  // Logarithm, product and exponential all run in Extended, and the cast is the single rounding to
  // Double. Rounding any earlier could change the last bit and break the exact comparison below.
  const double expected = static_cast<double>(std::exp(exponent * std::log(base)));
  EXPECT_EQ(PowerPositive(GetParam().base, GetParam().exponent), expected);
}

// The Tiny row gives about 1e-303, very small but still within the normal range of Double, so no
// underflow blurs the comparison.
INSTANTIATE_TEST_SUITE_P(Rows, PowerPositiveTable,
                         ::testing::Values(PowerRow{"Square", 2, 2}, PowerRow{"Cube", 3, 3},
                                           PowerRow{"SquareRoot", 2, 0.5},
                                           PowerRow{"Reciprocal", 10, -1},
                                           PowerRow{"Tiny", 1e-300, 1.01},
                                           PowerRow{"Fractional", 7.25, -2.75}),
                         testing::RowName());

// ln 2 is not exact even in Extended, so e^(2 ln 2) may miss 4 slightly. The error is far smaller
// than the gap between Doubles near 4, and the final rounding brings back the whole number.
TEST(PowerPositive, ExactSmallPowers) {
  EXPECT_EQ(PowerPositive(2, 2), 4.0);
  EXPECT_EQ(PowerPositive(1, 2), 1.0);
  EXPECT_EQ(PowerPositive(2, 10), 1024.0);
}

// Zero and negative bases have no real logarithm. 10^400 fits in Extended but not in Double, so it
// is the rounding of the result that overflows. Only the exception type is checked here; the kinds
// are checked in FaultTable.
TEST(PowerPositive, FaultsOutsideItsDomain) {
  EXPECT_THROW(PowerPositive(0, 2), ArithmeticError);
  EXPECT_THROW(PowerPositive(-1, 2), ArithmeticError);
  EXPECT_THROW(PowerPositive(10, 400), ArithmeticError);
  EXPECT_EQ(PowerPositive(10, -400), 0.0);  // underflow is silent
}

// --- Precision rules ---

TEST(EvaluatorPrecision, SingleFactorKeepsExtendedValue) {
  // The reference value stays in Extended. A lone factor, with or without a sign or a group around
  // it, must match it to the last bit, as no operation has yet asked for a Double.
  const Extended e = std::exp(Opaque(1));
  EXPECT_EQ(Evaluate("exp(x)", 1), Defined(e));
  EXPECT_NE(static_cast<Extended>(static_cast<double>(e)), e);  // e is not a Double
  EXPECT_EQ(Evaluate("-exp(x)", 1), Defined(-e));
  EXPECT_EQ(Evaluate("(exp(x))", 1), Defined(e));
}

// Multiplying by 1 and adding 0 are exact, so the only rounding that can show is the one applied
// to the operand exp(x) itself.
TEST(EvaluatorPrecision, ProductAndSumRoundEachOperandToDouble) {
  const Extended e = std::exp(Opaque(1));
  const double rounded = static_cast<double>(e);
  EXPECT_EQ(Evaluate("exp(x)*1", 1), Defined(rounded));
  EXPECT_EQ(Evaluate("exp(x)+0", 1), Defined(rounded));
  EXPECT_EQ(Evaluate("0-exp(x)", 1), Defined(-rounded));
}

TEST(EvaluatorPrecision, AccumulatorsRoundTwiceThroughExtended) {
  // 1 + (2^-53 + 2^-70): the extended sum is the midpoint 1 + 2^-53, which ties to 1; one
  // Double addition would give 1 + 2^-52.
  const double small = 0x1p-53 + 0x1p-70;
  // Extended values near 1 lie 2^-63 apart, too coarse to keep the 2^-70, which is why the first
  // rounding falls exactly on the midpoint.
  EXPECT_EQ(Evaluate("x+y", 1, small), Defined(1.0));
  // The contrast case: volatile forces the addition to use a value read at run time, and its
  // single rounding goes up. Without this check the numbers might not tell the two ways of adding
  // apart.
  volatile double one = 1;
  EXPECT_NE(one + small, 1.0);
}

TEST(EvaluatorPrecision, NumberIsConvertedToExtendedThenRounded) {
  // Just above the midpoint between 1 and the next Double: extended conversion lands on the
  // midpoint, which ties to 1.
  EXPECT_EQ(Evaluate("1.000000000000000111022302462515654042363166809082031250001"), Defined(1.0));
  // For 0.1 the way through Extended and the direct conversion meet in the same Double, so a
  // number in the text equals a variable given the same literal.
  EXPECT_EQ(Evaluate("0.1"), Defined(0.1));
  EXPECT_EQ(Evaluate("x", 0.1), Defined(0.1));
}

// Unlike exp(x), a power is rounded to Double even when it stands alone, so the expected value is
// cast before the comparison.
TEST(EvaluatorPrecision, PowerIsDouble) {
  const double expected = static_cast<double>(std::exp(Opaque(0.5) * std::log(Opaque(2))));
  EXPECT_EQ(Evaluate("x^y", 2, 0.5), Defined(expected));
}

// The exact results 1 and 0 take no operand to Double, so an operand beyond Double's range does
// not overflow there, while the same operand in PowerPositive does.
TEST(EvaluatorPrecision, ExactPowersRoundNoOperand) {
  EXPECT_EQ(Evaluate("exp(1000)^0"), Defined(1));
  EXPECT_EQ(Evaluate("(-exp(1000))^0"), Defined(1));
  EXPECT_EQ(Evaluate("0^exp(1000)"), Defined(0));
  // An exponent of 1 is no shortcut: the base, about 1e434, is rounded to Double and overflows.
  EXPECT_THROW(Evaluate("exp(1000)^1"), ArithmeticError);
  // A base of 1 is no shortcut either, so the exponent is rounded and overflows although the
  // mathematical result is 1.
  EXPECT_THROW(Evaluate("1^exp(1000)"), ArithmeticError);
}

// e^1000 is about 1e434, beyond Double but well inside Extended, and stays defined through a sign
// and through abs. Results too small to represent become 0 without a fault.
TEST(EvaluatorPrecision, HugeExtendedAloneIsDefined) {
  const Extended big = std::exp(Opaque(1000));
  EXPECT_EQ(Evaluate("exp(1000)"), Defined(big));
  EXPECT_EQ(Evaluate("-exp(1000)"), Defined(-big));
  EXPECT_EQ(Evaluate("abs(-exp(1000))"), Defined(big));
  EXPECT_EQ(Evaluate("exp(-100000)"), Defined(0));
  // A number in the text is brought to Double even when it stands alone: 1E-400 would fit in
  // Extended, yet gives 0. Its counterpart 1E400 overflows and is a row of FaultTable.
  EXPECT_EQ(Evaluate("1E-400"), Defined(0));
}

// --- Faults: no rule guards them; each throws one kind ---

struct FaultRow {
  const char* name;
  std::string text;
  double x, y, z;
  // The kind takes the place of an expected result, since a faulting evaluation returns by
  // throwing.
  ArithmeticError::Kind kind;
};

// Shows the row's input in failure messages.
void PrintTo(const FaultRow& row, std::ostream* out) {
  *out << '"' << row.text << '"';
}

constexpr auto kOverflow = ArithmeticError::Kind::Overflow;
constexpr auto kDivisionByZero = ArithmeticError::Kind::DivisionByZero;
constexpr auto kInvalid = ArithmeticError::Kind::InvalidOperation;

class FaultTable : public ::testing::TestWithParam<FaultRow> {};

TEST_P(FaultTable, Throws) {
  const FaultRow& row = GetParam();
  EvalResult result;
  try {
    EvaluateExpr(row.text, result, row.x, row.y, row.z);
    // Reached only if nothing was thrown. An exception of another type passes the handler below
    // and fails the test as uncaught.
    ADD_FAILURE() << row.text << " gave " << result << " instead of a fault";
  } catch (const ArithmeticError& error) {
    EXPECT_EQ(error.kind(), row.kind);
    // The message must be the one that belongs to the kind, so the two cannot drift apart.
    EXPECT_STREQ(error.what(), ArithmeticError::MessageOf(row.kind));
  }
  // Runs after the handler, so the other paths are compared on the faulting text as well.
  testing::ExpectEveryPathAgrees(row.text, row.x, row.y, row.z);
}

// Several rows fix which fault comes first. With -2 to the 1e19 the size of the power overflows
// before anyone asks whether the exponent is odd. With -1 or -0.5 the size is 1 or 0, so the
// question is reached, and an exponent of 2^63 (about 9.22e18) or more is an invalid operation.
// "1E99999*0" overflows on reading the number, before the zero can matter. A root name without
// digits faults just as index 0 does.
INSTANTIATE_TEST_SUITE_P(
    Rows, FaultTable,
    ::testing::Values(
        FaultRow{"ProductRoundsHugeFactor", "2*exp(1000)", 0, 0, 0, kOverflow},
        FaultRow{"QuotientRoundsHugeFactor", "exp(1000)/2", 0, 0, 0, kOverflow},
        FaultRow{"SumRoundsHugeTerm", "exp(1000)+1", 0, 0, 0, kOverflow},
        FaultRow{"ExtendedExpOverflows", "exp(100000)", 0, 0, 0, kOverflow},
        FaultRow{"ExpOfHuge", "exp(exp(1000))", 0, 0, 0, kOverflow},
        FaultRow{"ProductAccumulator", "x*y", 1e308, 10, 0, kOverflow},
        FaultRow{"QuotientAccumulator", "x/y", 1e308, 1e-10, 0, kOverflow},
        FaultRow{"SumAccumulator", "x+y", 1.7e308, 1.7e308, 0, kOverflow},
        FaultRow{"DifferenceAccumulator", "x-y", 1.7e308, -1.7e308, 0, kOverflow},
        FaultRow{"NegatedSumAccumulator", "-x-y", 1.7e308, 1.7e308, 0, kOverflow},
        FaultRow{"NumberBeyondDouble", "1E400", 0, 0, 0, kOverflow},
        FaultRow{"NumberBeyondExtended", "1E99999*0", 0, 0, 0, kOverflow},
        FaultRow{"PowerBeyondDouble", "x^y", 10, 400, 0, kOverflow},
        FaultRow{"PowerBaseRounded", "exp(1000)^2", 0, 0, 0, kOverflow},
        FaultRow{"PowerExponentRounded", "2^exp(1000)", 0, 0, 0, kOverflow},
        FaultRow{"NegativeBasePowerBeforeParity", "x^y", -2, 1e19, 0, kOverflow},
        FaultRow{"ParityOutOfRange", "x^y", -1, 1e19, 0, kInvalid},
        FaultRow{"ParityAtTwoTo63", "x^y", -0.5, 0x1p63, 0, kInvalid},
        FaultRow{"ParityOfHugeNegativeExponent", "x^y", -1, -1e300, 0, kInvalid},
        // A positive base too small for Double rounds to 0, whose logarithm is a pole.
        FaultRow{"PositiveBaseRoundsToZero", "exp(-800)^2", 0, 0, 0, kDivisionByZero},
        FaultRow{"RootIndexZero", "r0(x)", 2, 0, 0, kDivisionByZero},
        FaultRow{"RootWithoutIndex", "r(x)", 2, 0, 0, kDivisionByZero},
        FaultRow{"RootNameWithoutDigits", "rad(x)", 2, 0, 0, kDivisionByZero},
        FaultRow{"FaultInLaterTermAfterDefined", "x+2*exp(1000)", 1, 0, 0, kOverflow},
        // The exponent is evaluated even when the base is undefined.
        FaultRow{"ExponentEvaluatedAfterUndefinedBase", "ln(0)^exp(100000)", 0, 0, 0, kOverflow},
        FaultRow{"FunctionFaultInsideGroup", "(sh(x))", 1000, 0, 0, kOverflow}),
    testing::RowName());

// The range for the odd or even test includes -2^63 but not +2^63. 0x1p63 - 1024 is the greatest
// Double below 2^63, as Doubles there lie 1024 apart. 9007199254740991 is 2^53 - 1, the greatest
// odd Double, and so the last exponent that can give -1.
TEST(Faults, EdgeOfParityRangeIsDefined) {
  EXPECT_EQ(Evaluate("x^y", -1, -0x1p63), Defined(1));
  EXPECT_EQ(Evaluate("x^y", -1, 0x1p63 - 1024), Defined(1));
  EXPECT_EQ(Evaluate("x^y", -1, 9007199254740991.0), Defined(-1));
}

// Sums and products stop at the first undefined operand, so the overflow to its right is never
// raised. A power differs: its exponent is evaluated even after an undefined base, as a row of
// FaultTable shows.
TEST(Faults, UndefinedPieceBeforeFaultStopsFirst) {
  EXPECT_EQ(Evaluate("ln(0)*exp(100000)"), kUndefined);
  EXPECT_EQ(Evaluate("ln(0)+2*exp(1000)"), kUndefined);
  EXPECT_EQ(Evaluate("x/0*exp(100000)", 1), kUndefined);
}

// --- Texts outside the accepted syntax: the documented choice, row by row ---

class OutsideSyntaxTable : public ::testing::TestWithParam<EvalRow> {};

TEST_P(OutsideSyntaxTable, IsDecided) {
  const EvalRow& row = GetParam();
  EXPECT_EQ(Evaluate(row.text, row.x, row.y, row.z), row.expected);
  testing::ExpectEveryPathAgrees(row.text, row.x, row.y, row.z);
}

// Malformed texts return undefined and do not throw. A sign straight after an operator counts as
// malformed, so "x*-y" is undefined while "x*(-y)" is accepted. "x)*(y" has as many closing as
// opening parentheses, but in the wrong order. In the decided rows a number ends at the first
// character that cannot belong to it ("2x" is 2), and a typed mark works like its operator ("x=y"
// at 2 and 3 is -1).
INSTANTIATE_TEST_SUITE_P(
    Rows, OutsideSyntaxTable,
    ::testing::Values(EvalRow{"EmptyText", "", 1, 2, 3, kUndefined},
                      EvalRow{"EmptyGroup", "()", 1, 2, 3, kUndefined},
                      EvalRow{"EmptyArgument", "sin()", 1, 2, 3, kUndefined},
                      EvalRow{"EmptyGroupInProduct", "x*()", 1, 2, 3, kUndefined},
                      EvalRow{"LoneSign", "-", 1, 2, 3, kUndefined},
                      EvalRow{"TrailingTimes", "x*", 1, 2, 3, kUndefined},
                      EvalRow{"TrailingPlus", "x+", 1, 2, 3, kUndefined},
                      EvalRow{"TrailingPower", "x^", 1, 2, 3, kUndefined},
                      EvalRow{"TimesMinus", "x*-y", 1, 2, 3, kUndefined},
                      EvalRow{"PlusMinus", "x+-y", 1, 2, 3, kUndefined},
                      EvalRow{"PowerMinus", "x^-2", 1, 2, 3, kUndefined},
                      EvalRow{"DoubleLeadingSign", "--x", 1, 2, 3, kUndefined},
                      EvalRow{"LeadingTimes", "*x", 1, 2, 3, kUndefined},
                      EvalRow{"LeadingPower", "^x", 1, 2, 3, kUndefined},
                      EvalRow{"OpenGroup", "(x", 1, 2, 3, kUndefined},
                      EvalRow{"SurplusClose", "x)", 1, 2, 3, kUndefined},
                      EvalRow{"OpenArgument", "sin(x", 1, 2, 3, kUndefined},
                      EvalRow{"ExtraClose", "(x))", 1, 2, 3, kUndefined},
                      EvalRow{"CloseBeforeOpen", "x)*(y", 1, 2, 3, kUndefined},
                      EvalRow{"Juxtaposed", "(x)(y)", 1, 2, 3, kUndefined},
                      EvalRow{"BlankBetween", "x + y", 1, 2, 3, kUndefined},
                      EvalRow{"LeadingBlank", " x", 1, 2, 3, kUndefined},
                      EvalRow{"TrailingBlank", "x ", 1, 2, 3, kUndefined},
                      EvalRow{"Tab", "x\t", 1, 2, 3, kUndefined},
                      EvalRow{"BlankInArgument", "sin( x)", 1, 2, 3, kUndefined},
                      // Left open by the rules, decided here:
                      EvalRow{"NumberThenLetter", "2x", 5, 0, 0, Defined(2)},
                      EvalRow{"NumberThenText", "3.5abc", 5, 0, 0, Defined(3.5)},
                      EvalRow{"RootNameWithTrailingLetter", "r2x(x)", 9, 0, 0, Defined(3)},
                      EvalRow{"TypedMarkActsAsOperator", "x!y", 2, 3, 0, Defined(6)},
                      EvalRow{"TypedMinusMark", "x=y", 2, 3, 0, Defined(-1)},
                      EvalRow{"NumberNameIsNoFunction", "2(x)", 5, 0, 0, Defined(5)},
                      EvalRow{"NulIsOrdinaryCharacter", std::string("x\0y", 3), 5, 0, 0,
                              Defined(5)}),
    testing::RowName());

// --- Long texts and deep nesting ---

std::string Nested(int depth, const std::string& core) {
  // The length is twice the depth plus that of the core: 127 levels around "x" make 255
  // characters.
  return std::string(static_cast<std::size_t>(depth), '(') + core +
         std::string(static_cast<std::size_t>(depth), ')');
}

// Gives 2 * operands - 1 characters, so 128 operands make 255. With operands below 1 the text is
// still "x".
std::string PowerChain(int operands) {
  std::string text = "x";
  for (int i = 1; i < operands; ++i) text += "^x";
  return text;
}

TEST(LongTexts, LongerThan255CharactersEvaluates) {
  std::string text = "x";
  for (int i = 0; i < 200; ++i) text += "+x";  // 401 characters
  ASSERT_GT(text.size(), 255u);
  EXPECT_EQ(Evaluate(text, 1), Defined(201));
  // The undefined term comes last, so this result shows that the far end of the long text is
  // really evaluated.
  EXPECT_EQ(Evaluate(text + "+ln(0)", 1), kUndefined);
}

TEST(LongTexts, Deepest255CharacterGroupEvaluates) {
  const std::string text = Nested(127, "x");
  ASSERT_EQ(text.size(), 255u);
  EXPECT_EQ(Evaluate(text, 4), Defined(4));
}

// With x at 1 each partial power is 1, so the chain tests depth without overflowing.
TEST(LongTexts, Longest255CharacterPowerChainEvaluates) {
  const std::string text = PowerChain(128);
  ASSERT_EQ(text.size(), 255u);
  EXPECT_EQ(Evaluate(text, 1), Defined(1));
}

// The limit is tested from both sides: kMaxNesting - 1 groups evaluate, and one more gives
// undefined. Far greater depths must also come back as undefined and not exhaust the stack. A
// chain of 5000 powers of 1 is undefined too, so powers grouped from the right are bounded as well
// as parentheses.
TEST(LongTexts, NestingBeyondTheLimitIsUndefined) {
  EXPECT_EQ(Evaluate(Nested(kMaxNesting - 1, "x"), 4), Defined(4));
  EXPECT_EQ(Evaluate(Nested(kMaxNesting, "x"), 4), kUndefined);
  EXPECT_EQ(Evaluate(Nested(100000, "x"), 4), kUndefined);
  EXPECT_EQ(Evaluate(PowerChain(5000), 1), kUndefined);
}

// Random texts of pieces that matter to the rewriting (most outside the syntax): no crash, no
// out-of-bounds read (run under the sanitizers), and every result either a fault or a finite
// value, with Value 0 whenever it is undefined.
TEST(RandomTexts, NeverCrashAndNeverYieldInfinityOrNan) {
  // The opening parenthesis and ^ are listed twice, which doubles their chance of being drawn. The
  // last pieces include the marks themselves, which a user could type too.
  static const char* const kPieces[] = {"x",  "y",    "z",   "2",   "0.5", ".5",   "1E+3", "1e",
                                        "7x", "exp(", "ln(", "r3(", "r(",  "boy(", "tg(",  "foo(",
                                        "(",  "(",    ")",   "+",   "-",   "*",    "/",    "^",
                                        "^",  "!",    "?",   "%",   ":",   "="};
  // A fixed seed gives the same engine output in each run, so a failure can be repeated with the
  // same standard library.
  std::mt19937 generator(20261222);
  // Both bounds of the distribution are inclusive, hence the - 1.
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
  // A length of 0 is allowed, so the empty text takes part as well.
  std::uniform_int_distribution<int> length(0, 16);
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    for (int n = length(generator); n > 0; --n) text += kPieces[pick(generator)];
    if (generator() % 4 != 0) {  // mostly close what is open, so that more texts get evaluated
      long long open = 0;
      // This is a net count: ")(" comes to 0 and gets nothing appended, so texts with misplaced
      // parentheses remain in the mix.
      for (const char c : text) open += c == '(' ? 1 : c == ')' ? -1 : 0;
      if (open > 0) text.append(static_cast<std::size_t>(open), ')');
    }
    EvalResult result;
    try {
      EvaluateExpr(text, result, 1.5, -2, 0.25);
    } catch (const ArithmeticError&) {
      // A fault is an accepted outcome and leaves no result worth checking.
      continue;
    }
    ASSERT_TRUE(std::isfinite(result.Value)) << '"' << text << '"';
    if (result.Undefined) {
      ASSERT_EQ(result.Value, 0) << '"' << text << '"';
    }
  }
}

// The empty text is not outside the syntax by this test, although evaluating it gives undefined.
// ")(" shows that order counts and not just equal numbers of parentheses.
TEST(IsOutsideSyntax, Cases) {
  EXPECT_FALSE(IsOutsideSyntax(""));
  EXPECT_FALSE(IsOutsideSyntax("sin((x))*(y)"));
  EXPECT_TRUE(IsOutsideSyntax("x y"));
  EXPECT_TRUE(IsOutsideSyntax(")("));
  EXPECT_TRUE(IsOutsideSyntax("(()"));
}

// The steps read marks in place of operators, so a replacement made in the caller's own string
// would show up here.
TEST(EvaluateExpr, LeavesTheTextUnchanged) {
  const std::string text = "2*z-x^2+y^2";
  EvalResult result;
  EvaluateExpr(text, result, 1, 2, 3);
  EXPECT_EQ(text, "2*z-x^2+y^2");
}

}  // namespace
}  // namespace sections
