#pragma once

// The expression evaluator: mutually recursive routines that rewrite and cut the text afresh at
// every call (no syntax tree, nothing kept between calls).
//
// Accepted syntax: an optional leading sign, terms joined by + and -, factors joined by * and /,
// primaries joined by ^ (grouping from the right); a primary is a variable (a text without '('
// whose first character is x, y or z), a number (see expr/number.h), a parenthesised
// expression, or a function call name(expression) (see expr/functions.h). A sign stands only at
// the start of an expression: x*(-y), x^(-2).
//
// Precision: values are extended; x, y, z are taken over exactly; a number is converted and
// rounded to Double; a power is a Double (or exactly 0 or 1); a product of two or more factors
// and a sum of two or more terms accumulate in a Double, each operand rounded to Double first,
// the running value rounded after each operation (expr/precision.h); a single factor keeps its
// unrounded value and a leading '-' negates it exactly.
//
// Order, which decides the first fault or undefined piece: strictly left to right; a sum or a
// product stops at its first undefined piece; a power evaluates its base and then its exponent
// (both, even when the base is undefined) before it applies its rules; a function is applied
// only to a defined argument.
//
// Texts outside the accepted syntax never crash, never read out of bounds, and are decided as
// follows (every case is tested):
//   - empty text "", empty group "()" or "f()": undefined (an empty piece of text is undefined
//     wherever it arises);
//   - an operator at the end, "x*", "x+", "x^": the empty piece after it makes it undefined;
//   - two operators in a row, "x*-y", "x+-y", "x^-2", "--x", and a leading operator other than
//     a sign, "*x": the empty piece between them makes it undefined;
//   - unbalanced parentheses, "(x", "x)", "sin(x", "(x))": undefined, checked by EvaluateExpr
//     on every text it is given (so also "(x)(y)", whose argument "x)(y" does not balance);
//   - blanks (space, tab, newline, carriage return, vertical tab, form feed) anywhere:
//     undefined;
//   - texts longer than 255 characters: evaluated by the same rules (positions are std::size_t,
//     nothing is truncated), within two limits that keep the stack and the memory bounded and
//     that no 255-character text comes near: EvaluateExpr at nesting level L (0 for the call
//     from outside, one more for each group, argument or exponent evaluated inside) on a text
//     whose parentheses nest D deep is undefined when L + D >= kMaxNesting, and so is any text
//     longer than kMaxTextLength that it is given. Both are properties of the text alone, decided
//     before anything in it is evaluated;
//   - a number followed by other characters, "2x", "3.5abc": the number that the longest
//     prefix of the number syntax gives (2, 3.5); a text with no such prefix ("t", "pi", "sin"
//     without parentheses) is 0;
//   - a root name with other characters after the digits, "r2x": the digits at the start give
//     the index (a square root); no digits at all, "r" or "rad", is index 0;
//   - characters that are themselves marks ("x!y", "x%y"): they act as the operators they stand
//     for, as the rewriting makes no difference between a typed and a rewritten mark.

#include <cstddef>
#include <string>
#include <string_view>

#include "common/extended.h"
#include "expr/eval_types.h"
#include "expr/power.h"

namespace sections {

// The longest text the evaluator is given, counted after its own rewriting: one character for
// the sign it puts in front and two more for every '^' (the parentheses of a chain of powers).
// Expression texts hold at most this many characters.
inline constexpr std::size_t kLongestEvaluatedText = 255;

// The limits of EvaluateExpr (see above). A 255-character text, however it nests, stays below
// L + D = 256, and its rewritten pieces stay far below the length limit.
inline constexpr int kMaxNesting = 512;
inline constexpr std::size_t kMaxTextLength = 1 << 16;

// Evaluates text at (x, y, z) into result: Undefined with Value 0 where F is not defined.
// text is never changed. Throws ArithmeticError for a fault that no domain rule guards.
void EvaluateExpr(const std::string& text, EvalResult& result, double x, double y, double z);

// The steps, each on its own copy of the text, writing result as EvaluateExpr does.
// A sum text begins with its sign ('+', '-' or a mark; otherwise '+' is understood) and holds
// marks; a product text may begin with a sign. A factor text holds no top-level mark but '?'.
void EvaluateSum(std::string text, EvalResult& result, double x, double y, double z);
void EvaluateProduct(std::string text, EvalResult& result, double x, double y, double z);
void EvaluateFactor(std::string text, EvalResult& result, double x, double y, double z);
void EvaluatePower(std::string text, EvalResult& result, double x, double y, double z);

// The text evaluates to undefined before any rewriting: it holds a blank, or its parentheses do
// not balance (a ')' without its '(' before it, or a '(' left open).
bool IsOutsideSyntax(std::string_view text);

}  // namespace sections
