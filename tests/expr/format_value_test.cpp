/*
 * Checks the text FormatValue gives for doubles: three decimals, exact ties rounded away from
 * zero, and words for infinity and NaN. A table pairs values with their expected text, and one
 * parameterised test runs its rows. A separate test compares with printf, which differs on an
 * exact tie and agrees on ordinary values.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

#include "test_support.h"

#include "expr/format_value.h"

namespace sections {
namespace {

struct FormatRow {
  const char* name;
  double value;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup to describe a failing row, so it has to stay
// in the namespace of FormatRow.
void PrintTo(const FormatRow& row, std::ostream* out) {
  *out << row.value;
}

class FormatValueTable : public ::testing::TestWithParam<FormatRow> {};

TEST_P(FormatValueTable, Formats) {
  EXPECT_EQ(FormatValue(GetParam().value), GetParam().expected);
}

// A double is an exact tie at three decimals when it is an odd multiple of 1/16, such as 0.0625 or
// 2.0625 = 33/16. The sign follows the value, not the printed digits: -1e-10 keeps its minus,
// while -0.0 has none.
INSTANTIATE_TEST_SUITE_P(
    Rows, FormatValueTable,
    ::testing::Values(
        FormatRow{"OneAndHalf", 1.5, "1.500"}, FormatRow{"NegativeQuarter", -0.25, "-0.250"},
        FormatRow{"TieAwayFromZero", 0.0625, "0.063"},
        FormatRow{"NegativeTieAwayFromZero", -0.0625, "-0.063"}, FormatRow{"Zero", 0, "0.000"},
        FormatRow{"RoundsUp", 12.3456, "12.346"}, FormatRow{"NegativeZeroHasNoSign", -0.0, "0.000"},
        FormatRow{"TinyNegativeKeepsSign", -1e-10, "-0.000"},
        FormatRow{"EvenTieAwayFromZero", 2.0625, "2.063"},
        FormatRow{"TieWithIntegerPart", 1.0625, "1.063"},
        // The Double nearest 1.0005 lies below it, so it rounds down.
        FormatRow{"BelowDecimalTie", 1.0005, "1.000"},
        // The Double nearest 0.0005 lies above it.
        FormatRow{"AboveDecimalTie", 0.0005, "0.001"},
        FormatRow{"CarryIntoIntegerPart", 0.9995, "1.000"},
        FormatRow{"CarryThroughNines", 999.9996, "1000.000"},
        FormatRow{"NoCarryJustBelowTie", 9.9995, "9.999"}, FormatRow{"Whole", -3, "-3.000"},
        FormatRow{"Large", 1e21, "1000000000000000000000.000"},
        FormatRow{"SmallestSubnormal", 5e-324, "0.000"},
        FormatRow{"LargestDouble", DBL_MAX,
                  "17976931348623157081452742373170435679807056752584499659891747680315726078002853"
                  "87605895586327668781715404589535143824642343213268894641827684675467035375169860"
                  "49910576551282076245490090389328944075868508455133942304583236903222948165808559"
                  "332123348274797826204144723168738177180919299881250404026184124858368.000"},
        FormatRow{"Infinity", INFINITY, "inf"}, FormatRow{"NegativeInfinity", -INFINITY, "-inf"},
        FormatRow{"Nan", NAN, "nan"}),
    testing::RowName());

TEST(FormatValue, DiffersFromPrintfOnlyOnExactTies) {
  // printf rounds the exact value half to even; FormatValue half away from zero.
  char printed[32];
  std::snprintf(printed, sizeof printed, "%.3f", 0.0625);
  EXPECT_STREQ(printed, "0.062");
  // None of these is an odd multiple of 1/16, so both ways of rounding must pick the same
  // neighbour.
  for (const double value : {0.1234, -7.0015, 3.14159, 1e-4, 123456.7895}) {
    std::snprintf(printed, sizeof printed, "%.3f", value);
    EXPECT_EQ(FormatValue(value), printed) << value;
  }
}

}  // namespace
}  // namespace sections
