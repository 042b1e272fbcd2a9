#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/extended.h"
#include "expr/compiled.h"
#include "expr/evaluator.h"
#include "expr_differential.h"

namespace sections::testing {

// Names each instance of a table-driven test after its row's `name`.
struct RowName {
  template <typename Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return info.param.name;
  }
};

inline EvalResult Defined(Extended value) {
  return {value, false};
}

inline EvalResult Evaluate(const std::string& text, double x = 0, double y = 0, double z = 0) {
  EvalResult result{12345, false};  // overwritten by every evaluation
  EvaluateExpr(text, result, x, y, z);
  return result;
}

// Every way the program evaluates text agrees with the text evaluator at (x, y, z): the compiled
// form, and on each of the three oblique frames' planes through the point the plane-specialised
// form and the row kernels' sign row, in a grid of 9 columns that holds the point's column
// coordinate in the 8-wide block of the row kernels (column 0) and after it (column 8). The
// grid's other points are compared too.
inline void ExpectEveryPathAgrees(const std::string& text, double x, double y, double z) {
  const CompiledExpr compiled(text);
  const double xyz[3] = {x, y, z};
  const std::pair<Variable, Variable> planes[] = {
      {Variable::Y, Variable::Z}, {Variable::X, Variable::Z}, {Variable::Y, Variable::X}};
  for (const auto& [column, row] : planes) {
    const double fixed = xyz[3 - static_cast<int>(column) - static_cast<int>(row)];
    const double at = xyz[static_cast<int>(column)];
    const std::vector<double> columns = {at, 0, 1, -1, 0.5, -2.5, 3, 1e-3, at};
    ForEveryPoint(compiled, column, row, fixed, columns, {xyz[static_cast<int>(row)]},
                  [&](const PointOutcomes& point) {
                    for (const PathOutcome& path : point.Paths) {
                      EXPECT_EQ(path.Actual, path.Expected)
                          << PathName(path, point) << " at (" << point.Xyz[0] << ", "
                          << point.Xyz[1] << ", " << point.Xyz[2] << ")";
                    }
                  });
  }
}

// The distance between a and b in units in the last place of b (extended).
inline Extended UlpsBetween(Extended a, Extended b) {
  const Extended ulp = std::nextafter(std::fabs(b), static_cast<Extended>(INFINITY)) - std::fabs(b);
  return std::fabs(a - b) / ulp;
}

// Keeps the compiler from folding library calls on constants at its own precision.
inline Extended Opaque(Extended v) {
  volatile Extended kept = v;
  return kept;
}

}  // namespace sections::testing
