// Honest sections: a sign change is a crossing only where F passes through 0; zeros that touch
// without a change of sign are drawn; what each section consists of is said.
#include "sections/section_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "expr/checker.h"
#include "fixtures.h"
#include "scene/box.h"
#include "sections/gallery.h"
#include "sections/section.h"
#include "sections/section_observer.h"
#include "sections/sweep.h"
#include "sections/touching.h"

namespace sections {
namespace {

using testing::DesignState;
using testing::PaintedPoints;

// Each row an interval of one grid step or so, with what lies between its ends.
TEST(DecideCrossing, ZerosPolesGapsAndFaults) {
  struct Case {
    const char* text;
    SpacePoint p;
    SpacePoint q;
    CrossingVerdict verdict;
  };
  const double h = 1.0 / 52;  // a grid step along y or z at N = 5
  const Case cases[] = {
      {"x", {-h / 3, 0, 0}, {2 * h / 3, 0, 0}, CrossingVerdict::Crossing},
      {"x^2-y^2-1e-6", {0, -h, 0}, {0, 0, 0}, CrossingVerdict::SameSide},
      {"x^2+y^2-0.0001", {0.009, 0, 0}, {0.011, 0, 0}, CrossingVerdict::Crossing},
      {"x-0.1", {0.1, 0, 0}, {0.1 + h, 0, 0}, CrossingVerdict::Crossing},  // a zero at an end
      // A curve near its turning point: the end values grow before they shrink.
      {"(x-0.5)^2-0.36", {-0.2, 0, 0}, {0.2, 0, 0}, CrossingVerdict::Crossing},
      {"1/x", {-h / 3, 0, 0}, {2 * h / 3, 0, 0}, CrossingVerdict::Jump},
      {"1/x", {-1e-12, 0, 0}, {h, 0, 0}, CrossingVerdict::Jump},  // an end beside the pole
      {"z-tg(x)", {1.5707, 0, 0}, {1.5709, 0, 0}, CrossingVerdict::Jump},
      {"z-1/(x+y+0.05)", {-0.05 - h / 3, 0, 1}, {-0.05 + 2 * h / 3, 0, 1}, CrossingVerdict::Jump},
      {"z-1/(x+y+0.05)", {-0.05 - h / 2, 0, 1}, {-0.05 + h / 2, 0, 1}, CrossingVerdict::Gap},
      {"1/x-5", {0.19, 0, 0}, {0.21, 0, 0}, CrossingVerdict::Crossing},
      {"x*r2(x*x-0.0001)", {-0.02, 0, 0}, {0.02, 0, 0}, CrossingVerdict::Gap},
      {"ln(x)", {-h, 0, 0}, {1 + h, 0, 0}, CrossingVerdict::SameSide},  // an end undefined
      {"x", {h, 0, 0}, {2 * h, 0, 0}, CrossingVerdict::SameSide},
      // exp(1000000) overflows at the midpoint: an evaluation that is not a sample faults.
      {"x+0*exp(1000000*(1-x*x))", {-1, 0, 0}, {1, 0, 0}, CrossingVerdict::Uncertain},
  };
  for (const Case& c : cases) {
    std::uint64_t evaluations = 0;
    EXPECT_EQ(DecideCrossing(CompiledExpr(c.text), c.p, c.q, evaluations), c.verdict)
        << c.text << " between " << c.p << " and " << c.q;
    EXPECT_GE(evaluations, 1u);
  }
}

// The verdicts taken from bounded Doubles, one interval at a time and many in one batch, are
// those of the exact evaluations, with the same count, on random intervals of a grid step or
// less around the zeros, poles, gaps and domain edges of surfaces of every kind of function
// (dense poles among them), and far out where values and their bounds are large.
TEST(DecideCrossing, FromBoundsAsFromExactValues) {
  const char* const surfaces[] = {"sin(x*y)+cos(z)-ln(x^2+1)",
                                  "exp(-x^2-y^2)-z/3",
                                  "r2(abs(x*y))-z",
                                  "z-2*sin(x)*cos(y)",
                                  "1/x-y",
                                  "z-tg(x)",
                                  "ln(x)-y",
                                  "x*r2(x*x-0.0001)-z",
                                  "lg(abs(x*y))-z",
                                  "(x^2+y^2+z^2-4)^2-0.01",
                                  "x/(y-1)+z",
                                  "pig(x*y)-dog(z)",
                                  "r3(x-y)+x^3-z",
                                  "2^(x*y)-3",
                                  "(r2(x^2+y^2)-2)^2+z^2-1",
                                  "x^3-y*x",
                                  "exp(1000*x)-y",
                                  "sin(1000000*x)-y",
                                  "tg(20*x)+tg(20*y)-z",
                                  "z-tg(10*x*y)",
                                  "(z-tg(3*x))^2-0.01",
                                  "z-tg(5*x)*tg(5*y)",
                                  "z-1/cos(10*x*y)",
                                  "tg(10*z)-x-y",
                                  "z-x/y-y/x"};
  std::mt19937 random(20261222u);
  std::uniform_real_distribution<double> coordinate(-3, 3);
  std::uniform_real_distribution<double> step(-1.0 / 26, 1.0 / 26);
  for (const char* text : surfaces) {
    const CompiledExpr expr(text);
    int decided = 0;
    std::vector<CrossingInterval> intervals;
    std::vector<DecidedCrossing> exactly;
    for (int k = 0; k < 3000; ++k) {
      const double scale = k % 10 == 0 ? 1e6 : 1;
      const SpacePoint p{coordinate(random) * scale, coordinate(random), coordinate(random)};
      SpacePoint q = p;
      (k % 3 == 0 ? q.X : k % 3 == 1 ? q.Y : q.Z) += step(random);
      std::uint64_t fast = 0;
      std::uint64_t exact = 0;
      const CrossingVerdict verdict = DecideCrossing(expr, p, q, fast);
      ASSERT_EQ(verdict, DecideCrossingExactly(expr, p, q, exact))
          << text << " between " << p << " and " << q;
      ASSERT_EQ(fast, exact) << text << " between " << p << " and " << q;
      decided += verdict != CrossingVerdict::SameSide ? 1 : 0;
      intervals.push_back({p, q});
      exactly.push_back({verdict, exact});
    }
    EXPECT_GT(decided, 0) << text;
    std::vector<DecidedCrossing> batch;
    DecideCrossings(expr, intervals, batch);
    ASSERT_EQ(batch.size(), intervals.size());
    for (std::size_t i = 0; i < batch.size(); ++i) {
      ASSERT_EQ(batch[i].Verdict, exactly[i].Verdict)
          << text << " between " << intervals[i].P << " and " << intervals[i].Q;
      ASSERT_EQ(batch[i].Evaluations, exactly[i].Evaluations)
          << text << " between " << intervals[i].P << " and " << intervals[i].Q;
    }
  }
}

// The section of expr by the plane of axis at offset pixels, drawn as one section on the box at
// N = 5; the scan's result, and the largest |F| at a painted grid point.
struct Drawn {
  SectionResult result;
  double largestValue = 0;
  int painted = 0;
};

Drawn DrawOne(const std::string& expr, Axis axis, int offset) {
  SectionState state = DesignState(5, expr);
  Canvas canvas(state.ClientWidth, state.ClientHeight);
  DrawBox(canvas, state.Layout);
  SectionObserver view;
  Drawn drawn;
  drawn.result = DrawSection(state, canvas, view, axis, offset, SweepColor(axis));
  const SectionContext context = MakeSectionContext(state, canvas, axis, offset, SweepColor(axis));
  SetPlaneBounds(context);
  for (const auto& [a, b] : PaintedPoints(context)) {
    const SpacePoint p = SpaceOf(context, a, b);
    EvalResult value;
    EvaluateExpr(expr, value, p.X, p.Y, p.Z);
    if (!value.Undefined) {
      drawn.largestValue =
          std::max(drawn.largestValue, static_cast<double>(std::fabs(value.Value)));
    }
    ++drawn.painted;
  }
  return drawn;
}

// The four surfaces with poles in every family draw only their true curves: the pole's sign
// changes are counted as jumps and no painted point lies on a pole, where |F| is large (on the
// true curves it is below a grid step's change of F). The tangent planes of a sphere, a cone's
// vertex and a doubled sphere are drawn as points and circles.
TEST(HonestSections, FixturesDrawTheirTrueCurvesOnly) {
  struct Case {
    const char* expr;
    Axis axis;
    int offset;  // pixels at UnitPx 26
    const char* described;
    bool jumps;
  };
  const Case cases[] = {
      {"z-1/(x+y+0.05)", Axis::Z, 26, "z=1.000 open 1", true},  // one line, not two
      {"z-1/(x+y+0.05)", Axis::Z, -39, "z=-1.500 open 1", true},
      {"z-1/(x+y+0.05)", Axis::X, 26, "x=1.000 open 2", true},
      {"z-1/(x+y+0.05)", Axis::Y, -26, "y=-1.000 open 2", true},
      {"z-tg(x)", Axis::Y, 0, "y=0.000 open 3", true},  // nothing along x = +-pi/2
      {"z-tg(x)", Axis::Z, 26, "z=1.000 open 2", true},
      {"z-tg(x)", Axis::X, 26, "x=1.000 open 1", false},
      {"y-1/(x-0.3)", Axis::Z, 0, "z=0.000 open 2", true},
      {"y-1/(x-0.3)", Axis::Y, 26, "y=1.000 open 1", true},
      {"y-1/(x-0.3)", Axis::Y, 0, "y=0.000 empty", true},
      {"y-1/(x-0.3)", Axis::X, 26, "x=1.000 open 1", false},
      {"z-1/(x^2+y^2-1)", Axis::Z, 26, "z=1.000 closed 1", true},
      {"z-1/(x^2+y^2-1)", Axis::X, 13, "x=0.500 open 3", true},
      // The poles y = +-1 fall on grid points, where F is undefined: no jump to decide.
      {"z-1/(x^2+y^2-1)", Axis::X, 0, "x=0.000 open 3", false},
      {"z-1/(x^2+y^2-1)", Axis::Y, 13, "y=0.500 open 3", true},
      {"z-1/(x^2+y^2-1)", Axis::Z, -26, "z=-1.000 point", true},  // it touches 0 at the axis
      {"x^2+y^2+z^2-4", Axis::Z, 52, "z=2.000 point", false},
      {"x^2+y^2+z^2-4", Axis::Z, -52, "z=-2.000 point", false},
      {"x^2+y^2+z^2-4", Axis::X, 52, "x=2.000 point", false},
      {"x^2+y^2-z^2", Axis::Z, 0, "z=0.000 point", false},
      {"(x^2+y^2+z^2-4)^2", Axis::Z, 13, "z=0.500 closed 1", false},
      {"(x^2+y^2+z^2-4)^2", Axis::Z, -26, "z=-1.000 closed 1", false},
      {"(x^2+y^2+z^2-4)^2", Axis::Y, 26, "y=1.000 closed 1", false},
      {"(x^2+y^2+z^2-4)^2", Axis::Z, 52, "z=2.000 point", false},
      // F reads one grid coordinate only: a touching line along the other, whose candidates
      // share one refinement.
      {"(y-0.3)^2*(x^2+1)", Axis::X, 26, "x=1.000 open 1", false},
      {"(z+0.4)^2*(x^2+1)", Axis::X, 26, "x=1.000 open 1", false},
  };
  for (const Case& c : cases) {
    const Drawn drawn = DrawOne(c.expr, c.axis, c.offset);
    EXPECT_EQ(DescribeSection(drawn.result), c.described) << c.expr << ": " << drawn.result;
    EXPECT_EQ(drawn.result.Jumps > 0, c.jumps) << c.expr << ": " << drawn.result;
    EXPECT_EQ(drawn.result.Uncertain, 0) << c.expr << ": " << drawn.result;
    EXPECT_LT(drawn.largestValue, 1.0) << c.expr << " " << AxisLetter(c.axis) << c.offset;
  }
}

// A saddle's crossing lines are traced and stay as they are: no dot is added where they meet.
TEST(HonestSections, SaddleLinesDrawNoTouchingPoint) {
  const Drawn drawn = DrawOne("2*z-x^2+y^2", Axis::Z, 0);
  EXPECT_EQ(drawn.result.TouchingPoints + drawn.result.TouchingLines, 0) << drawn.result;
  EXPECT_GT(drawn.result.Class.Open, 0);
}

std::vector<TColor> Family(const std::string& expr, int n, int frequency, int resolution, Axis axis,
                           CheckScope crossings, CheckScope touching) {
  SectionState state;
  state.Parameters.ScaleN = n;
  state.Parameters.Frequency = frequency;
  state.Parameters.Resolution = resolution;
  state.Parameters.SurfaceExpr = expr;
  state.Options.CrossingChecks = crossings;
  state.Options.TouchingChecks = touching;
  Canvas canvas(state.ClientWidth, state.ClientHeight);
  DrawBox(canvas, ComputeLayout(n, state.ClientWidth, state.ClientHeight));
  SectionObserver view;
  SetCommandFlag(state, SweepCommand(axis));
  RunSweep(state, canvas, view, axis);
  return testing::PixelsOf(canvas);
}

// For continuous surfaces, deciding every sign change changes no pixel: the gallery's surfaces
// in all three families (the torus, with its square root, is decided without being forced).
TEST(HonestSections, CrossingTestLeavesContinuousPicturesAsTheyWere) {
  struct Setting {
    int n;
    int frequency;
    int resolution;
  };
  for (const GallerySurface& surface : Gallery()) {
    const std::string expr = CheckEquation(surface.Equation).evaluable;
    for (const Setting s : {Setting{5, 1, 1}, Setting{3, 2, 5}}) {
      for (const Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
        const auto seen = Family(expr, s.n, s.frequency, s.resolution, axis, CheckScope::Never,
                                 CheckScope::Never);
        const auto decided = Family(expr, s.n, s.frequency, s.resolution, axis, CheckScope::Always,
                                    CheckScope::Never);
        EXPECT_TRUE(seen == decided) << surface.Key << " N=" << s.n << " F=" << s.frequency
                                     << " R=" << s.resolution << " " << AxisLetter(axis);
      }
    }
  }
}

// The touching search draws and counts the same from bounded Doubles as from exact values alone,
// on planes where touching zeros exist or nearly exist, beside poles and undefined regions.
TEST(HonestSections, TouchingSearchFromBoundsAsFromExactValues) {
  struct Case {
    const char* expr;
    Axis axis;
    std::vector<int> offsets;  // pixels at UnitPx 26
  };
  const Case cases[] = {
      {"x^2+y^2/4-z^2", Axis::Z, {0, 1, -1}},
      {"x^2+y^2+z^2-4", Axis::Z, {52, 51, 53, -52}},
      {"x^2+y^2+z^2-4", Axis::X, {52, -52}},
      {"x^2-y^2-1", Axis::X, {26, -26, 25}},
      {"r2(abs(x*y))-z", Axis::Z, {0, 1}},
      {"sin(x*y)+cos(z)-ln(x^2+1)", Axis::Z, {0, 13, 26, 40, -41, 52}},
      {"sin(x*y)+cos(z)-ln(x^2+1)", Axis::X, {0, 26}},
      {"(x^2+y^2)^2-z", Axis::Z, {0, 1}},
      {"(x^2+y^2+z^2-4)^2", Axis::Z, {13, 52}},
      {"z-1/(x^2+y^2-1)", Axis::Z, {-26}},
      {"ln(x)*(y-0.5)^2-z", Axis::Z, {0, 1}},
      {"r2(x)*(x^2+y^2-1)^2-z", Axis::Z, {0}},
      {"lg(abs(x*y))^2-z", Axis::Z, {0}},
      // F >= 0 and fault-free: the valleys' line searches end once they reach 0 closely enough.
      {"(z-sin(10*x)*cos(10*y))^2", Axis::X, {0, 7, -20}},
      {"abs(z-sin(3*x))", Axis::Y, {0, 13}},
      {"(2*z-x^2+y^2)^2", Axis::Z, {0, 26}},
      {"(x^2+y^2-z^2)^2", Axis::Z, {26}},
  };
  std::uint64_t evaluations[2] = {0, 0};
  for (const Case& c : cases) {
    for (const int offset : c.offsets) {
      std::vector<TColor> pixels[2];
      SectionResult results[2];
      for (const bool approximations : {false, true}) {
        SectionState state = DesignState(5, c.expr);
        state.Options.TouchingApproximations = approximations;
        Canvas canvas(state.ClientWidth, state.ClientHeight);
        DrawBox(canvas, state.Layout);
        SectionObserver view;
        results[approximations] =
            DrawSection(state, canvas, view, c.axis, offset, SweepColor(c.axis));
        pixels[approximations] = testing::PixelsOf(canvas);
        evaluations[approximations] += state.Counters.CheckEvaluations;
      }
      EXPECT_EQ(results[1], results[0]) << c.expr << " " << AxisLetter(c.axis) << offset;
      EXPECT_TRUE(pixels[1] == pixels[0]) << c.expr << " " << AxisLetter(c.axis) << offset;
    }
  }
  // The Doubles do take decisions: fewer exact evaluations are made.
  EXPECT_LT(evaluations[1], evaluations[0]);
}

}  // namespace
}  // namespace sections
