#include "expr/rewriting.h"

#include <gtest/gtest.h>

#include <string>

namespace sections {
namespace {

struct RewriteRow {
  const char* name;
  std::string input;
  std::string expected;
};

std::string RowName(const ::testing::TestParamInfo<RewriteRow>& info) {
  return info.param.name;
}

// --- MarkOperators ---

class MarkOperatorsTable : public ::testing::TestWithParam<RewriteRow> {};

TEST_P(MarkOperatorsTable, Rewrites) {
  std::string text = GetParam().input;
  MarkOperators(text);
  EXPECT_EQ(text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MarkOperatorsTable,
    ::testing::Values(RewriteRow{"Sample", "2*z-x^2+y^2", "+2!z=x?2%y?2"},
                      RewriteRow{"LeadingMinusKept", "-x+y", "-x%y"},
                      RewriteRow{"InnerOperatorStays", "sin(x*y)/2", "+sin(x*y):2"},
                      RewriteRow{"UpperExponentSignStays", "2.5E-3*x", "+2.5E-3!x"},
                      RewriteRow{"LowerExponentSignMarked", "2.5e-3*x", "+2.5e=3!x"},
                      RewriteRow{"GroupThenPower", "(x+1)^2", "+(x+1)?2"},
                      RewriteRow{"NegativeDepthStopsMarking", "x)*(y", "+x)*(y"},
                      // Beyond the table of the rewriting rules:
                      RewriteRow{"LeadingPlusKept", "+x*y", "+x!y"},
                      RewriteRow{"UpperExponentPlusStays", "1E+5-x", "+1E+5=x"},
                      RewriteRow{"DepthBackAtZeroMarksAgain", "x)*((y)-z", "+x)*((y)=z"},
                      RewriteRow{"NestedGroupsUntouched", "((x-1)*(y+2))^z", "+((x-1)*(y+2))?z"},
                      RewriteRow{"SecondCharacterMarked", "-*x", "-!x"},
                      RewriteRow{"EmptyTextBecomesSign", "", "+"},
                      RewriteRow{"LoneMinus", "-", "-"}),
    RowName);

// --- GroupPowers ---

class GroupPowersTable : public ::testing::TestWithParam<RewriteRow> {};

TEST_P(GroupPowersTable, Rewrites) {
  std::string text = GetParam().input;
  GroupPowers(text);
  EXPECT_EQ(text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, GroupPowersTable,
                         ::testing::Values(RewriteRow{"Single", "x?2", "x?(2)"},
                                           RewriteRow{"ChainOfFour", "a?b?c?d", "a?(b^(c^(d)))"},
                                           RewriteRow{"GroupBase", "(x+1)?y", "(x+1)?(y)"},
                                           // Beyond the table of the rewriting rules:
                                           RewriteRow{"TrailingMark", "x?", "x?()"},
                                           RewriteRow{"LeadingMark", "?x", "?(x)"},
                                           RewriteRow{"PlainCaretsUntouched", "x?(y^2)",
                                                      "x?((y^2))"},
                                           RewriteRow{"NoMarkNoChange", "x^2", "x^2"}),
                         RowName);

// --- FirstMark ---

struct FirstMarkRow {
  const char* name;
  char mark;
  std::string text;
  TextPosition expected;
};

class FirstMarkTable : public ::testing::TestWithParam<FirstMarkRow> {};

TEST_P(FirstMarkTable, FindsFirstOfPair) {
  EXPECT_EQ(FirstMark(GetParam().mark, GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FirstMarkTable,
    ::testing::Values(FirstMarkRow{"SumAtStart", PlusMark, "%2!z=x?2%y?2", 1},
                      FirstMarkRow{"MinusBeforePlus", PlusMark, "2!z=x?2%y?2", 4},
                      FirstMarkRow{"DivideBeforeTimes", TimesMark, "a:b!c", 2},
                      FirstMarkRow{"NoProductMark", TimesMark, "x?2", 0},
                      // Beyond the table of the rewriting rules:
                      FirstMarkRow{"EmptyText", PlusMark, "", 0},
                      FirstMarkRow{"PlainOperatorsAreNoMarks", PlusMark, "x+y-z", 0},
                      FirstMarkRow{"PartnerOfMinus", MinusMark, "a%b", 2},
                      FirstMarkRow{"PowerMarkAlone", PowerMark, "a!b?c", 4},
                      FirstMarkRow{"PositionBeyond255", TimesMark, std::string(300, 'x') + "!",
                                   301}),
    [](const ::testing::TestParamInfo<FirstMarkRow>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace sections
