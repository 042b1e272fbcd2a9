#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fixtures.h"
#include "sections/sweep.h"

namespace sections {
namespace {

// What a sweep left behind: the picture, how often it sampled and traced, and the fault that
// ended it, if any.
struct SweepOutcome {
  Canvas picture;
  SectionCounters counters;
  std::optional<ArithmeticError::Kind> fault;
};

SweepOutcome Sweep(const std::string& expr, Axis axis, int n, int frequency, int resolution,
                   bool reference) {
  SectionState state = testing::DesignState(n, expr);
  state.Frequency = frequency;
  state.Resolution = resolution;
  state.ReferenceSampling = reference;
  SweepOutcome outcome{Canvas(state.ClientWidth, state.ClientHeight), {}, std::nullopt};
  testing::RecordingView view;
  SetCommandFlag(state, SweepCommand(axis));
  try {
    RunSweep(state, outcome.picture, view, axis);
  } catch (const ArithmeticError& e) {
    outcome.fault = e.kind();
  }
  outcome.counters = state.Counters;
  return outcome;
}

int DifferingPixels(const Canvas& a, const Canvas& b) {
  int differing = 0;
  for (int row = 0; row < a.Height(); ++row) {
    for (int column = 0; column < a.Width(); ++column)
      differing += a.Pixel(column, row) != b.Pixel(column, row);
  }
  return differing;
}

// The compiled form and the sign cache behind SignAt draw every sweep pixel for pixel as the text
// evaluator does, sampling the same points in the same order: also where F is undefined (the
// logarithm left of x + y = 0, the root below its axis) and where a sample faults (a power
// beyond Double for y > 1.027), which ends the sweep at the same sample.
TEST(CompiledSampling, SweepsDrawTheReferencePictures) {
  struct Case {
    const char* expr;
    int n;
    int frequency;
    int resolution;
    bool faults;
  };
  const Case cases[] = {
      {kSampleSurfaceExpr, 5, 2, 2, false}, {"ln(x+y)-z", 3, 2, 2, false},
      {"x^2+y^2+z^2-4", 4, 1, 4, false},    {"r2(y)*sin(3*x)-z/2", 3, 1, 2, false},
      {"z-10^(300*y)", 2, 2, 2, true},
  };
  for (const Case& c : cases) {
    for (const Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
      SCOPED_TRACE(std::string(c.expr) + " " + AxisLetter(axis));
      const SweepOutcome expected = Sweep(c.expr, axis, c.n, c.frequency, c.resolution, true);
      const SweepOutcome actual = Sweep(c.expr, axis, c.n, c.frequency, c.resolution, false);
      EXPECT_EQ(expected.fault.has_value(), c.faults);
      EXPECT_EQ(actual.fault, expected.fault);
      EXPECT_EQ(actual.counters.Samples, expected.counters.Samples);
      EXPECT_EQ(actual.counters.Traces, expected.counters.Traces);
      if (!c.faults) {
        EXPECT_GT(testing::PixelsOfColor(expected.picture, SweepColor(axis)).size(), 0u);
      }
      EXPECT_EQ(DifferingPixels(actual.picture, expected.picture), 0);
    }
  }
}

}  // namespace
}  // namespace sections
