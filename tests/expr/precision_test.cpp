#include "expr/precision.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "expr/power.h"
#include "test_support.h"

namespace sections {
namespace {

using testing::Opaque;

// --- RoundToDouble ---

struct RoundRow {
  const char* name;
  Extended value;
  double expected;  // unused when the row faults
  bool faults;
  ArithmeticError::Kind kind = ArithmeticError::Kind::Overflow;
};

void PrintTo(const RoundRow& row, std::ostream* out) {
  *out << static_cast<double>(row.value);
}

class RoundToDoubleTable : public ::testing::TestWithParam<RoundRow> {};

TEST_P(RoundToDoubleTable, RoundsOrFaults) {
  const RoundRow& row = GetParam();
  if (!row.faults) {
    EXPECT_EQ(RoundToDouble(row.value), row.expected);
    return;
  }
  try {
    const double value = RoundToDouble(row.value);
    ADD_FAILURE() << "gave " << value << " instead of a fault";
  } catch (const ArithmeticError& error) {
    EXPECT_EQ(error.kind(), row.kind);
  }
}

constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();
const Extended kJustBelowThreshold = std::nextafter(kDoubleOverflowThreshold, Extended{0});

INSTANTIATE_TEST_SUITE_P(
    Rows, RoundToDoubleTable,
    ::testing::Values(RoundRow{"Exact", 0.5L, 0.5, false},
                      RoundRow{"ToNearest", 1.0L / 3, 1.0 / 3, false},
                      RoundRow{"LargestDouble", DBL_MAX, DBL_MAX, false},
                      RoundRow{"JustBelowThreshold", kJustBelowThreshold, DBL_MAX, false},
                      RoundRow{"NegativeJustBelowThreshold", -kJustBelowThreshold, -DBL_MAX, false},
                      RoundRow{"Threshold", kDoubleOverflowThreshold, 0, true},
                      RoundRow{"NegativeThreshold", -kDoubleOverflowThreshold, 0, true},
                      RoundRow{"Huge", 1e400L, 0, true}, RoundRow{"Infinity", kInfinity, 0, true},
                      RoundRow{"NegativeInfinity", -kInfinity, 0, true},
                      RoundRow{"Nan", std::numeric_limits<Extended>::quiet_NaN(), 0, true,
                               ArithmeticError::Kind::InvalidOperation},
                      RoundRow{"TinyToZero", 1e-400L, 0, false},
                      RoundRow{"TinyToSubnormal", 0x1p-1074L, 0x1p-1074, false}),
    testing::RowName());

TEST(CheckedExtended, PassesFiniteValuesAndFaultsOtherwise) {
  EXPECT_EQ(CheckedExtended(1e4000L), 1e4000L);
  EXPECT_THROW(CheckedExtended(kInfinity), ArithmeticError);
  EXPECT_THROW(CheckedExtended(std::numeric_limits<Extended>::quiet_NaN()), ArithmeticError);
}

// --- The Double accumulator steps ---

TEST(AccumulatorSteps, RoundTheExtendedResult) {
  const double a = Opaque(0.1);
  const double b = Opaque(0.7);
  EXPECT_EQ(AddRounded(a, b), static_cast<double>(static_cast<Extended>(a) + b));
  EXPECT_EQ(SubtractRounded(a, b), static_cast<double>(static_cast<Extended>(a) - b));
  EXPECT_EQ(MultiplyRounded(a, b), static_cast<double>(static_cast<Extended>(a) * b));
  EXPECT_EQ(DivideRounded(a, b), static_cast<double>(static_cast<Extended>(a) / b));
  // Two roundings: 1 + (2^-53 + 2^-70) is the midpoint 1 + 2^-53 in extended, which ties to 1.
  EXPECT_EQ(AddRounded(1, 0x1p-53 + 0x1p-70), 1.0);
}

TEST(AccumulatorSteps, FaultBeyondDoubleRange) {
  EXPECT_THROW(AddRounded(DBL_MAX, DBL_MAX), ArithmeticError);
  EXPECT_THROW(SubtractRounded(-DBL_MAX, DBL_MAX), ArithmeticError);
  EXPECT_THROW(MultiplyRounded(1e308, 10), ArithmeticError);
  EXPECT_THROW(DivideRounded(1e308, 0.1), ArithmeticError);
  try {
    DivideRounded(1, 0);
    ADD_FAILURE() << "no fault";
  } catch (const ArithmeticError& error) {
    EXPECT_EQ(error.kind(), ArithmeticError::Kind::DivisionByZero);
    EXPECT_STREQ(error.what(), "Floating point division by zero");
  }
}

TEST(ArithmeticError, Messages) {
  EXPECT_STREQ(ArithmeticError(ArithmeticError::Kind::Overflow).what(), "Floating point overflow");
  EXPECT_STREQ(ArithmeticError(ArithmeticError::Kind::DivisionByZero).what(),
               "Floating point division by zero");
  EXPECT_STREQ(ArithmeticError(ArithmeticError::Kind::InvalidOperation).what(),
               "Invalid floating point operation");
}

}  // namespace
}  // namespace sections

namespace sections {
namespace {

// The square and the square root taken without the extended routines where they are sure to
// agree are PowerPositive's bit for bit: bases spread over the whole range the shortcut takes and
// beyond it, bases next to 1 and to powers of two (where the gap below a square halves), grid
// coordinates, and bases one Double step from squares that lie on or next to a midpoint between two
// Doubles.
TEST(SquareAndRoot, GivePowerPositiveBitForBit) {
  std::mt19937_64 random(20261222u);
  std::uniform_real_distribution<double> exponent(-530, 511);
  std::uniform_real_distribution<double> near(-1e-6, 1e-6);
  std::vector<double> bases;
  for (int k = 0; k < 200000; ++k) bases.push_back(std::exp2(exponent(random)));
  for (int k = 0; k < 100000; ++k) bases.push_back(1 + near(random));
  for (int k = 0; k < 50000; ++k) bases.push_back(std::ldexp(1 + near(random), k % 40 - 20));
  for (int a = 1; a <= 2000; ++a) bases.push_back(a / 52.0);
  for (int k = 1; k < 20000; ++k) {
    // (2^26 + k)^2 has bit 0 of its 54-bit form set for odd k: a midpoint once scaled.
    const double b = std::ldexp(0x1p26 + k, -26);
    for (const double c : {b, std::nextafter(b, 0.0), std::nextafter(b, 2.0)}) bases.push_back(c);
  }
  for (const double b : bases) {
    ASSERT_EQ(std::bit_cast<std::uint64_t>(SquarePositive(b)),
              std::bit_cast<std::uint64_t>(PowerPositive(b, 2)))
        << std::hexfloat << b;
    // The squares of these bases, and their neighbours, for the square root.
    if (b > 0x1p500) continue;
    const double square = b * b;
    for (const double c : {b, square, std::nextafter(square, 0.0), std::nextafter(square, 1e300)}) {
      if (!(c > 0)) continue;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(SquareRootPositive(c)),
                std::bit_cast<std::uint64_t>(PowerPositive(c, 0.5)))
          << std::hexfloat << c;
    }
  }
}

}  // namespace
}  // namespace sections
