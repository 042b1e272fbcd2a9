/*
 * Tests CheckEquation from both sides: tables of refused and accepted texts fix its exact results,
 * and random texts hold it against the evaluator's syntax. A table row travels through a
 * parameterized fixture into one check, whose fields, and whose EquationMessage where given, are
 * compared with the row. The length test builds texts on either side of the limit. The random
 * tests take their texts from TextGenerator and let a SyntaxAudit judge either the text or the
 * evaluable form made from it. They also count how many texts were accepted, so that a run in
 * which nearly everything is refused does not pass unnoticed.
 */
#include "expr/checker.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "expr_differential.h"
#include "syntax_audit.h"

namespace sections {
namespace {

// --- Refusals: the kind, where the cursor goes, the piece at fault and the suggestion; for one
// row of each kind the messages in both languages ---

struct Refusal {
  // Rows are filled by position, so a new field belongs at the end, with a default, or the
  // existing rows shift.
  const char* text;
  EquationFault fault;
  // Zero-based and counted in the text as typed, blanks included: in "z = sin  x" the first blank
  // after sin is column 7. It need not be where the subject starts: for "x*-y" the subject is
  // "*-", but the column is 2, the second operator.
  std::size_t column;
  // The empty default is an expectation too: a row that leaves out the subject or the suggestion
  // requires the checker to give none, as "t+x" does for the suggestion.
  const char* subject = "";
  // Rewrites the piece at fault, not the equation, and may reach beyond the subject: for
  // "z=x*-y^2+1" the subject is "*-" and the suggestion "x*(-y^2)", which takes in both operands
  // with the power and stops before "+1".
  const char* suggestion = "";
  const char* english = nullptr;  // checked where given
  const char* russian = nullptr;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Refusal. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const Refusal& row, std::ostream* out) {
  *out << '"' << row.text << '"';
}

// Carries no state of its own; it only ties the tests below to the row type that GetParam returns.
class CheckerRefuses : public ::testing::TestWithParam<Refusal> {};

// Runs once for each row of the table. The expectations are not fatal, so one run shows every
// field in which a row differs.
TEST_P(CheckerRefuses, WithPositionAndMessage) {
  const Refusal& row = GetParam();
  const EquationCheck check = CheckEquation(row.text);
  EXPECT_EQ(check.fault, row.fault);
  EXPECT_EQ(check.column, row.column);
  EXPECT_EQ(check.subject, row.subject);
  EXPECT_EQ(check.suggestion, row.suggestion);
  // A refusal must leave both forms empty, so that no half-made equation can be shown or evaluated
  // by a caller that overlooks the fault.
  EXPECT_TRUE(check.shown.empty() && check.evaluable.empty());
  // Null, not the empty string, means that the message is not checked; a row giving "" would
  // demand an empty message.
  if (row.english) {
    EXPECT_EQ(EquationMessage(check, MessageLanguage::English), row.english);
  }
  if (row.russian) {
    EXPECT_EQ(EquationMessage(check, MessageLanguage::Russian), row.russian);
  }
}

using F = EquationFault;

INSTANTIATE_TEST_SUITE_P(
    Kinds, CheckerRefuses,
    ::testing::Values(
        Refusal{"", F::Empty, 0, "", "", "Write an equation, for example 2*z=x^2-y^2",
                "Напишите уравнение, например 2*z=x^2-y^2"},
        Refusal{"   ", F::Empty, 0},
        // The evaluator's own marks, typed, would act as operators.
        Refusal{"x!y", F::OutsideCharacter, 1, "!", "",
                "The character “!” cannot stand in an equation: it is written with digits, x, y, "
                "z, function names, + - * / ^ ( ) and =",
                "Знак «!» не входит в запись уравнения: в ней цифры, x, y, z, имена функций, "
                "+ - * / ^ ( ) и ="},
        Refusal{"x:y", F::OutsideCharacter, 1, ":", "/"},
        Refusal{"x%2", F::OutsideCharacter, 1, "%"}, Refusal{"x?y", F::OutsideCharacter, 1, "?"},
        Refusal{"x,5", F::OutsideCharacter, 1, ",", "."},
        // Columns count characters, not bytes.
        Refusal{"x²+y²=z", F::OutsideCharacter, 1, "²", "^2"},
        Refusal{"ж=x", F::OutsideCharacter, 0, "ж"},
        // The Cyrillic letters that look like x, y, z: the Latin one, and the keyboard's layout.
        Refusal{"z=х^2", F::OutsideCharacter, 2, "х", "x",
                "The character “х” cannot stand in an equation: it is written with digits, x, y, "
                "z, function names, + - * / ^ ( ) and = (write x). “х” is a Cyrillic letter: "
                "switch the keyboard to the Latin layout",
                "Знак «х» не входит в запись уравнения: в ней цифры, x, y, z, имена функций, "
                "+ - * / ^ ( ) и = (напишите x). «х» - русская буква: переключите клавиатуру на "
                "латинскую раскладку"},
        Refusal{"z=x+У", F::OutsideCharacter, 4, "У", "y"},
        Refusal{"з=x", F::OutsideCharacter, 0, "з", "z"},
        Refusal{"x\xff", F::OutsideCharacter, 1, "\uFFFD"},
        Refusal{"1 2*x", F::BlankInsideWord, 1, "1 2", "",
                "A blank inside “1 2”: numbers and names are written without blanks, and * stands "
                "between factors",
                "Пробел внутри «1 2»: числа и имена пишутся слитно, между множителями ставится *"},
        Refusal{"z = sin  x", F::BlankInsideWord, 7, "sin  x"},
        Refusal{"foo(x)", F::UnknownName, 0, "foo", "",
                "Unknown name “foo”. Known are x, y, z and the functions exp, ln, lg, sin, cos, "
                "tg, arctg, arcctg, arcsin, arccos, sh, ch, th, abs, r2, r3, ...",
                "Неизвестное имя «foo». Известны: x, y, z и функции exp, ln, lg, sin, cos, tg, "
                "arctg, arcctg, arcsin, arccos, sh, ch, th, abs, r2, r3, ..."},
        Refusal{"Sin(x)", F::UnknownName, 0, "Sin", "sin"},
        Refusal{"X+y", F::UnknownName, 0, "X", "x"},
        Refusal{"z=tan(x)", F::UnknownName, 2, "tan", "tg"},
        Refusal{"2*pi*x", F::UnknownName, 2, "pi", "3.14159265358979"},
        Refusal{"t+x", F::UnknownName, 0, "t"}, Refusal{"rad(x)", F::UnknownName, 0, "rad"},
        Refusal{"r2x(y)", F::UnknownName, 0, "r2x"},
        Refusal{"z=sin", F::NameWithoutArgument, 2, "sin", "sin(x)",
                "“sin”: a function's argument is written in parentheses (write sin(x))",
                "Аргумент функции «sin» пишется в скобках (напишите sin(x))"},
        Refusal{"lnx+y", F::NameWithoutArgument, 0, "lnx", "ln(x)"},
        Refusal{"r3+x", F::NameWithoutArgument, 0, "r3", "r3(x)"},
        Refusal{"xy", F::VariableFollowedBy, 0, "xy", "x*y",
                "“xy”: a variable is one letter, x, y or z; a product is written with * "
                "(write x*y)",
                "«xy»: переменная - одна буква x, y или z; произведение пишется через * "
                "(напишите x*y)"},
        Refusal{"z=x2", F::VariableFollowedBy, 2, "x2", "x*2"},
        Refusal{"xyz", F::VariableFollowedBy, 0, "xyz", "x*y*z"},
        Refusal{"2x", F::NumberFollowedBy, 0, "2x", "2*x",
                "“2x”: letters after a number; a product is written with * (write 2*x)",
                "«2x»: после числа стоят буквы; произведение пишется через * (напишите 2*x)"},
        Refusal{"z=2sin(x)", F::NumberFollowedBy, 2, "2sin", "2*sin"},
        Refusal{"(x+1)(x-1)", F::MissingOperator, 5, "(x+1)(x-1)", "(x+1)*(x-1)",
                "“(x+1)(x-1)”: an operator is missing (write (x+1)*(x-1))",
                "В «(x+1)(x-1)» не хватает знака операции (напишите (x+1)*(x-1))"},
        Refusal{"x(y)", F::MissingOperator, 1, "x(y)", "x*(y)"},
        Refusal{"2(x)", F::MissingOperator, 1, "2(x)", "2*(x)"},
        Refusal{"(x)y", F::MissingOperator, 3, "(x)y", "(x)*y"},
        Refusal{"1.2.3*x", F::MalformedNumber, 0, "1.2.3", "", "“1.2.3” is not a number",
                "«1.2.3» - неправильная запись числа"},
        Refusal{"5.*x", F::MalformedNumber, 0, "5.", "5"},
        Refusal{".+x", F::MalformedNumber, 0, "."}, Refusal{"2E*x", F::MalformedNumber, 0, "2E"},
        Refusal{"2e-3*x", F::LowerCaseExponent, 0, "2e-3", "2E-3",
                "“2e-3”: an exponent with a sign is written after a capital E (write 2E-3)",
                "«2e-3»: показатель степени со знаком пишется после заглавной E (напишите 2E-3)"},
        Refusal{"x*1E400", F::NumberOutOfRange, 2, "1E400", "", "The number “1E400” is too large",
                "Число «1E400» слишком велико"},
        Refusal{"r0(x)", F::RootIndexZero, 0, "r0", "r2",
                "“r0”: a root's index is a natural number, as in r2 and r3 (write r2)",
                "«r0»: показатель корня - натуральное число, как в r2 и r3 (напишите r2)"},
        Refusal{"r(x)", F::RootIndexZero, 0, "r", "r2"},
        Refusal{"((x)", F::UnclosedParenthesis, 0, "(", "", "This parenthesis is never closed",
                "Эта скобка не закрыта"},
        Refusal{"z=sin(x", F::UnclosedParenthesis, 5, "("},
        Refusal{"x)=(y", F::UnopenedParenthesis, 1, ")", "", "This parenthesis closes nothing",
                "Эта скобка ничего не закрывает"},
        Refusal{"x+()", F::EmptyParentheses, 3, "()", "",
                "Empty parentheses “()”: write an expression between them",
                "Пустые скобки «()»: впишите в них выражение"},
        Refusal{"sin()+x", F::EmptyParentheses, 4, "()"},
        Refusal{"x*/y", F::TwoOperators, 2, "*/", "", "Two operators in a row: “*/”",
                "Два знака операции подряд: «*/»"},
        Refusal{"x**2", F::TwoOperators, 2, "**", "x^2"},
        Refusal{"*x", F::OperatorAtStart, 0, "*", "", "Nothing stands before the operator “*”",
                "Перед знаком «*» ничего нет"},
        Refusal{"z=(^x)", F::OperatorAtStart, 3, "^"},
        Refusal{"x*", F::OperatorAtEnd, 1, "*", "", "Nothing stands after the operator “*”",
                "После знака «*» ничего нет"},
        Refusal{"(x+)*y", F::OperatorAtEnd, 2, "+"}, Refusal{"-=x", F::OperatorAtEnd, 0, "-"},
        Refusal{"x*-y", F::MisplacedSign, 2, "*-", "x*(-y)",
                "“*-”: a sign after an operator is written in parentheses (write x*(-y))",
                "«*-»: знак после знака операции пишется в скобках (напишите x*(-y))"},
        Refusal{"x^-2", F::MisplacedSign, 2, "^-", "x^(-2)"},
        Refusal{"z=x*-y^2+1", F::MisplacedSign, 4, "*-", "x*(-y^2)"},
        Refusal{"--x", F::MisplacedSign, 1, "--", "-(-x)"},
        Refusal{"x+-sin(y)", F::MisplacedSign, 2, "+-", "x+(-sin(y))"},
        Refusal{"x=y=z", F::MoreThanOneEqualSign, 3, "=", "", "An equation has only one equal sign",
                "В уравнении только один знак ="},
        Refusal{"(x=y)", F::EqualSignInParentheses, 2, "=", "",
                "The equal sign cannot stand in parentheses", "Знак = не может стоять в скобках"},
        Refusal{"=x", F::EmptySide, 0, "=", "",
                "A side of the equation is empty: write an expression on each side of =",
                "Одна из частей уравнения пуста: напишите выражения слева и справа от ="},
        Refusal{"x = ", F::EmptySide, 3, "="},
        Refusal{"2=3", F::NoVariable, 0, "", "", "The equation holds none of x, y, z",
                "В уравнении нет ни x, ни y, ни z"},
        Refusal{"sin(1)", F::NoVariable, 0}));

// The length limit, at its edge: the evaluator's text with its leading sign and two characters
// for each '^' holds at most 255 characters.
TEST(CheckerLength, RefusesWhereTheRewrittenTextPassesTheLimit) {
  // One x, 125 times "+x" and a final "+10" make 1 + 250 + 3 = 254 characters. With the leading
  // sign that is exactly 255, and no '^' adds to it.
  std::string longest = "x";
  for (int i = 0; i < 125; ++i) longest += "+x";
  longest += "+10";
  ASSERT_EQ(longest.size(), 254u);
  EXPECT_TRUE(CheckEquation(longest).Accepted());
  // Two more characters make 256, or 257 with the sign.
  const EquationCheck tooLong = CheckEquation(longest + "+x");
  EXPECT_EQ(tooLong.fault, EquationFault::TooLong);
  // The column is the first character that no longer fits: zero-based 254 is the 255th character.
  EXPECT_EQ(tooLong.column, 254u);
  EXPECT_EQ(EquationMessage(tooLong, MessageLanguage::English),
            "The equation is too long: at most 254 characters, each ^ counting three");
  EXPECT_EQ(EquationMessage(tooLong, MessageLanguage::Russian),
            "Уравнение слишком длинное: не более 254 знаков, знак ^ считается за три");
  // k terms x^2 hold 4k - 1 characters and 2k more once rewritten: 42 fit, 43 do not.
  std::string powers = "x^2";
  // Starts at 1 because the string already holds one term, so the loop ends with 42. They take
  // 4*42 - 1 + 2*42 = 251 characters and the leading sign makes 252; a 43rd term brings that to
  // 258.
  for (int i = 1; i < 42; ++i) powers += "+x^2";
  EXPECT_TRUE(CheckEquation(powers).Accepted());
  EXPECT_EQ(CheckEquation(powers + "+x^2").fault, EquationFault::TooLong);
  // Blanks are not counted, and a right side is counted as it is evaluated.
  EXPECT_TRUE(CheckEquation("  " + longest + "  ").Accepted());
  // The typed text has 256 characters, but a right side of zero is dropped from the evaluable
  // form, which leaves the 254 that fit.
  EXPECT_TRUE(CheckEquation(longest + "=0").Accepted());
  // A text far beyond the limit is refused before it is read, at the same place.
  const EquationCheck huge = CheckEquation(std::string(100000, '('));
  EXPECT_EQ(huge.fault, EquationFault::TooLong);
  EXPECT_EQ(huge.column, 254u);
}

// --- Accepted equations: as shown and their evaluable form ---

struct Accepted {
  // The input as typed, blanks included.
  const char* text;
  // The typed equation without its blanks and with '=' still in place: "x^2 + y^2 = z ^ 2" is
  // shown as "x^2+y^2=z^2".
  const char* shown;
  // The left side minus the right side as one expression without '=': the same example becomes
  // "x^2+y^2-z^2".
  const char* evaluable;
};

void PrintTo(const Accepted& row, std::ostream* out) {
  *out << '"' << row.text << '"';
}

class CheckerAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(CheckerAccepts, WithEvaluableForm) {
  const Accepted& row = GetParam();
  const EquationCheck check = CheckEquation(row.text);
  // Fatal, unlike the checks after it: a refused text has empty forms, and comparing them would
  // only bury the message printed here.
  ASSERT_TRUE(check.Accepted()) << EquationMessage(check, MessageLanguage::English);
  EXPECT_EQ(check.shown, row.shown);
  EXPECT_EQ(check.evaluable, row.evaluable);
  // An accepted check has nothing to report, so its message is empty.
  EXPECT_EQ(EquationMessage(check, MessageLanguage::English), "");
}

// The right side moves over by flipping the signs of its top-level terms: "z=-x" gives "z+x", and
// a first term without a sign gets a minus. A right side that is zero in some spelling, such as
// "0.0" or "-0", vanishes, but a zero on the left stays, so "0=x" gives "0-x". A number too small
// for a Double, as 1E-400, is accepted, although 1E400 is refused as too large.
INSTANTIATE_TEST_SUITE_P(
    Forms, CheckerAccepts,
    ::testing::Values(
        // The sample, which the pictures of the untouched page rest on.
        Accepted{"2*z=x^2-y^2", "2*z=x^2-y^2", "2*z-x^2+y^2"},
        Accepted{"x^2+y^2+z^2=4", "x^2+y^2+z^2=4", "x^2+y^2+z^2-4"},
        Accepted{"z=-x", "z=-x", "z+x"}, Accepted{"z=+x", "z=+x", "z-x"},
        Accepted{"x^2+y^2-1=0", "x^2+y^2-1=0", "x^2+y^2-1"}, Accepted{"x*y=0.0", "x*y=0.0", "x*y"},
        Accepted{"z=-0", "z=-0", "z"}, Accepted{"0=x", "0=x", "0-x"},
        Accepted{"z=0.5", "z=0.5", "z-0.5"},
        // Only top-level terms flip; an exponent's sign is part of its number.
        Accepted{"z=(x-y)*(x+y)-1E-3", "z=(x-y)*(x+y)-1E-3", "z-(x-y)*(x+y)+1E-3"},
        Accepted{"z=sin(x-y)", "z=sin(x-y)", "z-sin(x-y)"},
        Accepted{"-z=x/2-y^2^1", "-z=x/2-y^2^1", "-z-x/2+y^2^1"},
        Accepted{"x^2 + y^2 = z ^ 2", "x^2+y^2=z^2", "x^2+y^2-z^2"},
        Accepted{"\tz\n=\rx", "z=x", "z-x"}, Accepted{"x+1=2*y", "x+1=2*y", "x+1-2*y"},
        // Without '=', the text is F.
        Accepted{"2*z-x^2+y^2", "2*z-x^2+y^2", "2*z-x^2+y^2"}, Accepted{"-x", "-x", "-x"},
        Accepted{"+x", "+x", "+x"}, Accepted{"(((x)))", "(((x)))", "(((x)))"},
        // Numbers in every written form; names of the table, the arc names and roots.
        Accepted{".5*x+2.25-1E+2+4e2+2E-1+1E-400", ".5*x+2.25-1E+2+4e2+2E-1+1E-400",
                 ".5*x+2.25-1E+2+4e2+2E-1+1E-400"},
        Accepted{"z=exp(x)+ln(y)+lg(x)+tg(y)+pig(x)+dog(y)+boy(x)+cat(y)",
                 "z=exp(x)+ln(y)+lg(x)+tg(y)+pig(x)+dog(y)+boy(x)+cat(y)",
                 "z-exp(x)-ln(y)-lg(x)-tg(y)-pig(x)-dog(y)-boy(x)-cat(y)"},
        Accepted{"arctg(x)+arcctg(y)+arcsin(z)+arccos(x)=sh(y)*ch(z)/th(x)",
                 "arctg(x)+arcctg(y)+arcsin(z)+arccos(x)=sh(y)*ch(z)/th(x)",
                 "arctg(x)+arcctg(y)+arcsin(z)+arccos(x)-sh(y)*ch(z)/th(x)"},
        Accepted{"r2(x)+r3(y)+r10(z)+r02(x)+abs(-x)", "r2(x)+r3(y)+r10(z)+r02(x)+abs(-x)",
                 "r2(x)+r3(y)+r10(z)+r02(x)+abs(-x)"},
        Accepted{"x^(-2)+sin(-x)*(-y)^2", "x^(-2)+sin(-x)*(-y)^2", "x^(-2)+sin(-x)*(-y)^2"}));

// --- The checker judges the evaluator's syntax: what it accepts, the evaluator reads without
// meeting a text outside the syntax ---

// The random texts of the differential corpus lie in the accepted syntax, but for a few that it
// holds on purpose ("xy", "z2", "foo", "Sin", "r0", "1E400"): the checker accepts a text exactly
// when the evaluator's own cutting finds no piece outside the syntax, and its form is the text.
TEST(CheckerAgainstEvaluator, AcceptsExactlyTheCorpusTextsInsideTheSyntax) {
  // The seed is fixed, so that a text that fails once can be met again.
  TextGenerator generator(2024u);
  int accepted = 0;
  int refused = 0;
  for (int t = 0; t < 6000; ++t) {
    const std::string text = generator.Text();
    const EquationCheck check = CheckEquation(text);
    // A new audit for each text, so that sawVariable speaks of this text alone.
    SyntaxAudit audit;
    const std::optional<std::string> outside = audit.Expression(text);
    // The syntax alone does not decide: the checker also refuses a text without x, y or z, as
    // "sin(1)", and one whose rewritten form passes 255 characters. Both conditions must be
    // repeated here, or such texts would count as disagreements. sawVariable may be read only
    // after Expression has gone through the text.
    const bool inside = !outside && audit.sawVariable && RewrittenLength(text) <= 255;
    ASSERT_EQ(check.Accepted(), inside)
        << text << "\n  checker: " << EquationMessage(check, MessageLanguage::English)
        << "\n  evaluator's cutting: " << outside.value_or("inside the syntax");
    // Equality can hold only because an accepted corpus text has neither '=' nor blanks; the
    // checker would fold the one and drop the other.
    if (check.Accepted()) {
      EXPECT_EQ(check.evaluable, text);
    }
    // The conditional yields the chosen counter itself, which works only while both have the same
    // type.
    ++(check.Accepted() ? accepted : refused);
  }
  // Both sides must be well populated, or the test proves little.
  EXPECT_GT(accepted, 600);
  EXPECT_GT(refused, 300);
}

// Corpus texts, alone or two joined by '=', with random characters of the equation alphabet put
// in, taken out or replaced: every text the checker accepts has an evaluable form inside the
// syntax, and a refusal's place lies within the text.
TEST(CheckerAgainstEvaluator, WhateverItAcceptsEvaluatesInsideTheSyntax) {
  TextGenerator generator(77u);
  std::mt19937 random(5u);
  // '=' stands in it twice and so is drawn twice as often as any other character. The last four
  // are marks the checker refuses wherever they stand.
  const std::string alphabet = "xyz0123456789.eE+-*/^()= =sinrabc!%?:";
  // Draws from 0 to n - 1. n must not be 0, since n - 1 would wrap around to the greatest size_t;
  // the callers pass constants, a size plus one or the size of the alphabet.
  const auto below = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  int accepted = 0;
  int withEqualSign = 0;
  for (int t = 0; t < 6000; ++t) {
    // Cutting at 60 keeps a joined text to 121 characters, or 124 after three insertions, and may
    // also split a name or number, which gives the checker more broken texts.
    std::string text = generator.Text().substr(0, 60);
    if (below(2) == 0) text += "=" + generator.Text().substr(0, 60);
    // One to three edits, as below(3) gives 0, 1 or 2.
    for (std::size_t edits = 1 + below(3); edits > 0; --edits) {
      // The position may equal the size: an insertion there appends, while removal and replacement
      // leave the text as it is.
      const std::size_t at = below(text.size() + 1);
      const char c = alphabet[below(alphabet.size())];
      switch (below(3)) {
        case 0:
          text.insert(text.begin() + static_cast<long>(at), c);
          break;
        case 1:
          if (at < text.size()) text.erase(at, 1);
          break;
        default:
          // Without the guard this could write over the terminator at text[size()], which is
          // undefined for any character but the null.
          if (at < text.size()) text[at] = c;
          break;
      }
    }
    const EquationCheck check = CheckEquation(text);
    if (!check.Accepted()) {
      // Equality is allowed, as the cursor may stand just after the last character. A column
      // counts characters and size() bytes, which are never fewer.
      EXPECT_LE(check.column, text.size()) << text;
      continue;
    }
    ++accepted;
    // Searches the shown form, because the evaluable one has no '=' left; the bool adds 0 or 1.
    withEqualSign += check.shown.find('=') != std::string::npos;
    SyntaxAudit audit;
    // The audit reads the evaluable form, not the typed text, so it tests the folding of the right
    // side along with the acceptance.
    const std::optional<std::string> outside = audit.Expression(check.evaluable);
    EXPECT_FALSE(outside) << text << " -> " << check.evaluable << ": " << outside.value_or("");
    EXPECT_TRUE(audit.sawVariable) << text;
    // Measured on the folded form, since that is the text the evaluator has to hold.
    EXPECT_LE(RewrittenLength(check.evaluable), 255u) << text;
  }
  // Refused texts are tested only for their column, so without these floors a checker that refused
  // everything would pass. The second floor makes sure that the sign flipping is exercised as
  // well.
  EXPECT_GT(accepted, 150);
  EXPECT_GT(withEqualSign, 20);
}

}  // namespace
}  // namespace sections
