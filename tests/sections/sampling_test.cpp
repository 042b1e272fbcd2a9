#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include "expr/checker.h"
#include "expr/evaluator.h"
#include "fixtures.h"
#include "sections/gallery.h"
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

// The sweep of axis on state as it stands, its counters counted from zero.
SweepOutcome SweepOn(SectionState& state, Axis axis) {
  SweepOutcome outcome{Canvas(state.ClientWidth, state.ClientHeight), {}, std::nullopt};
  testing::RecordingView view;
  const SectionCounters before = state.Counters;
  SetCommandFlag(state, SweepCommand(axis));
  try {
    RunSweep(state, outcome.picture, view, axis);
  } catch (const ArithmeticError& e) {
    outcome.fault = e.kind();
  }
  outcome.counters = state.Counters;
  outcome.counters.Samples -= before.Samples;
  outcome.counters.Traces -= before.Traces;
  outcome.counters.CheckEvaluations -= before.CheckEvaluations;
  return outcome;
}

SweepOutcome Sweep(const std::string& expr, Axis axis, int n, int frequency, int resolution,
                   bool reference) {
  SectionState state = testing::DesignState(n, expr);
  state.Parameters.Frequency = frequency;
  state.Parameters.Resolution = resolution;
  state.Options.ReferenceSampling = reference;
  return SweepOn(state, axis);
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

// The gallery's surfaces draw every sweep as the text evaluator does, through whichever fast
// path their sums and planes take (the row loops, the scan over the cached sign rows).
TEST(CompiledSampling, GallerySweepsDrawTheReferencePictures) {
  for (const GallerySurface& surface : Gallery()) {
    const EquationCheck check = CheckEquation(surface.Equation);
    ASSERT_TRUE(check.Accepted()) << surface.Key;
    for (const Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
      SCOPED_TRACE(std::string(surface.Key) + " " + AxisLetter(axis));
      const SweepOutcome expected = Sweep(check.evaluable, axis, 5, 1, 2, true);
      const SweepOutcome actual = Sweep(check.evaluable, axis, 5, 1, 2, false);
      EXPECT_EQ(actual.fault, expected.fault);
      EXPECT_EQ(actual.counters.Samples, expected.counters.Samples);
      EXPECT_EQ(actual.counters.Traces, expected.counters.Traces);
      EXPECT_EQ(DifferingPixels(actual.picture, expected.picture), 0);
    }
  }
}

// One state that sweeps surface after surface and axis after axis keeps the compiled text and
// the planes specialised from sweep to sweep, and still draws each sweep as a fresh state does:
// also after a text changes and back, after a sweep that a fault ended mid-section, and where
// the crossing checks keep their verdicts (the logarithm's gap).
TEST(CompiledSampling, AKeptPreparationDrawsAsAFreshOne) {
  struct Step {
    const char* expr;
    Axis axis;
  };
  const Step steps[] = {
      {kSampleSurfaceExpr, Axis::X}, {kSampleSurfaceExpr, Axis::Z}, {"ln(x+y)-z", Axis::Z},
      {"ln(x+y)-z", Axis::Y},        {kSampleSurfaceExpr, Axis::X}, {"z-10^(300*y)", Axis::Y},
      {"z-10^(300*y)", Axis::Y},     {kSampleSurfaceExpr, Axis::Y},
  };
  SectionState kept = testing::DesignState(3, kSampleSurfaceExpr);
  kept.Parameters.Frequency = 2;
  kept.Parameters.Resolution = 2;
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.expr) + " " + AxisLetter(step.axis));
    kept.Parameters.SurfaceExpr = step.expr;
    const SweepOutcome actual = SweepOn(kept, step.axis);
    ASSERT_NE(kept.Caches.Preparation, nullptr);
    EXPECT_EQ(kept.Caches.Preparation->Text(), step.expr);
    const SweepOutcome expected = Sweep(step.expr, step.axis, 3, 2, 2, false);
    EXPECT_EQ(actual.fault, expected.fault);
    EXPECT_EQ(actual.counters.Samples, expected.counters.Samples);
    EXPECT_EQ(actual.counters.Traces, expected.counters.Traces);
    EXPECT_EQ(actual.counters.CheckEvaluations, expected.counters.CheckEvaluations);
    EXPECT_EQ(DifferingPixels(actual.picture, expected.picture), 0);
  }
}

// The sign or the fault of one sample.
struct Sample {
  int sign = 0;
  std::optional<ArithmeticError::Kind> fault;
  friend bool operator==(const Sample&, const Sample&) = default;
};
std::ostream& operator<<(std::ostream& out, const Sample& sample) {
  if (sample.fault) return out << "fault " << *sample.fault;
  return out << sample.sign;
}

