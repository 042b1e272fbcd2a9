#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/extended.h"
#include "expr/evaluator.h"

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
