// libFuzzer target: an expression text through every way the program evaluates it, compared bit
// for bit with the text evaluator at grid points of every plane, and through the equation
// checker, whose accepted forms must lie inside the evaluator's syntax. Any difference in value,
// undefinedness or fault, and any accepted form outside the syntax, aborts with the text.
//
// Input: the text up to the first newline (at most 255 bytes, as the program holds); the bytes
// after it choose, plane by plane, the number of columns and then the points, one byte a
// coordinate (see CoordinateOf). When they run out, a fixed sequence of special values continues,
// so a plain text is a complete input.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expr/checker.h"
#include "expr/compiled.h"
#include "expr/evaluator.h"
#include "expr_differential.h"
#include "syntax_audit.h"

namespace sections {
namespace {

// Columns per row: at least one full 8-wide block of the row kernels, then tails of every length
// from 0 to 8 and both parities for the loops that take two columns a step.
constexpr std::size_t kFewestColumns = 9;
constexpr std::size_t kColumnCounts = 9;
constexpr std::size_t kRows = 2;

// The values that probe the edges of the arithmetic: zeros of both signs, units, halves, grid
// steps of the section window, magnitudes near overflow and underflow, subnormals.
constexpr double kSpecial[] = {
    0.0,
    -0.0,
    1.0,
    -1.0,
    0.5,
    -2.5,
    2.0,
    3.0,
    1e300,
    -1e300,
    1e-300,
    -1e-300,
    std::numeric_limits<double>::denorm_min(),
    -std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::min() / 3,
    -std::numeric_limits<double>::min(),
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
    1.0 / 52,
    -260.0 / 52,
    0.1,
    10.0,
    -7.0,
    1e19,
};
constexpr std::size_t kSpecialCount = std::size(kSpecial);

// Byte b as a coordinate: a special value, else from kSpecialCount on a grid coordinate
// (b - 128) / 26, as the section window samples them at N = 5.
double CoordinateOf(std::uint8_t b) {
  if (b < kSpecialCount) return kSpecial[b];
  return (static_cast<int>(b) - 128) / 26.0;
}

// The point-choosing bytes of an input, then the bytes 0, 1, 2, ...: the specials first.
class Choices {
 public:
  explicit Choices(std::string_view bytes) : bytes_(bytes) {}
  double Next() { return CoordinateOf(NextByte()); }
  std::uint8_t NextByte() {
    if (next_ < bytes_.size()) return static_cast<std::uint8_t>(bytes_[next_++]);
    return static_cast<std::uint8_t>(fallback_++ % 256);
  }

 private:
  std::string_view bytes_;
  std::size_t next_ = 0;
  std::size_t fallback_ = 0;
};

[[noreturn]] void Report(const std::string& text, const PointOutcomes& point,
                         const PathOutcome& path) {
  std::cerr.precision(17);
  std::cerr << "\nmismatch of the " << PathName(path, point) << "\n  text \"" << text
            << "\"\n  at (" << point.Xyz[0] << ", " << point.Xyz[1] << ", " << point.Xyz[2]
            << ")\n  expected " << path.Expected << "\n  got      " << path.Actual << std::endl;
  std::abort();
}

// Every path of the program at the points of one plane's grid that choices give.
void CheckPlane(const std::string& text, const CompiledExpr& compiled, Variable column,
                Variable row, Choices& choices) {
  std::vector<double> columns(kFewestColumns + choices.NextByte() % kColumnCounts), rows(kRows);
  const double fixed = choices.Next();
  for (double& value : columns) value = choices.Next();
  for (double& value : rows) value = choices.Next();
  ForEveryPoint(compiled, column, row, fixed, columns, rows, [&](const PointOutcomes& point) {
    for (const PathOutcome& path : point.Paths) {
      if (!(path.Actual == path.Expected)) Report(text, point, path);
    }
  });
}

// The text through every path at the points that pointBytes choose.
void CheckEvaluationPaths(const std::string& text, std::string_view pointBytes) {
  Choices choices(pointBytes);
  const CompiledExpr compiled(text);
  // Every ordered pair of variables: the oblique frames' planes and the flat frames' among them.
  constexpr Variable kVariables[] = {Variable::X, Variable::Y, Variable::Z};
  for (const Variable column : kVariables) {
    for (const Variable row : kVariables) {
      if (column != row) CheckPlane(text, compiled, column, row, choices);
    }
  }
}

[[noreturn]] void CheckerFault(const std::string& text, const EquationCheck& check,
                               const std::string& why) {
  std::cerr << "\nthe equation checker accepts \"" << text << "\" as \"" << check.evaluable
            << "\", but " << why << std::endl;
  std::abort();
}

// The equation checker: whatever it accepts has an evaluable form that the evaluator reads inside
// its syntax, within the length it is given, and that form goes through every path as well; a
// refusal lies within the text and has its message in both languages.
void CheckEquationChecker(const std::string& text, std::string_view pointBytes) {
  const EquationCheck check = CheckEquation(text);
  if (!check.Accepted()) {
    if (check.offset > text.size()) {
      std::cerr << "\nthe refusal of \"" << text << "\" lies beyond it, at byte " << check.offset
                << std::endl;
      std::abort();
    }
    for (const MessageLanguage language : {MessageLanguage::Russian, MessageLanguage::English}) {
      if (EquationMessage(check, language).empty()) {
        std::cerr << "\nthe refusal of \"" << text << "\" has no message" << std::endl;
        std::abort();
      }
    }
    return;
  }
  SyntaxAudit audit;
  if (const std::optional<std::string> outside = audit.Expression(check.evaluable))
    CheckerFault(text, check, "the evaluator reads " + *outside + " outside the syntax");
  if (!audit.sawVariable) CheckerFault(text, check, "it holds no variable");
  if (RewrittenLength(check.evaluable) > kLongestEvaluatedText)
    CheckerFault(text, check, "it is too long once rewritten");
  if (check.evaluable != text) CheckEvaluationPaths(check.evaluable, pointBytes);
}

}  // namespace
}  // namespace sections

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sections;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  const std::string text(input.substr(0, newline));
  if (text.size() > kLongestEvaluatedText) return -1;
  const std::string_view pointBytes =
      newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
  CheckEvaluationPaths(text, pointBytes);
  CheckEquationChecker(text, pointBytes);
  return 0;
}
