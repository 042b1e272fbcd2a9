/*
 * Checks the text rewriting that prepares an expression for splitting at its operators.
 * MarkOperators swaps operators outside parentheses for mark characters and puts a plus in front
 * of text that has no leading sign; GroupPowers then wraps what follows a power mark in
 * parentheses, and FirstMark finds where to split. The two rewriters edit a string in place, so
 * they share one row type and one test body, while FirstMark returns a position and has its own.
 */
#include "expr/rewriting.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace sections {
namespace {

using Rewrite = void (*)(std::string&);

// One rewriter with its input and the exact text it must leave. For GroupPowers, "a?b?c?d" gives
// "a?(b^(c^(d)))": the first mark stays, later ones become plain carets, and the closing
// parentheses gather at the end, so powers group from the right.
struct RewriteRow {
  Rewrite rewrite;
  // Becomes part of the test's name through RowName, so it must be unique within its suite and use
  // only characters GoogleTest accepts there.
  const char* name;
  std::string input;
  std::string expected;
};

// Shows the row's input in failure messages.
void PrintTo(const RewriteRow& row, std::ostream* out) {
  *out << '"' << row.input << '"';
}

class RewriteTable : public ::testing::TestWithParam<RewriteRow> {};

TEST_P(RewriteTable, Rewrites) {
  // The parameter is const and the rewriter edits its argument, so it works on a copy.
  std::string text = GetParam().input;
  GetParam().rewrite(text);
  EXPECT_EQ(text, GetParam().expected);
}

// --- MarkOperators ---

INSTANTIATE_TEST_SUITE_P(
    MarkOperators, RewriteTable,
    ::testing::Values(
        RewriteRow{MarkOperators, "Sample", "2*z-x^2+y^2", "+2!z=x?2%y?2"},
        RewriteRow{MarkOperators, "LeadingMinusKept", "-x+y", "-x%y"},
        RewriteRow{MarkOperators, "InnerOperatorStays", "sin(x*y)/2", "+sin(x*y):2"},
        RewriteRow{MarkOperators, "UpperExponentSignStays", "2.5E-3*x", "+2.5E-3!x"},
        RewriteRow{MarkOperators, "LowerExponentSignMarked", "2.5e-3*x", "+2.5e=3!x"},
        RewriteRow{MarkOperators, "GroupThenPower", "(x+1)^2", "+(x+1)?2"},
        RewriteRow{MarkOperators, "NegativeDepthStopsMarking", "x)*(y", "+x)*(y"},
        // Beyond the table of the rewriting rules:
        RewriteRow{MarkOperators, "LeadingPlusKept", "+x*y", "+x!y"},
        RewriteRow{MarkOperators, "UpperExponentPlusStays", "1E+5-x", "+1E+5=x"},
        RewriteRow{MarkOperators, "DepthBackAtZeroMarksAgain", "x)*((y)-z", "+x)*((y)=z"},
        RewriteRow{MarkOperators, "NestedGroupsUntouched", "((x-1)*(y+2))^z", "+((x-1)*(y+2))?z"},
        RewriteRow{MarkOperators, "SecondCharacterMarked", "-*x", "-!x"},
        RewriteRow{MarkOperators, "EmptyTextBecomesSign", "", "+"},
        RewriteRow{MarkOperators, "LoneMinus", "-", "-"}),
    testing::RowName());

// --- GroupPowers ---

INSTANTIATE_TEST_SUITE_P(
    GroupPowers, RewriteTable,
    ::testing::Values(RewriteRow{GroupPowers, "Single", "x?2", "x?(2)"},
                      RewriteRow{GroupPowers, "ChainOfFour", "a?b?c?d", "a?(b^(c^(d)))"},
                      RewriteRow{GroupPowers, "GroupBase", "(x+1)?y", "(x+1)?(y)"},
                      // Beyond the table of the rewriting rules:
                      RewriteRow{GroupPowers, "TrailingMark", "x?", "x?()"},
                      RewriteRow{GroupPowers, "LeadingMark", "?x", "?(x)"},
                      RewriteRow{GroupPowers, "PlainCaretsUntouched", "x?(y^2)", "x?((y^2))"},
                      RewriteRow{GroupPowers, "NoMarkNoChange", "x^2", "x^2"}),
    testing::RowName());

// --- FirstMark ---

struct FirstMarkRow {
  const char* name;
  char mark;
  std::string text;
  // Counted from 1, which leaves 0 free to mean that no mark was found.
  TextPosition expected;
};

// Shows the row's input in failure messages.
void PrintTo(const FirstMarkRow& row, std::ostream* out) {
  *out << '"' << row.text << '"';
}

class FirstMarkTable : public ::testing::TestWithParam<FirstMarkRow> {};

TEST_P(FirstMarkTable, FindsFirstOfPair) {
  EXPECT_EQ(FirstMark(GetParam().mark, GetParam().text), GetParam().expected);
}

// Plus and minus marks are searched as a pair, as are times and divide, and the earlier one wins
// whichever was asked for: in "2!z=x?2%y?2" a search for PlusMark stops at the minus mark in
// position 4. The 301 row fails if a position is ever squeezed into one byte.
INSTANTIATE_TEST_SUITE_P(
    FirstMark, FirstMarkTable,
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
    testing::RowName());

}  // namespace
}  // namespace sections
