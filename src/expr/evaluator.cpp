/*
 * Evaluates an expression by cutting its text into smaller texts until variables and numbers are
 * left. Expr checks the text, marks its operators and hands it to Sum or Product; Sum calls
 * Product for its terms, Product calls Factor for its factors, and Factor goes on to Power or back
 * to Expr for a group or argument. Sum and Product reuse the caller's result as scratch for their
 * pieces, so an undefined piece is already the answer when they stop early. The steps below Expr
 * rely on its checks and marks.
 */
#include "expr/evaluator.h"

#include <utility>

#include "expr/functions.h"
#include "expr/number.h"
#include "expr/precision.h"
#include "expr/rewriting.h"

namespace sections {

namespace {

struct Point {
  double x, y, z;
};

// level is the nesting level of EvaluateExpr calls (0 for the call from outside).
void Expr(std::string text, EvalResult& result, const Point& point, int level);
void Sum(std::string text, EvalResult& result, const Point& point, int level);
void Product(std::string text, EvalResult& result, const Point& point, int level);
void Factor(std::string text, EvalResult& result, const Point& point, int level);
void Power(std::string text, EvalResult& result, const Point& point, int level);

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// How deep the parentheses of text nest: "x" 0, "(x)+(y)" 1, "f((x))" 2.
std::size_t ParenthesisDepth(std::string_view text) {
  long long depth = 0;
  long long deepest = 0;
  for (const char c : text) {
    if (c == '(' && ++depth > deepest) deepest = depth;
    if (c == ')') --depth;
  }
  return static_cast<std::size_t>(deepest);
}

// EvaluateExpr at nesting level `level` gives undefined for text without reading it further:
// text is empty, outside the syntax, too long, or nests too deep for the level.
bool IsRejectedAtLevel(std::string_view text, int level) {
  // The order matters: the parentheses are known to balance before their depth is counted. At
  // level 0 a depth of 511 passes and 512 is rejected.
  return text.empty() || text.size() > kMaxTextLength || IsOutsideSyntax(text) ||
         static_cast<std::size_t>(level) + ParenthesisDepth(text) >=
             static_cast<std::size_t>(kMaxNesting);
}

void Expr(std::string text, EvalResult& result, const Point& point, int level) {
  if (IsRejectedAtLevel(text, level)) {
    result = UndefinedResult;
    return;
  }
  MarkOperators(text);
  // Sum and Product get level + 1 and Factor passes it on unchanged, so level grows by one per
  // nested Expr call.
  if (FirstMark(PlusMark, text) != kNoPosition) {
    Sum(std::move(text), result, point, level + 1);
  } else {
    Product(std::move(text), result, point, level + 1);
  }
}

void Sum(std::string text, EvalResult& result, const Point& point, int level) {
  if (text.empty()) {
    result = UndefinedResult;
    return;
  }
  // The leading sign must be a mark so that the first term also arrives with its operation: -x+y
  // runs as 0 - x + y, and x+y, given a plus mark in front, as 0 + x + y.
  if (text[0] == '+') {
    text[0] = PlusMark;
  } else if (text[0] == '-') {
    text[0] = MinusMark;
  } else if (text[0] != PlusMark && text[0] != MinusMark) {
    text.insert(text.begin(), PlusMark);
  }
  double sum = 0.0;
  const bool defined = ForEachPiece(text, PlusMark, [&](char operation, std::string_view term) {
    Product(std::string(term), result, point, level);
    if (result.Undefined) return false;
    const double value = RoundToDouble(result.Value);
    sum = operation == PlusMark ? AddRounded(sum, value) : SubtractRounded(sum, value);
    return true;
  });
  if (!defined) return;
  result.Value = sum;
}

void Product(std::string text, EvalResult& result, const Point& point, int level) {
  if (text.empty()) {
    result = UndefinedResult;
    return;
  }
  const char sign = text[0];
  if (sign == '+' || sign == '-') text.erase(0, 1);
  if (FirstMark(TimesMark, text) == kNoPosition) {
    Factor(std::move(text), result, point, level);
    // An undefined result is left alone, since negating its 0 would give -0 and break exact
    // equality with UndefinedResult.
    if (!result.Undefined && sign == '-') result.Value = -result.Value;
    return;
  }
  // With a mark in front, x/y splits into *x and /y and runs as 1 * x / y. A text that already
  // starts with a mark, such as *x, now begins with an empty piece and is undefined.
  text.insert(text.begin(), TimesMark);
  double product = 1.0;
  const bool defined =
      ForEachPiece(text, TimesMark, [&](char operation, std::string_view factor_text) {
        Factor(std::string(factor_text), result, point, level);
        if (result.Undefined) return false;
        const double factor = RoundToDouble(result.Value);
        if (operation == TimesMark) {
          product = MultiplyRounded(product, factor);
          return true;
        }
        // The divisor is tested after rounding to Double, so 1/exp(-800) is undefined too: e^-800
        // is nonzero in extended but far below the smallest Double.
        if (factor == 0) {
          result = UndefinedResult;
          return false;
        }
        product = DivideRounded(product, factor);
        return true;
      });
  if (!defined) return;
  result.Value = sign == '-' ? -product : product;
}

void Factor(std::string text, EvalResult& result, const Point& point, int level) {
  if (text.empty()) {
    result = UndefinedResult;
    return;
  }
  if (text.find(PowerMark) != std::string::npos) {
    Power(std::move(text), result, point, level);
    return;
  }
  const std::size_t open = text.find('(');
  if (open == std::string::npos) {
    switch (text[0]) {
      case 'x':
        result.Value = point.x;
        break;
      case 'y':
        result.Value = point.y;
        break;
      case 'z':
        result.Value = point.z;
        break;
      default:
        result.Value = ConvertNumber(text);
        break;
    }
    result.Undefined = false;
    return;
  }
  // The name is the text before the first '('; the argument lies between that '(' and the last
  // character, both excluded (empty when the '(' is the last character).
  const std::string name = text.substr(0, open);
  // The last character must go first: for "sin(" the erase leaves an empty string, on which
  // pop_back would be undefined behaviour. "sin(x)" becomes "sin(x", then "x".
  text.pop_back();
  text.erase(0, open + 1);
  Expr(std::move(text), result, point, level);
  if (!name.empty() && !result.Undefined) ApplyFunction(name, result);
}

void Power(std::string text, EvalResult& result, const Point& point, int level) {
  // Powers group from the right, so one cut at the first mark is enough: 2^3^2 is 2^(3^2) = 512.
  GroupPowers(text);
  const std::size_t p = text.find(PowerMark);
  if (p == std::string::npos) {  // only through EvaluatePower on a text without a power
    Factor(std::move(text), result, point, level);
    return;
  }
  // CombinePower needs both values at once, so each gets its own record. A fault in the exponent
  // is raised even when the base is undefined.
  EvalResult base;
  EvalResult exponent;
  Factor(text.substr(0, p), base, point, level);
  text.erase(0, p + 1);
  Factor(std::move(text), exponent, point, level);
  result = CombinePower(base, exponent);
}

}  // namespace

bool IsOutsideSyntax(std::string_view text) {
  long long depth = 0;
  for (const char c : text) {
    if (IsBlank(c)) return true;
    if (c == '(') ++depth;
    // Stopping at the first surplus ')' rejects "x)(y", whose counts alone would balance.
    if (c == ')' && --depth < 0) return true;
  }
  return depth != 0;
}

void EvaluateExpr(const std::string& text, EvalResult& result, double x, double y, double z) {
  Expr(text, result, {x, y, z}, 0);
}

// Enters below Expr, so this text itself is neither checked nor marked; groups inside it still
// are.
void EvaluateSum(std::string text, EvalResult& result, double x, double y, double z) {
  Sum(std::move(text), result, {x, y, z}, 0);
}

void EvaluateProduct(std::string text, EvalResult& result, double x, double y, double z) {
  Product(std::move(text), result, {x, y, z}, 0);
}

void EvaluateFactor(std::string text, EvalResult& result, double x, double y, double z) {
  Factor(std::move(text), result, {x, y, z}, 0);
}

void EvaluatePower(std::string text, EvalResult& result, double x, double y, double z) {
  Power(std::move(text), result, {x, y, z}, 0);
}

}  // namespace sections
