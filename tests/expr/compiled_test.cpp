#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "expr/compiled.h"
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

}  // namespace
}  // namespace sections
