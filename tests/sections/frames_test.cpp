/*
 * Pins how the three oblique frames turn a grid point (a, b) and an offset into a canvas pixel and
 * a point of space, and how F's sign is taken there. The tests build a state, wrap it with a
 * canvas in a section context and compare against worked values. The context refers to the state,
 * so SetPlaneBounds on the context changes the layout that the tests then read from the state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <utility>

#include "fixtures.h"
#include "sections/frames.h"

namespace sections {
namespace {

using testing::DesignState;

struct FrameCase {
  Axis axis;
  int offset;
  int a;
  int b;
  PixelPos pixel;
  SpacePoint space;
};

// Design size, N = 5: UnitPx 26, CountX = CountZ = 3, origin (367, 234).
TEST(Frames, DesignSizeExampleMapsGridPointsToPixelsAndSpace) {
  // An offset moves the pixel left and down by itself on X, right by twice itself on Y and up by
  // twice itself on Z. In the second Y row, x = (445 - 367) / 26 = 3 and z = (234 - 390) / 52 =
  // -3; the pixel lies 78 left of the origin, at 289, and 78 + 156 below it, at 468.
  const FrameCase cases[] = {
      {Axis::X, 26, 367, 234, {341, 260}, {1, 0, 0}},
      {Axis::Y, 52, 367, 234, {471, 234}, {0, 2, 0}},
      {Axis::Z, -26, 367, 234, {367, 286}, {0, 0, -1}},
      {Axis::X, 0, 107, 78, {107, 78}, {0, -5, 3}},
      {Axis::Y, 0, 445, 390, {289, 468}, {3, 0, -3}},
      {Axis::Z, 26, 627, 156, {549, 260}, {3, 5, 1}},
  };
  SectionState state = DesignState(5, "x");
  Canvas canvas(795, 548);
  for (const FrameCase& c : cases) {
    const SectionContext context = MakeSectionContext(state, canvas, c.axis, c.offset, clRed);
    SCOPED_TRACE(std::string(1, AxisLetter(c.axis)) + " offset " + std::to_string(c.offset));
    EXPECT_EQ(PixelOf(context, c.a, c.b), c.pixel);
    EXPECT_EQ(SpaceOf(context, c.a, c.b), c.space);
  }
}

// SignAt evaluates F at the frame's point: the squared distance from that point is exactly 0
// there (sampled as -1) and positive one grid step away in either direction.
TEST(SignAt, SamplesTheFramesPointOfSpace) {
  struct Case {
    Axis axis;
    int offset;
    const char* distance;  // squared distance from the design example's point
  };
  const Case cases[] = {
      {Axis::X, 26, "(x-1)^2+y^2+z^2"},
      {Axis::Y, 52, "x^2+(y-2)^2+z^2"},
      {Axis::Z, -26, "x^2+y^2+(z+1)^2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, AxisLetter(c.axis)));
    SectionState state = DesignState(5, c.distance);
    Canvas canvas(795, 548);
    const SectionContext context = MakeSectionContext(state, canvas, c.axis, c.offset, clRed);
    SetPlaneBounds(context);
    // On the X plane a step in a or b is 1/52 of a unit, so the squared distance rises from 0 to
    // 1/2704, which is enough to change the class.
    EXPECT_EQ(SignAt(context, 367, 234), -1);
    EXPECT_EQ(SignAt(context, 366, 234), 1);
    EXPECT_EQ(SignAt(context, 368, 234), 1);
    EXPECT_EQ(SignAt(context, 367, 233), 1);
    EXPECT_EQ(SignAt(context, 367, 235), 1);
  }
}

// A context over a layout never computed would divide by a zero unit and sample nothing.
TEST(Frames, ContextNeedsALaidOutGrid) {
  Canvas canvas(48, 48);
  // Each change starts from a fresh valid grid, so a throw can only come from that change.
  const auto make = [&](const std::function<void(Layout&)>& change) {
    SectionState state = testing::SmallGridState("x");
    change(state.Layout);
    return MakeSectionContext(state, canvas, Axis::Y, 5, clRed);
  };
  EXPECT_NO_THROW(make([](Layout&) {}));
  // Bounds are inclusive, so equal left and right still leave one column; one less leaves none.
  EXPECT_NO_THROW(make([](Layout& l) { l.PlaneRight = l.PlaneLeft; }));
  EXPECT_THROW(make([](Layout& l) { l = Layout{}; }), std::invalid_argument);
  EXPECT_THROW(make([](Layout& l) { l.PlaneRight = l.PlaneLeft - 1; }), std::invalid_argument);
  EXPECT_THROW(make([](Layout& l) { l.PlaneBottom = l.PlaneTop - 1; }), std::invalid_argument);
}

// Expected bounds are the origin plus or minus count times pixels per unit: on X, 367 -+ 5 * 52
// gives 107 and 627, and on Z, 234 -+ 3 * 26 gives 156 and 312.
TEST(Frames, SetPlaneBoundsNarrowsOnlyItsFramesBounds) {
  struct Case {
    Axis axis;
    int left, top, right, bottom;
  };
  const Case cases[] = {
      {Axis::X, 107, 78, 627, 390},
      {Axis::Y, 289, 78, 445, 390},
      {Axis::Z, 107, 156, 627, 312},
  };
  for (const Case& c : cases) {
    SectionState state = DesignState(5, "x");
    Canvas canvas(795, 548);
    SetPlaneBounds(MakeSectionContext(state, canvas, c.axis, 0, clRed));
    const Layout& layout = state.Layout;
    EXPECT_EQ(layout.PlaneLeft, c.left) << AxisLetter(c.axis);
    EXPECT_EQ(layout.PlaneTop, c.top) << AxisLetter(c.axis);
    EXPECT_EQ(layout.PlaneRight, c.right) << AxisLetter(c.axis);
    EXPECT_EQ(layout.PlaneBottom, c.bottom) << AxisLetter(c.axis);
  }
}

TEST(Frames, BoundsAreInclusive) {
  SectionState state = DesignState(5, "x");
  Canvas canvas(795, 548);
  const SectionContext context = MakeSectionContext(state, canvas, Axis::X, 0, clRed);
  EXPECT_TRUE(Inside(context, 107, 78));
  EXPECT_TRUE(Inside(context, 627, 390));
  // Each miss is one step past a single side with the other coordinate well in range, so every
  // side is tested alone.
  EXPECT_FALSE(Inside(context, 106, 200));
  EXPECT_FALSE(Inside(context, 628, 200));
  EXPECT_FALSE(Inside(context, 300, 77));
  EXPECT_FALSE(Inside(context, 300, 391));
}

// A frame that mapped two grid points to one pixel would let one line hide another from the
// scan's colour test.
TEST(Frames, NoTwoGridPointsOfASectionShareAPixel) {
  for (Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
    SectionState state = DesignState(5, "x");
    Canvas canvas(795, 548);
    const SectionContext context = MakeSectionContext(state, canvas, axis, 26, clRed);
    SetPlaneBounds(context);
    const Layout& layout = state.Layout;
    // Kept per axis, since sections of different axes may cross on the canvas.
    std::set<std::pair<int, int>> seen;
    for (int b = layout.PlaneTop; b <= layout.PlaneBottom; ++b) {
      for (int a = layout.PlaneLeft; a <= layout.PlaneRight; ++a) {
        const PixelPos pixel = PixelOf(context, a, b);
        ASSERT_TRUE(seen.insert({pixel.Column, pixel.Row}).second)
            << AxisLetter(axis) << " " << a << "," << b;
      }
    }
  }
}

// Zero counts with the negatives: y/x is 0 / 1 here and gives -1, while 1/y and ln(y) have no
// value at y = 0 and give 0.
TEST(SignAt, ClassesAreAboveZeroAgainstTheRestWithZeroForUndefined) {
  struct Case {
    const char* expr;
    int sign;
  };
  // Sampled at the design example's X point (367, 234) at offset 26, which is (1, 0, 0).
  const Case cases[] = {
      {"x", 1},   {"x-1", -1},  {"x-2", -1}, {"x-0.999", 1},
      {"1/y", 0}, {"ln(y)", 0}, {"y/x", -1}, {"0*z", -1},
  };
  for (const Case& c : cases) {
    SectionState state = DesignState(5, c.expr);
    Canvas canvas(795, 548);
    const SectionContext context = MakeSectionContext(state, canvas, Axis::X, 26, clRed);
    EXPECT_EQ(SignAt(context, 367, 234), c.sign) << c.expr;
  }
}

}  // namespace
}  // namespace sections
