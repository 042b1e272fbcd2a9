#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "fixtures.h"
#include "sections/section.h"
#include "sections/tracer.h"

namespace sections {
namespace {

using testing::kSmallCanvas;
using testing::PixelSet;
using testing::PixelsOfColor;
using testing::SmallGridState;

// On the small grid (see fixtures.h) at offset 0 a pixel is its own grid point.
struct Traced {
  SectionState state;
  Canvas canvas{kSmallCanvas, kSmallCanvas};
  PixelSet painted;
};

// Checks that (a, b) and its partner are a crossing the scan could hand over, so that a
// mistyped fixture fails loudly instead of testing nothing.
void ExpectCrossing(const SectionContext& context, int a, int b, CrossingKind kind) {
  const int a2 = kind == CrossingKind::H ? a : a + 1;
  const int b2 = kind == CrossingKind::H ? b + 1 : b;
  ASSERT_LT(SignAt(context, a, b) * SignAt(context, a2, b2), 0)
      << "no crossing at (" << a << ", " << b << ") " << kind;
}

struct TraceCase {
  const char* name;
  const char* expr;
  int a;
  int b;
  CrossingKind kind;
};

const TraceCase kTraceCases[] = {
    {"circle from outside, H", "y^2+z^2-0.25", 20, 14, CrossingKind::H},
    {"circle from inside, H", "y^2+z^2-0.25", 20, 25, CrossingKind::H},
    {"circle from outside, V", "y^2+z^2-0.25", 14, 20, CrossingKind::V},
    {"line z = 0.05", "z-0.05", 20, 19, CrossingKind::H},
    {"slanted line", "z-0.5*y-0.05", 20, 19, CrossingKind::H},
    {"sample section x = 0, F > 0 side", "2*z-x^2+y^2", 20, 19, CrossingKind::H},
    {"sample section x = 0, F <= 0 side", "2*z-x^2+y^2", 26, 22, CrossingKind::V},
    {"ellipse touching the bounds", "y^2+4*z^2-1", 20, 14, CrossingKind::H},
};

TEST(TraceFrom, EveryPaintedPointHasTheStartPointsSignClass) {
  for (const TraceCase& c : kTraceCases) {
    SCOPED_TRACE(c.name);
    SectionState state = SmallGridState(c.expr);
    Canvas canvas(kSmallCanvas, kSmallCanvas);
    const SectionContext context = MakeSectionContext(state, canvas, Axis::X, 0, clRed);
    ExpectCrossing(context, c.a, c.b, c.kind);
    const int startSign = SignAt(context, c.a, c.b);
    TraceFrom(context, c.a, c.b, c.kind);
    const PixelSet painted = PixelsOfColor(canvas, clRed);
    EXPECT_GE(painted.size(), 10u);
    EXPECT_TRUE(painted.count({c.a, c.b}));
    for (const auto& [a, b] : painted) {
      EXPECT_TRUE(Inside(context, a, b)) << a << "," << b;
      EXPECT_EQ(SignAt(context, a, b), startSign) << a << "," << b;
    }
  }
}

PixelSet FollowAlone(const char* expr, int a, int b, int d) {
  SectionState state = SmallGridState(expr);
  Canvas canvas(kSmallCanvas, kSmallCanvas);
  FollowContour(MakeSectionContext(state, canvas, Axis::X, 0, clRed), a, b, d);
  return PixelsOfColor(canvas, clRed);
}

// A closed line is followed all the way round in each direction; each run stops when the start
// shows up as a probe, and the two differ only next to the start.
TEST(FollowContour, ClosedLineIsFollowedRoundFromBothDirections) {
  const char* circle = "y^2+z^2-0.25";
  const PixelSet west = FollowAlone(circle, 20, 14, kWestSouth);
  const PixelSet east = FollowAlone(circle, 20, 14, kEastSouth);
  EXPECT_FALSE(west.count({20, 14}));
  EXPECT_FALSE(east.count({20, 14}));
  // The far side of the circle, (0, -0.6), is reached both ways.
  EXPECT_TRUE(west.count({20, 26}));
  EXPECT_TRUE(east.count({20, 26}));

  PixelSet onlyOne;
  std::set_symmetric_difference(west.begin(), west.end(), east.begin(), east.end(),
                                std::inserter(onlyOne, onlyOne.begin()));
  for (const auto& [a, b] : onlyOne) {
    EXPECT_LE(std::max(std::abs(a - 20), std::abs(b - 14)), 2) << a << "," << b;
  }

  SectionState state = SmallGridState(circle);
  Canvas canvas(kSmallCanvas, kSmallCanvas);
  TraceFrom(MakeSectionContext(state, canvas, Axis::X, 0, clRed), 20, 14, CrossingKind::H);
  PixelSet expected = west;
  expected.insert(east.begin(), east.end());
  expected.insert({20, 14});
  EXPECT_EQ(PixelsOfColor(canvas, clRed), expected);
}

PixelSet Row(int b, int from, int to) {
  PixelSet pixels;
  for (int a = from; a <= to; ++a) pixels.insert({a, b});
  return pixels;
}

PixelSet Column(int a, int from, int to) {
  PixelSet pixels;
  for (int b = from; b <= to; ++b) pixels.insert({a, b});
  return pixels;
}

// A straight line across the grid ends at the bounds: the first point outside is not painted,
// and a start on a bound runs only inwards.
TEST(TraceFrom, LineStopsAtTheGridEdge) {
  struct Case {
    const char* expr;
    int a;
    int b;
    CrossingKind kind;
    PixelSet expected;
  };
  const Case cases[] = {
      {"z-0.05", 20, 19, CrossingKind::H, Row(19, 10, 30)},
      {"z-0.05", 10, 19, CrossingKind::H, Row(19, 10, 30)},
      {"z-0.05", 30, 19, CrossingKind::H, Row(19, 10, 30)},
      {"y-0.05", 20, 20, CrossingKind::V, Column(20, 10, 30)},
      {"y-0.05", 20, 10, CrossingKind::V, Column(20, 10, 30)},
      {"y-0.05", 20, 30, CrossingKind::V, Column(20, 10, 30)},
  };
  for (const Case& c : cases) {
    SectionState state = SmallGridState(c.expr);
    Canvas canvas(kSmallCanvas, kSmallCanvas);
    const SectionContext context = MakeSectionContext(state, canvas, Axis::X, 0, clRed);
    ExpectCrossing(context, c.a, c.b, c.kind);
    TraceFrom(context, c.a, c.b, c.kind);
    EXPECT_EQ(PixelsOfColor(canvas, clRed), c.expected)
        << c.expr << " from " << c.a << "," << c.b << " " << c.kind;
  }
}

// One point of the start's class with the other class all round: four turns in place end both
// runs, and only the start point is painted.
TEST(TraceFrom, LonePointStopsAfterFourTurns) {
  SectionState state = SmallGridState("0.0001-y^2-z^2");
  Canvas canvas(kSmallCanvas, kSmallCanvas);
  const SectionContext context = MakeSectionContext(state, canvas, Axis::X, 0, clRed);
  ExpectCrossing(context, 20, 20, CrossingKind::H);
  TraceFrom(context, 20, 20, CrossingKind::H);
  EXPECT_EQ(PixelsOfColor(canvas, clRed), PixelSet({{20, 20}}));
}

// An undefined probe ahead ends the walk: a line cut by a column where F is undefined is drawn
// on both sides of it, and the cut stays unpainted.
TEST(FollowContour, UndefinedColumnCutsALine) {
  SectionState state = SmallGridState("(z-0.05)/y^2");
  Canvas canvas(kSmallCanvas, kSmallCanvas);
  HeadlessView view;
  DrawSection(state, canvas, view, Axis::X, 0, clRed);
  PixelSet expected = Row(19, 10, 30);
  expected.erase({20, 19});
  EXPECT_EQ(PixelsOfColor(canvas, clRed), expected);
}

TEST(FollowContour, DirectionChangeTablesAreConsistent) {
  for (int d = 0; d < 8; ++d) {
    EXPECT_EQ(FlipSide(FlipSide(d)), d);
    EXPECT_EQ(TurnAway(TurnToward(d)), d) << d;
    EXPECT_EQ(TurnToward(TurnToward(TurnToward(TurnToward(d)))), d) << d;
  }
}

}  // namespace
}  // namespace sections
