// Touching zeros: every line, point and small curve where F reaches 0 without changing sign is
// found wherever it lies on the plane, in the section window and in the explorer alike.
#include "sections/touching.h"

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fixtures.h"
#include "scene/box.h"
#include "sections/flat_frame.h"
#include "sections/flat_view.h"
#include "sections/section.h"
#include "sections/section_observer.h"
#include "sections/sweep.h"

namespace sections {
namespace {

using testing::DesignState;
using testing::PixelsOf;

// What the section of expr by the plane of axis at offset pixels (N = 5, UnitPx 26) consists of
// at coefficient resolution: in the section window's oblique view and in the explorer's view.
SectionClass Oblique(const std::string& expr, Axis axis, int offset, int resolution) {
  SectionState state = DesignState(5, expr);
  state.Parameters.Resolution = resolution;
  Canvas canvas(state.ClientWidth, state.ClientHeight);
  DrawBox(canvas, state.Layout);
  SectionObserver view;
  return DrawSection(state, canvas, view, axis, offset, SweepColor(axis)).Class;
}

SectionClass Flat(const std::string& expr, Axis axis, int offset, int resolution) {
  SectionState state = DesignState(5, expr);
  state.Parameters.Resolution = resolution;
  Canvas canvas(kFlatViewSide, kFlatViewSide);
  DrawFlatView(state, canvas, FlatViewFrame(state.Layout, axis), axis, offset);
  return state.LastSection.Class;
}

struct Case {
  const char* name;
  const char* expr;
  Axis axis;
  int offset;
  const char* shape;
};

void ExpectInBothViews(const Case& c) {
  for (const int resolution : {1, 20}) {
    SCOPED_TRACE(std::string(c.name) + " at coefficient " + std::to_string(resolution));
    EXPECT_EQ(SectionClassText(Oblique(c.expr, c.axis, c.offset, resolution)), c.shape)
        << "section window";
    EXPECT_EQ(SectionClassText(Flat(c.expr, c.axis, c.offset, resolution)), c.shape) << "explorer";
  }
}

// No position of the search's lattice is blind: lines along, between and across its lines, at
// the plane's edge, and any number of points in one plane.
TEST(TouchingZeros, FoundWhereverTheyLie) {
  const Case cases[] = {
      // The origin lies halfway between two lattice lines of the section window's x planes.
      {"tangent line halfway between lattice lines", "x^2-y^2/4-1", Axis::X, 26, "open 1"},
      {"tangent line along z", "z-x^2/2+2", Axis::Z, -52, "open 1"},
      {"tangent lines of a cylinder", "x^2/4+y^2/16-1", Axis::X, 52, "open 1"},
      {"80 tangent points", "z-sin(5*x)*sin(5*y)", Axis::Z, 26, "points 80"},
      {"80 tangent points, off the lattice", "z-sin(4.8*x)*sin(4.8*y)", Axis::Z, 26, "points 80"},
      {"91 zeros of an egg crate", "z-sin(4*x)^2-sin(4*y)^2", Axis::Z, 0, "points 91"},
      {"a point at the plane's corner", "(x-2.95)^2+(y-4.9)^2+z^2", Axis::Z, 0, "point"},
      {"a line along the plane's edge", "(y-4.95)^2*(1+x^2)+z^2", Axis::Z, 0, "open 1"},
  };
  for (const Case& c : cases) ExpectInBothViews(c);
}

// A grid point where F is exactly 0 while F keeps one sign around it is a touching point, or a
// point of a touching line drawn once, never a loop traced around it.
TEST(TouchingZeros, ExactZerosOnTheGridAreTouchingZeros) {
  const Case cases[] = {
      {"a sphere's tangent plane", "x^2+y^2+z^2-6.25", Axis::Z, 65, "point"},
      {"a cone's vertex", "x^2+y^2/4-z^2", Axis::Z, 0, "point"},
      {"a touching line on a grid line", "y^2*(1+x^2)", Axis::Z, 0, "open 1"},
      {"a touching circle through grid zeros", "(x^2+y^2-4)^2", Axis::Z, 0, "closed 1"},
      {"a touching line of F <= 0", "-y^2*(1+x^2)", Axis::Z, 0, "open 1"},
  };
  for (const Case& c : cases) ExpectInBothViews(c);
}

// F reaches 0 where its least |F| is within the evaluator's rounding error there, or within the
// search's resolution of a vertex where F changes linearly: a minimum of 1E-12 is no zero,
// however small the change of F across a grid step is beside it.
TEST(TouchingZeros, ReachedToTheEvaluatorsRounding) {
  const Case cases[] = {
      {"a minimum of 1E-12", "z-x^2-y^2-1E-12", Axis::Z, 0, "empty"},
      {"a minimum of 1E-12 beside terms of 2", "z-2-(x-0.0123)^2-(y-0.031)^2-1E-12", Axis::Z, 52,
       "empty"},
      {"a tangent point off the grid", "z-(x-0.0123)^2-(y-0.031)^2", Axis::Z, 0, "point"},
      {"the same, reached through terms of 2", "z-2-(x-0.0123)^2-(y-0.031)^2", Axis::Z, 52,
       "point"},
      {"a cone's vertex off the grid", "z-r2((x-0.0123)^2+(y-0.031)^2)", Axis::Z, 0, "point"},
      {"a sphere's tangent point off the grid", "(x-0.013)^2+(y-0.0271)^2+z^2-6.25", Axis::Z, 65,
       "point"},
  };
  for (const Case& c : cases) ExpectInBothViews(c);
}

// A section is uncertain where F takes the other class, or 0, between a grid point and the
// domain's edge next to it, further than two grid points from anything drawn: a line the grid
// cannot show. Lines that the grid shows, and planes where F only falls towards the edge or is
// flat away from 0, are described as they are.
TEST(SectionWords, UncertainWhereTheGridCannotTell) {
  const Case cases[] = {
      {"a line a fraction of a pixel from the edge of ln's domain", "z-ln(x)/10", Axis::Z, -26,
       "uncertain 1"},
      {"a line a fraction of a pixel from the edge of a root's domain", "z-r2(x-0.01)/2", Axis::Z,
       1, "uncertain 1"},
      {"a dome's plane below it, F falling towards the edge", "r2(4-x^2-y^2)-z", Axis::Z, -26,
       "empty"},
      {"a plane where F is -1 everywhere", "x*y*z-1", Axis::X, 0, "empty"},
      {"a dome's circle", "r2(4-x^2-y^2)-z", Axis::Z, 26, "closed 1"},
      {"a line beside ln's domain", "z-ln(x)", Axis::Z, 0, "open 1"},
      {"a point inside a root's domain", "z-r2(4-x^2-y^2)+2", Axis::Z, 0, "point"},
  };
  for (const Case& c : cases) ExpectInBothViews(c);
}

// A pole between two grid points of one sign hides the line beside it from a grid that steps
// over both (F comes back to its sign through 0), and so does a coarse step of the scan over a
// pole and a line: such a section is uncertain. Poles whose lines the grid shows, and a pole
// where F keeps its sign, leave the words as they are.
TEST(SectionWords, UncertainBesidePolesTheGridStepsOver) {
  struct PoleCase {
    const char* name;
    const char* expr;
    int offset;  // of the z plane
    bool uncertain;
  };
  const PoleCase cases[] = {
      {"lines beside tg's poles, 20 periods in a unit", "z-tg(20*x)", 78, true},
      {"a line beside a quotient's pole within one grid step", "(x-0.2)/(x-0.195)", 0, true},
      {"tg's lines through 0", "z-tg(x)", 0, false},
      {"tg's lines at 1", "z-tg(x)", 26, false},
      {"tg's lines at 3", "z-tg(x)", 78, false},
      {"tg's lines at -0.5", "z-tg(x)", -13, false},
      {"a pole where F keeps its sign", "z-1/(x-0.2)^2", 78, false},
      {"the lines of two quotients' poles", "1/(x-0.5)+1/(y+0.3)-z", 26, false},
      {"the lines of a product of tangents", "z-tg(x)*tg(y)", 26, false},
  };
  for (const PoleCase& c : cases) {
    for (const int resolution : {1, 20}) {
      SCOPED_TRACE(std::string(c.name) + " at coefficient " + std::to_string(resolution));
      const SectionClass window = Oblique(c.expr, Axis::Z, c.offset, resolution);
      const SectionClass explorer = Flat(c.expr, Axis::Z, c.offset, resolution);
      EXPECT_EQ(window.Uncertain > 0, c.uncertain)
          << "section window: " << SectionClassText(window);
      EXPECT_EQ(explorer.Uncertain > 0, c.uncertain) << "explorer: " << SectionClassText(explorer);
    }
  }
}

// Counts are the picture's: pieces of one drawn curve are one curve, a curve that only touches
// the plane's edge stays closed, one cut by the edge is the arcs drawn, and lines that cross
// stay two.
TEST(SectionCounts, OneCurveForEachCurveDrawn) {
  const Case cases[] = {
      {"a dome's semicircle ending where F is undefined", "r2(4-x^2-y^2)-z", Axis::Y, 0, "open 1"},
      {"a cone's ellipse touching two edges", "x^2+y^2/4-z^2", Axis::Z, 65, "closed 1"},
      {"the same below", "x^2+y^2/4-z^2", Axis::Z, -65, "closed 1"},
      {"an ellipse cut into two arcs, each touching an edge", "x^2+y^2/4-z^2", Axis::Z, -78,
       "open 2"},
      {"a bell's curve touching the top edge", "z-3*exp(-(x^2+y^2)/4)", Axis::X, 0, "open 1"},
      {"two crossing lines", "2*z-x^2+y^2", Axis::Z, 0, "open 2"},
      {"two crossing lines of a hyperboloid", "x^2+y^2/4-z^2-1", Axis::X, 26, "open 2"},
  };
  for (const Case& c : cases) ExpectInBothViews(c);
}

// What one section draws and says, in the section window and in the explorer.
struct Drawn {
  SectionResult window;
  SectionResult explorer;
  std::vector<TColor> windowPixels;
  std::vector<TColor> explorerPixels;
};

Drawn DrawBoth(const std::string& expr, Axis axis, int offset, int resolution, bool bounds) {
  Drawn drawn;
  {
    SectionState state = DesignState(5, expr);
    state.Parameters.Resolution = resolution;
    state.Options.TouchingBounds = bounds;
    Canvas canvas(state.ClientWidth, state.ClientHeight);
    DrawBox(canvas, state.Layout);
    SectionObserver view;
    drawn.window = DrawSection(state, canvas, view, axis, offset, SweepColor(axis));
    drawn.windowPixels = PixelsOf(canvas);
  }
  SectionState state = DesignState(5, expr);
  state.Parameters.Resolution = resolution;
  state.Options.TouchingBounds = bounds;
  Canvas canvas(kFlatViewSide, kFlatViewSide);
  DrawFlatView(state, canvas, FlatViewFrame(state.Layout, axis), axis, offset);
  drawn.explorer = state.LastSection;
  drawn.explorerPixels = PixelsOf(canvas);
  return drawn;
}

// The search that passes over what bounds and the form of F settle finds what the exhaustive
// search finds, on random planes of random equations with touching zeros (squares and abs of
// curves, points where two squares vanish at once, F of one coordinate), near poles, beside
// crossings (a square less a little) and without any: the same words and the same pixels.
TEST(TouchingZeros, BoundedSearchFindsWhatTheExhaustiveSearchFinds) {
  const char* const curves[] = {
      "z-sin(A*x)*cos(B*y)", "z-C*x*y",           "x^2+y^2+z^2-R", "2*z-x^2+y^2", "x^2+y^2-z^2",
      "sin(A*x)+cos(B*y)-z", "z-tg(A*x)",         "x-cos(A*z)",    "z-sin(A*x)",  "y-C",
      "x^2/4+y^2/9-R",       "exp(-x^2-y^2)-C*z",
  };
  const char* const forms[] = {
      "(G)^2", "abs(G)", "(G)^2*(y^2+1)", "(G)^2+(H)^2", "abs(G)*(x^2+1)", "(G)^2-0.0001", "G",
  };
  const char* const as[] = {"1", "2", "3", "4.5", "5", "7"};
  const char* const cs[] = {"0.5", "1", "1.5", "2"};
  const char* const rs[] = {"1", "2.25", "4", "6.25"};
  std::mt19937 random(24);
  const auto pick = [&](const auto& table) {
    return table[std::uniform_int_distribution<std::size_t>(0, std::size(table) - 1)(random)];
  };
  const auto fill = [&](std::string& text, char letter, const auto& values) {
    for (std::size_t at = text.find(letter); at != std::string::npos; at = text.find(letter))
      text.replace(at, 1, pick(values));
  };
  const auto curve = [&] {
    std::string text = pick(curves);
    fill(text, 'A', as);
    fill(text, 'B', as);
    fill(text, 'C', cs);
    fill(text, 'R', rs);
    return text;
  };
  constexpr int kSections = 80;
  for (int k = 0; k < kSections; ++k) {
    std::string expr = pick(forms);
    for (const char letter : {'G', 'H'}) {
      const std::size_t at = expr.find(letter);
      if (at != std::string::npos) expr.replace(at, 1, curve());
    }
    const Axis axis = pick(std::array{Axis::X, Axis::Y, Axis::Z});
    const int offset = std::uniform_int_distribution<int>(-70, 70)(random);
    const int resolution = pick(std::array{1, 4});
    SCOPED_TRACE(expr + " " + AxisLetter(axis) + std::to_string(offset) + " at coefficient " +
                 std::to_string(resolution));
    const Drawn bounded = DrawBoth(expr, axis, offset, resolution, true);
    const Drawn exhaustive = DrawBoth(expr, axis, offset, resolution, false);
    EXPECT_EQ(bounded.window, exhaustive.window);
    EXPECT_TRUE(bounded.windowPixels == exhaustive.windowPixels);
    EXPECT_EQ(bounded.explorer, exhaustive.explorer);
    EXPECT_TRUE(bounded.explorerPixels == exhaustive.explorerPixels);
  }
}

}  // namespace
}  // namespace sections
