// Touching zeros: every line, point and small curve where F reaches 0 without changing sign is
// found wherever it lies on the plane, in the section window and in the explorer alike.
#include "sections/touching.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace sections
