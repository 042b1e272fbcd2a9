#include <gtest/gtest.h>

#include <sstream>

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

}  // namespace
}  // namespace sections
