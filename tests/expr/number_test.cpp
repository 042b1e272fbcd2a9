/*
 * Tests how a number is read from the start of a text. ScanNumber gives the length of the longest
 * prefix that is a number, ConvertNumber turns that prefix into a Double, and ConvertToExtended
 * keeps the wider range. Text after the prefix is ignored, a text without a number converts to 0,
 * and a value too large for the target type throws an overflow fault.
 */
#include "expr/number.h"

#include <gtest/gtest.h>

#include <string>

#include "expr/eval_types.h"
#include "test_support.h"

namespace sections {
namespace {

// --- ScanNumber: the longest prefix of the number syntax ---

struct ScanRow {
  const char* name;
  std::string text;
  std::size_t length;
};

// The quotes make an empty text or a leading blank visible in a failure message.
void PrintTo(const ScanRow& row, std::ostream* out) {
  *out << '"' << row.text << '"';
}

class ScanNumberTable : public ::testing::TestWithParam<ScanRow> {};

TEST_P(ScanNumberTable, FindsPrefix) {
  EXPECT_EQ(ScanNumber(GetParam().text), GetParam().length);
}

// A point or an exponent counts only when digits follow it: "5." and "1e" both stop after one
// character. Signs are accepted in the exponent but not in front. "0x1p3" gives 1, just the zero,
// where strtod would read a hexadecimal number.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScanNumberTable,
    ::testing::Values(
        ScanRow{"Empty", "", 0}, ScanRow{"Digit", "5", 1}, ScanRow{"Digits", "00012", 5},
        ScanRow{"Fraction", "1.5", 3}, ScanRow{"LeadingPoint", ".5", 2},
        ScanRow{"TrailingPoint", "5.", 1}, ScanRow{"PointAlone", ".", 0},
        ScanRow{"TwoPoints", "1..2", 1}, ScanRow{"Exponent", "1e5", 3},
        ScanRow{"UpperExponentSign", "1E+5", 4}, ScanRow{"NegativeExponent", "1e-5", 4},
        ScanRow{"ExponentWithoutDigits", "1e", 1}, ScanRow{"ExponentSignWithoutDigits", "1E+", 1},
        ScanRow{"PointThenExponent", ".5E-3", 5}, ScanRow{"ExponentWithoutMantissa", "e5", 0},
        ScanRow{"PointExponentOnly", ".e5", 0}, ScanRow{"TrailingText", "1.5e3x", 5},
        ScanRow{"Letter", "x", 0}, ScanRow{"NoLeadingSign", "-1", 0},
        ScanRow{"NoLeadingPlus", "+1", 0}, ScanRow{"NoInfinity", "inf", 0},
        ScanRow{"NoNan", "nan", 0}, ScanRow{"NoHexadecimal", "0x1p3", 1},
        ScanRow{"NoBlank", " 1", 0}, ScanRow{"NoDecimalComma", "1,5", 1}),
    testing::RowName());

// --- ConvertNumber: the prefix, converted to extended, rounded to Double ---

struct ConvertRow {
  const char* name;
  std::string text;
  double expected;
};

void PrintTo(const ConvertRow& row, std::ostream* out) {
  *out << '"' << row.text << '"';
}

class ConvertNumberTable : public ::testing::TestWithParam<ConvertRow> {};

TEST_P(ConvertNumberTable, Converts) {
  const double value = ConvertNumber(GetParam().text);
  EXPECT_EQ(value, GetParam().expected);
  // Needed because 0.0 == -0.0 holds, so the comparison above would accept a negative zero.
  EXPECT_FALSE(std::signbit(value));
}

// Values too small for the type become 0 without a fault. The 300 ones with E-299 stand for
// 1.111..., so many digits must not disturb the exponent.
INSTANTIATE_TEST_SUITE_P(
    Rows, ConvertNumberTable,
    ::testing::Values(
        ConvertRow{"Integer", "42", 42}, ConvertRow{"Decimal", "0.1", 0.1},
        ConvertRow{"LeadingPoint", ".25", 0.25}, ConvertRow{"Exponent", "2.5E-1", 0.25},
        ConvertRow{"LowerExponent", "1.5e3x", 1500}, ConvertRow{"NumberThenLetter", "2x", 2},
        ConvertRow{"NoNumber", "pi", 0}, ConvertRow{"Empty", "", 0},
        ConvertRow{"InfinityIsNoNumber", "inf", 0}, ConvertRow{"NanIsNoNumber", "nan", 0},
        ConvertRow{"HexadecimalStopsAtX", "0x10", 0}, ConvertRow{"DecimalCommaStops", "1,5", 1},
        ConvertRow{"LargestDecimalDouble", "1.7976931348623157E308", 1.7976931348623157e308},
        ConvertRow{"BelowDoubleRange", "1E-400", 0},
        ConvertRow{"BelowExtendedRange", "1E-99999", 0}, ConvertRow{"Subnormal", "5E-324", 5e-324},
        ConvertRow{"ManyDigits", std::string(300, '1') + "E-299", 1.1111111111111111}),
    testing::RowName());

TEST(ConvertNumber, BeyondDoubleRangeOverflows) {
  // 1.8E308 lies just above the largest Double, about 1.797e308, and still fits in extended,
  // whereas 1E99999 exceeds extended too. The last text reaches 1e400 by digits alone.
  for (const std::string& text : {std::string("1E400"), std::string("1.8E308"),
                                  std::string("1E99999"), "1" + std::string(400, '0')}) {
    // Cut short because the last text has 401 characters.
    SCOPED_TRACE(text.substr(0, 20));
    try {
      ConvertNumber(text);
      ADD_FAILURE() << "no fault";
    } catch (const ArithmeticError& error) {
      EXPECT_EQ(error.kind(), ArithmeticError::Kind::Overflow);
    }
  }
}

TEST(ConvertToExtended, KeepsTheExtendedRange) {
  EXPECT_EQ(ConvertToExtended("1E4000"), 1e4000L);
  // The extended 0.1L differs from the Double 0.1, so a detour through Double would fail here.
  EXPECT_EQ(ConvertToExtended("0.1"), 0.1L);
  EXPECT_EQ(ConvertToExtended(""), 0);
  EXPECT_THROW(ConvertToExtended("1E5000"), ArithmeticError);
}

}  // namespace
}  // namespace sections