// The value, undefined or fault of one evaluation, the value's 80 bits compared.
struct ValueAt {
  std::optional<ArithmeticError::Kind> fault;
  bool undefined = false;
  std::array<unsigned char, 10> bits{};
  friend bool operator==(const ValueAt&, const ValueAt&) = default;
};
std::ostream& operator<<(std::ostream& out, const ValueAt& value) {
  if (value.fault) return out << "fault " << *value.fault;
  if (value.undefined) return out << "undefined";
  for (const unsigned char byte : value.bits) out << static_cast<int>(byte) << ' ';
  return out;
}

template <typename Evaluate>
ValueAt ValueOf(Evaluate evaluate) {
  ValueAt value;
  EvalResult result;
  try {
    evaluate(result);
  } catch (const ArithmeticError& e) {
    value.fault = e.kind();
    return value;
  }
  value.undefined = result.Undefined;
  if (!result.Undefined) std::memcpy(value.bits.data(), &result.Value, value.bits.size());
  return value;
}

Sample SampleAt(const SectionContext& context, int a, int b) {
  try {
    return {SignAt(context, a, b), std::nullopt};
  } catch (const ArithmeticError& e) {
    return {0, e.kind()};
  }
}

// Every grid point, the ring around the grid that the tracer's probes reach and one more ring
// outside the cache, sampled twice through one section's cache, agree with the text evaluator:
// also where a row holds undefined points (y = 0.3, or y <= 0 in a subtracted last term) and
// faults (y > 0.82, where e^(e^(8y)) leaves Double), and whichever point of a row is sampled
// first. The values through the plane's form, which the touching search takes, are the text
// evaluator's too, bit for bit, at every point of the cache and at no point outside it.
TEST(CompiledSampling, EverySignAtMatchesTheTextEvaluator) {
  const char* const exprs[] = {kSampleSurfaceExpr, "ln(x+y)-z", "1/(y-0.3)+z", "exp(exp(8*y))*1-z",
                               "z-ln(y)"};
  int undefined = 0;
  int faults = 0;
  for (const char* expr : exprs) {
    for (const Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
      SCOPED_TRACE(std::string(expr) + " " + AxisLetter(axis));
      SectionState compiledState = testing::SmallGridState(expr);
      SectionState referenceState = testing::SmallGridState(expr);
      referenceState.Options.ReferenceSampling = true;
      Canvas canvas(testing::kSmallCanvas, testing::kSmallCanvas);
      SectionContext compiled = MakeSectionContext(compiledState, canvas, axis, 5, clRed);
      const SectionContext reference = MakeSectionContext(referenceState, canvas, axis, 5, clRed);
      SetPlaneBounds(compiled);
      SetPlaneBounds(reference);
      SectionSampler sampler(expr, GridOf(compiled), compiledState.Caches.SampleResult);
      compiled.Sampler = &sampler;
      const Layout& layout = compiledState.Layout;
      for (int pass = 0; pass < 2; ++pass) {
        // Columns from the right, so that rows are first sampled at their last column.
        for (int b = layout.PlaneTop - 2; b <= layout.PlaneBottom + 2; ++b) {
          for (int a = layout.PlaneRight + 2; a >= layout.PlaneLeft - 2; --a) {
            const Sample expected = SampleAt(reference, a, b);
            ASSERT_EQ(SampleAt(compiled, a, b), expected) << a << "," << b;
            undefined += !expected.fault && expected.sign == 0;
            faults += expected.fault.has_value();
          }
        }
      }
      for (int b = layout.PlaneTop - 2; b <= layout.PlaneBottom + 2; ++b) {
        for (int a = layout.PlaneLeft - 2; a <= layout.PlaneRight + 2; ++a) {
          const bool cached = layout.PlaneLeft - 1 <= a && a <= layout.PlaneRight + 1 &&
                              layout.PlaneTop - 1 <= b && b <= layout.PlaneBottom + 1;
          const SpacePoint p = SpaceOf(compiled, a, b);
          const ValueAt expected =
              ValueOf([&](EvalResult& r) { EvaluateExpr(expr, r, p.X, p.Y, p.Z); });
          bool held = true;  // a fault is raised only where the point is held
          const ValueAt value = ValueOf([&](EvalResult& r) { held = sampler.PlaneValue(a, b, r); });
          ASSERT_EQ(held, cached) << a << "," << b;
          if (held) {
            ASSERT_EQ(value, expected) << a << "," << b;
          }
        }
      }
    }
  }
  EXPECT_GT(undefined, 0);
  EXPECT_GT(faults, 0);
}

}  // namespace
}  // namespace sections
