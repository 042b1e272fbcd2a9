#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <numbers>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "expr/compiled.h"
#include "expr/evaluator.h"
#include "expr_differential.h"

namespace sections {
namespace {

// A fixed slice of the long differential run (expr_bench --differential=N).
TEST(CompiledDifferential, MatchesTextEvaluatorOnRandomTexts) {
  const DifferentialReport report = RunDifferential(12345u, 2000);
  std::ostringstream text;
  text << report;
  EXPECT_EQ(report.Mismatches, 0) << text.str();
  // The slice must reach the rare outcomes, or it proves little.
  EXPECT_GT(report.Undefined, 0) << text.str();
  EXPECT_GT(report.Faults, 0) << text.str();
}

// A row of signs takes the running total in Doubles two columns a step, where an extended
// step rounded to Double is the Double sum unless its first rounding lands on a midpoint of two
// Doubles: then (and next to it, at powers of two, near overflow, at undefined and faulting
// parts) the columns must come out as the text evaluator's. On the plane z = 1 (y per column, x
// per row) "x+y-z" holds x per row, y per column and z per section; 1 + (2^-53 + 2^-70) is
// 1 + 2^-52 in one rounding but 1 in two, so the sign of the total less 1 tells them apart.
TEST(PlaneEvaluator, RowSignsFollowTheDoubleRoundingOfEveryStep) {
  const double hard[] = {0x1p-53 + 0x1p-70,
                         -0x1p-53 - 0x1p-70,
                         0x1p-53,
                         -0x1p-54 - 0x1p-75,
                         0x1p-54 + 0x1p-75,
                         0x1p-53 - 0x1p-70,
                         0.25,
                         -3,
                         1e300,
                         -1.5e308,
                         0x1p-1074,
                         0,
                         0x1.8p-53,
                         2.0 / 3,
                         -1,
                         0x1p-60};
  const std::vector<double> columns(std::begin(hard), std::end(hard));
  const std::vector<double> rows = {1, -1, 0.5, 1e308, 0x1p-1000, 3};
  const char* const texts[] = {"x+y-z",         "x-y+z",         "y+x-z",     "x+y+y-z",
                               "ln(y)+x-z",     "x+y-z+r2(x)",   "y-z+x",     "x+1/y-z",
                               "x+y*1E300*y-z", "x+y-z-y-y+y*y", "(x+y)^2-z", "r2(x+y)-z"};
  for (const char* text : texts) {
    const CompiledExpr compiled(text);
    PlaneEvaluator plane(compiled, Variable::Y, Variable::X);
    plane.Prepare(1, columns, rows);
    for (std::size_t j = 0; j < rows.size(); ++j) {
      std::vector<std::int8_t> signs(columns.size());
      plane.SignRow(j, signs.data());
      for (std::size_t i = 0; i < columns.size(); ++i) {
        const Outcome expected =
            OutcomeOf([&](EvalResult& r) { EvaluateExpr(text, r, rows[j], columns[i], 1); });
        EXPECT_EQ(OutcomeOfSign(signs[i], expected), SignClassOf(expected))
            << text << " at x = " << rows[j] << ", y = " << columns[i];
      }
    }
  }
}

// Every path of the compiled text on every plane (each pair of distinct column and row
// variables, the third at fixed) against the text evaluator, at each column and row value.
void ExpectEveryPlaneAsTextEvaluator(const char* text, double fixed,
                                     const std::vector<double>& columnValues,
                                     const std::vector<double>& rowValues) {
  const CompiledExpr compiled(text);
  const Variable kVariables[] = {Variable::X, Variable::Y, Variable::Z};
  for (const Variable column : kVariables) {
    for (const Variable row : kVariables) {
      if (row == column) continue;
      ForEveryPoint(compiled, column, row, fixed, columnValues, rowValues,
                    [&](const PointOutcomes& point) {
                      for (const PathOutcome& path : point.Paths) {
                        ASSERT_EQ(path.Actual, path.Expected)
                            << PathName(path, point) << " \"" << text << "\" at (" << point.Xyz[0]
                            << ", " << point.Xyz[1] << ", " << point.Xyz[2] << ")";
                      }
                    });
    }
  }
}

// A sum with one part held per column and the rest held per row or section signs a row by one
// comparison with a threshold found by the sum's own steps. Each text below has one part in x
// and fixed parts in y and z, so that on the planes with x per column the threshold decides:
// large parts that cancel, columns on and next to the midpoints where a step's two roundings
// part from one (1 + 2^-53 + 2^-70 is 1 in two roundings), subnormals, -0 and +0, parts at and
// near the modest bound and overflow, undefined and faulting columns, and rows whose threshold
// lies beyond every column. Every plane takes every text, so the other paths meet them too.
TEST(PlaneEvaluator, ThresholdRowsAreTheTextEvaluators) {
  const char* const texts[] = {"y+x-z",       "y-x+z",        "x+y-z",
                               "x-y-z",       "z-x-y+z*y",    "y+z+x",
                               "y+x+z+z+y",   "y-x-z-y-z",    "y*1E300+x-y*1E300-z",
                               "x*x-y-z",     "ln(x)+y-z",    "y-exp(x)*1E300+z",
                               "y-1/x+z",     "y+x-z+1E-320", "-x+y-z",
                               "2*z-x^2+y^2", "y+z-x*1E-300", "y-z+x-y-y"};
  const double wide[] = {-0.0,
                         0.0,
                         0x1p-1074,
                         -0x1p-1074,
                         0x1p-1022 - 0x1p-1074,
                         0x1p-53,
                         0x1p-53 + 0x1p-70,
                         0x1p-53 + 0x1p-64,
                         0x1p-53 + 0x1p-63,
                         0x1p-53 - 0x1p-70,
                         -0x1p-53 - 0x1p-70,
                         -0x1p-54 - 0x1p-75,
                         0x1.8p-53,
                         0x1p-52,
                         1,
                         -1,
                         1 + 0x1p-52,
                         2.0 / 3,
                         -3,
                         0.5,
                         1e300,
                         -1e300,
                         0x1p1000,
                         std::nextafter(0x1p1000, 0.0),
                         -0x1p1000,
                         -std::nextafter(0x1p1000, 0.0),
                         1.7e308,
                         -1.7e308,
                         0x1p1023,
                         1000};
  const double rows[] = {0,     -0.0,     1,        -1,        0x1p-53,        1 + 0x1p-52,
                         1e300, -0x1p999, 0x1p1000, 0x1p-1074, -0x1p-1074 * 3, 1e10,
                         -1e10, 0.5,      1.5e308};
  const double fixedValues[] = {1, 0, -0x1p-1074, 0x1p999, 0x1p-53 + 0x1p-70, -1e10};
  // A narrow row puts most thresholds beyond its least or greatest column.
  const double narrow[] = {-2, -1.5, -1, -0.5, -0.0, 0.0, 0x1p-1074, 0.5, 1, 1 + 0x1p-52, 1.5, 2};
  const std::vector<double> columnSets[] = {{std::begin(wide), std::end(wide)},
                                            {std::begin(narrow), std::end(narrow)}};
  const std::vector<double> rowValues(std::begin(rows), std::end(rows));
  for (const char* text : texts) {
    for (const double fixed : fixedValues) {
      for (const std::vector<double>& columnValues : columnSets)
        ExpectEveryPlaneAsTextEvaluator(text, fixed, columnValues, rowValues);
    }
  }
}

// A plane fills its caches a part at a time across all its columns or rows. A point whose part
// faults there is filled alone, as is one that the part's own steps never take to the fault: an
// undefined operand ends a sum or product before the operands after it. Each text below has parts
// in x that fault, are undefined or both at some of the values; every plane takes every text.
TEST(PlaneEvaluator, FillsAcrossAPlaneAreTheTextEvaluators) {
  const char* const texts[] = {"r2(x-1000)+exp(x)+y-z", "ln(-x)*exp(x)-y",    "exp(x)^2+y*z",
                               "sin(exp(x)*y)+z",       "-exp(x)/ln(x)+y",    "1E300*x*x/(x-3)+y-z",
                               "y+(r2(-x)+exp(x))^2-z", "-(exp(x)+1E400*y)+z"};
  const std::vector<double> values = {-800, -1, -0.0, 0, 1, 3, 700, 710, 999, 1000, 1e4};
  for (const char* text : texts) {
    for (const double fixed : {1.0, 710.0})
      ExpectEveryPlaneAsTextEvaluator(text, fixed, values, values);
  }
}

// The tangent's bound holds only where no pole lies within its argument's reach: at and next to
// the Doubles nearest to pi/2 and 3 pi/2, where the exact value is about 1.6e16, the sign filter
// must leave nothing to chance, as beyond 2^30 and at the zeros of the tangent. The product of
// the last two values is the Double just above pi/2 when rounded once, but the one just below
// when rounded to extended first, as the interpreter does: the tangents of the two have
// opposite signs.
TEST(PlaneEvaluator, TangentsNextToTheirPolesAreTheTextEvaluators) {
  const char* const texts[] = {"tg(x)+y-z",     "tg(x*y)-z",     "tg(20*x)+tg(20*y)-z",
                               "z*tg(x)-tg(y)", "(tg(x)-y)^2-z", "tg(x)/tg(y)+z"};
  std::vector<double> values = {-0.0,
                                0.0,
                                0x1p-1074,
                                1,
                                -1,
                                3.5,
                                0x1p30,
                                -0x1p30,
                                0x1p31,
                                1e300,
                                1.5707963256934219,
                                1.0000000007012206};
  for (const double pole : {std::numbers::pi / 2, 3 * std::numbers::pi / 2, std::numbers::pi / 40,
                            -std::numbers::pi / 2, std::numbers::pi}) {
    double near = pole;
    for (int k = 0; k < 3; ++k) near = std::nextafter(near, 0.0);
    for (int k = 0; k < 7; ++k, near = std::nextafter(near, 2 * pole)) values.push_back(near);
    values.push_back(pole * (1 + 1e-9));
  }
  for (const char* text : texts) {
    for (const double fixed : {1.0, std::numbers::pi / 2, 0x1p30})
      ExpectEveryPlaneAsTextEvaluator(text, fixed, values, values);
  }
}

// Where a term depends on both the column and the row, a row's signs are first decided in
// Doubles within a bound of the exact value. On the plane z = h (x per column, y per row),
// "f-z" with h the text evaluator's own value of f at one point, or one step of a Double either
// side of it, puts that point at or next to zero, where a sign from Doubles alone would be a
// guess: every point of the row must still come out as the text evaluator's. The last texts
// have a divisor beyond 2^512, whose square overflows, under a value of a large relative error,
// and squares and square roots taken in the pass of the sum they read and on their own.
TEST(PlaneEvaluator, RowSignsNextToZeroAreTheTextEvaluators) {
  const char* const surfaces[] = {"x*y",
                                  "sin(x*y)",
                                  "exp(x*y)",
                                  "ln(x*x+y*y)",
                                  "r2(x*x+y*y)",
                                  "x^2*y^3",
                                  "cos(x)*sin(y)",
                                  "x/y",
                                  "lg(abs(x*y))",
                                  "pig(x*y)+dog(x/y)",
                                  "r3(x*y)",
                                  "-sin(x*y)",
                                  "2^(x*y)",
                                  "(x*y)^0.5",
                                  "x*y^-2+1/3",
                                  "exp(exp(sin(x*y)+3))/1E160",
                                  "(sin(x*y)+y)^2",
                                  "r2(sin(x*y)+y)",
                                  "(r2(x*x+y*y)-2)^2",
                                  "(cos(x)*y)^2-r2(exp(y)*x*x)",
                                  "tg(x*y)",
                                  "tg(x)*tg(y)+1/3"};
  const std::vector<double> columns = {-2.75, -1, -0.3, 0.1, 0.7, 1.3, 2.2, 3.5, 7.25, 10};
  const std::vector<double> rows = {-3.1, -0.45, 0.2, 1.7, 5.5};
  std::vector<std::int8_t> signs(columns.size());
  for (const char* surface : surfaces) {
    const CompiledExpr f(surface);
    const CompiledExpr compiled(std::string(surface) + "-z");
    PlaneEvaluator plane(compiled, Variable::X, Variable::Y);
    for (std::size_t at = 0; at < columns.size(); at += 3) {
      for (std::size_t j0 = 0; j0 < rows.size(); ++j0) {
        EvalResult r;
        f.Evaluate(r, columns[at], rows[j0], 0);
        if (r.Undefined) continue;
        const double value = static_cast<double>(r.Value);
        for (const double h :
             {value, std::nextafter(value, 1e300), std::nextafter(value, -1e300)}) {
          plane.Prepare(h, columns, rows);
          for (std::size_t j = 0; j < rows.size(); ++j) {
            plane.SignRow(j, signs.data());
            for (std::size_t i = 0; i < columns.size(); ++i) {
              const Outcome expected = OutcomeOf(
                  [&](EvalResult& e) { EvaluateExpr(compiled.Text(), e, columns[i], rows[j], h); });
              ASSERT_EQ(OutcomeOfSign(signs[i], expected), SignClassOf(expected))
                  << compiled.Text() << " at x = " << columns[i] << ", y = " << rows[j]
                  << ", z = " << h;
            }
          }
        }
      }
    }
  }
}

// The tree is cut where the text evaluator cuts: a leading run of numbers folded into a held
// start, a faulting number held until it is met, a text outside the syntax left as text. On a
// plane, what depends on less than the sample is read from the caches, and a leading run of a
// sum that depends on the row alone is one held running total.
TEST(CompiledPrint, ShowsTheCutAndTheHeldParts) {
  struct Row {
    const char* text;
    const char* compiled;
    const char* yzPlane;  // x fixed, y per column, z per row
  };
  const Row rows[] = {
      {"2*z-x^2+y^2", "sum(+ product(2, * z), - power(x, 2), + power(y, 2))",
       "sum(row[0], + column[0])"},
      {"-sin(x)/2+1e999*y",
       "sum(- product(* sin(x), / 2), + product(* fault(Floating point overflow), * y))",
       "column[0]"},
      {"3-r2(x)*(y+z)", "sum(3, - product(* r(x), * sum(+ y, + z)))",
       "sum(section[0], - product(section[1], * sum(column[0], + row[0])))"},
      {"x y", "x y", "x y"},
  };
  for (const Row& row : rows) {
    const CompiledExpr compiled(row.text);
    EXPECT_EQ(compiled.Print(), row.compiled) << row.text;
    EXPECT_EQ(PlaneEvaluator(compiled, Variable::Y, Variable::Z).Print(), row.yzPlane) << row.text;
  }
}

// With one variable as both column and row no coordinate is left to fix.
TEST(PlaneEvaluator, RefusesTheSameVariableAsColumnAndRow) {
  for (const char* text : {"2*z-x^2+y^2", "x y"}) {
    const CompiledExpr compiled(text);
    for (const Variable v : {Variable::X, Variable::Y, Variable::Z}) {
      EXPECT_THROW(PlaneEvaluator(compiled, v, v), std::invalid_argument) << text;
    }
    EXPECT_NO_THROW(PlaneEvaluator(compiled, Variable::Z, Variable::X)) << text;
  }
}

// Whether every value the compiled text gives at points of the box lo..hi lies within its bound
// there, where it has one, and every bound of its Double within the bound of those: at the
// corners, next to them and at random points inside. Counts the boxes bounded.
void ExpectValuesWithinBound(const std::string& text, const std::array<double, 3>& lo,
                             const std::array<double, 3>& hi, std::mt19937& random, int& bounded) {
  const CompiledExpr compiled(text);
  double low = 0;
  double high = 0;
  double rounding = 0;
  if (!compiled.Bound(lo.data(), hi.data(), low, high, rounding)) return;
  ++bounded;
  EXPECT_LE(low, high) << text;
  for (int p = 0; p < 72; ++p) {
    std::array<double, 3> xyz;
    for (std::size_t v = 0; v < 3; ++v) {
      if (p < 8) {
        xyz[v] = (p >> v) & 1 ? hi[v] : lo[v];
      } else if (p < 16) {
        xyz[v] = (p >> v) & 1 ? std::nextafter(hi[v], lo[v]) : std::nextafter(lo[v], hi[v]);
      } else {
        xyz[v] = lo[v] + (hi[v] - lo[v]) * std::uniform_real_distribution<double>(0, 1)(random);
      }
      xyz[v] = std::clamp(xyz[v], lo[v], hi[v]);
    }
    double value = 0;
    double bound = 0;
    if (compiled.Approximate(xyz[0], xyz[1], xyz[2], value, bound)) {
      EXPECT_LE(bound, rounding) << text << " at " << xyz[0] << ", " << xyz[1] << ", " << xyz[2];
    }
    const Outcome outcome =
        OutcomeOf([&](EvalResult& r) { compiled.Evaluate(r, xyz[0], xyz[1], xyz[2]); });
    if (outcome.state != Outcome::State::Value) continue;
    EXPECT_TRUE(low <= outcome.value && outcome.value <= high)
        << text << " at " << xyz[0] << ", " << xyz[1] << ", " << xyz[2] << ": "
        << static_cast<double>(outcome.value) << " outside [" << low << ", " << high << "]";
  }
}

// The bounds of a text over a box hold every value it gives there and every bound of its
// Doubles: random texts over random boxes, and boxes where a function turns, a cancellation
// loses digits or a pole is near.
TEST(CompiledBound, HoldsEveryValueInItsBox) {
  std::mt19937 random(7);
  int bounded = 0;
  struct Case {
    const char* text;
    std::array<double, 3> lo;
    std::array<double, 3> hi;
  };
  const Case cases[] = {
      {"sin(x)-y", {1.5, 0, 0}, {1.7, 1e-9, 0}},
      {"cos(x)*z", {3, 0, -1}, {3.3, 0, 1}},
      {"sh(x)-x", {-1e-6, 0, 0}, {1e-6, 0, 0}},
      {"th(x)-x", {-1e-5, 0, 0}, {1e-5, 0, 0}},
      {"x^3-y", {-2, 0, 0}, {1, 1, 0}},
      {"tg(x)-1", {1.4, 0, 0}, {1.5, 0, 0}},
      {"1/(x-y)", {1, -1, 0}, {2, 0.5, 0}},
      {"r2(x-1)+y", {0, 0, 0}, {3, 1, 0}},
      {"ln(x*y)-z", {0.5, 0.5, -1}, {2, 3, 1}},
      {"2^x-y^(-2)", {-3, 0.5, 0}, {3, 2, 0}},
      {"(z-sin(10*x)*cos(10*y))^2", {-1, -1, 0.5}, {-0.9, -0.8, 0.5}},
      {"abs(z-sin(3*x))", {0.1, -3, 0.2}, {0.2, 3, 0.2}},
      {"ch(x)-1-x^2/2", {-1e-4, 0, 0}, {1e-4, 0, 0}},
      {"pig(x/y)", {-5, 1, 0}, {5, 2, 0}},
      {"tg(x)", {1.5, 0, 0}, {1.6, 0, 0}},
  };
  for (const Case& c : cases) ExpectValuesWithinBound(c.text, c.lo, c.hi, random, bounded);
  // Every box but the last, which holds a pole of the tangent.
  EXPECT_EQ(bounded, static_cast<int>(std::size(cases)) - 1);
  TextGenerator generator(24);
  const double widths[] = {0, 0x1p-40, 0.01, 0.5, 3};
  bounded = 0;
  for (int t = 0; t < 20000; ++t) {
    const std::string text = generator.Text();
    std::array<double, 3> lo;
    std::array<double, 3> hi;
    for (std::size_t v = 0; v < 3; ++v) {
      lo[v] = std::fmod(generator.Coordinate(), 10);
      hi[v] = lo[v] + widths[std::uniform_int_distribution<std::size_t>(0, 4)(random)];
    }
    ExpectValuesWithinBound(text, lo, hi, random, bounded);
  }
  // Enough of them bounded to prove something.
  EXPECT_GT(bounded, 1000);
}

}  // namespace
}  // namespace sections
