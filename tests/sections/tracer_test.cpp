#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "fixtures.h"
#include "sections/section.h"
#include "sections/tracer.h"

namespace sections {
namespace {

using testing::kSmallCanvas;
using testing::PaintedPoints;
using testing::PictureSection;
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

PixelSet FollowAlone(const char* expr, Axis axis, int a, int b, int d) {
  SectionState state = SmallGridState(expr);
  Canvas canvas(kSmallCanvas, kSmallCanvas);
  const SectionContext context = MakeSectionContext(state, canvas, axis, 0, clRed);
  FollowContour(context, a, b, d);
  return PaintedPoints(context);
}

// A closed line is followed all the way round in each direction; each run stops when the start
// shows up as a probe, and the two differ only next to the start.
TEST(FollowContour, ClosedLineIsFollowedRoundFromBothDirections) {
  struct Case {
    const char* name;
    Axis axis;
    const char* expr;
    int a;
    int b;
    int farB;  // the row where the circle's far side is painted in column a
  };
  // On the Z plane z = 0 the grid's rows are x = (20 - b) / 5, bounded to 15 ... 25.
  const Case cases[] = {
      {"circle on the X plane", Axis::X, "y^2+z^2-0.25", 20, 14, 26},
      {"sphere on the Z plane", Axis::Z, "x^2+y^2+z^2-0.25", 20, 17, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PixelSet west = FollowAlone(c.expr, c.axis, c.a, c.b, kWestSouth);
    const PixelSet east = FollowAlone(c.expr, c.axis, c.a, c.b, kEastSouth);
    EXPECT_FALSE(west.count({c.a, c.b}));
    EXPECT_FALSE(east.count({c.a, c.b}));
    EXPECT_TRUE(west.count({c.a, c.farB}));
    EXPECT_TRUE(east.count({c.a, c.farB}));

    PixelSet onlyOne;
    std::set_symmetric_difference(west.begin(), west.end(), east.begin(), east.end(),
                                  std::inserter(onlyOne, onlyOne.begin()));
    for (const auto& [a, b] : onlyOne) {
      EXPECT_LE(std::max(std::abs(a - c.a), std::abs(b - c.b)), 2) << a << "," << b;
    }

    SectionState state = SmallGridState(c.expr);
    Canvas canvas(kSmallCanvas, kSmallCanvas);
    const SectionContext context = MakeSectionContext(state, canvas, c.axis, 0, clRed);
    ExpectCrossing(context, c.a, c.b, CrossingKind::H);
    TraceFrom(context, c.a, c.b, CrossingKind::H);
    PixelSet expected = west;
    expected.insert(east.begin(), east.end());
    expected.insert({c.a, c.b});
    EXPECT_EQ(PaintedPoints(context), expected);
  }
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

// Four turns in place end a run: a lone point of the start's class leaves only the start
// painted; a second point diagonally south-east comes up at the fourth heading of the westward
// run, so that run reaches it only because the limit is four.
TEST(FollowContour, FourTurnsInPlaceEndARun) {
  const char* const lonePoint =
      "- - - - -\n"
      "- - - - -\n"
      "- - + - -\n"
      "- - - - -\n"
      "- - - - -\n";
  const char* const diagonalPair =
      "- - - - - -\n"
      "- - - - - -\n"
      "- - + - - -\n"
      "- - - + - -\n"
      "- - - - - -\n"
      "- - - - - -\n";
  struct Case {
    const char* name;
    const char* picture;
    bool trace;  // TraceFrom with kind H, else only the westward run
    PixelSet expected;
  };
  const Case cases[] = {
      {"lone point", lonePoint, true, {{2, 2}}},
      {"diagonal pair", diagonalPair, true, {{2, 2}, {3, 3}}},
      {"diagonal pair, westward run", diagonalPair, false, {{3, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureSection section(c.picture);
    const SectionContext& context = section.Context();
    ExpectCrossing(context, 2, 2, CrossingKind::H);
    if (c.trace) {
      TraceFrom(context, 2, 2, CrossingKind::H);
    } else {
      FollowContour(context, 2, 2, kWestSouth);
    }
    EXPECT_EQ(section.Painted(), c.expected);
  }
}

// How the action table paints at a corner of the start's class, next to an undefined point and
// at the grid's edge. Each picture is 8 x 8 grid points, its outer ring outside the bounds
// 1 ... 6, where only the probes reach.
TEST(FollowContour, PaintsOnlyWhatTheActionTableSays) {
  struct Case {
    const char* name;
    const char* picture;
    int a;
    int b;
    int d;  // -1: TraceFrom with the kind below
    PixelSet expected;
    CrossingKind kind = CrossingKind::H;
  };
  const int trace = -1;
  auto unite = [](PixelSet a, const PixelSet& b) {
    a.insert(b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      // (+1, +1) at (4, 2): both probes painted, then down column 5.
      {"corner",
       "+ + + + + + + +\n"
       "+ + + + + + + +\n"
       "+ + + + + + + +\n"
       "- - - - - + + +\n"
       "- - - - - + + +\n"
       "- - - - - + + +\n"
       "- - - - - + + +\n"
       "- - - - - + + +\n",
       2, 2, trace, unite(Row(2, 1, 5), Column(5, 3, 6))},
      // (0, +1): only the diagonal probe is painted, never the undefined one.
      {"corner with an undefined point ahead",
       "+ + + + + + + +\n"
       "+ + + + + + + +\n"
       "+ + + + + 0 + +\n"
       "- - - - - + + +\n"
       "- - - - - + + +\n"
       "- - - - - + + +\n"
       "- - - - - + + +\n"
       "- - - - - + + +\n",
       2, 2, trace, unite(Row(2, 1, 4), Column(5, 3, 6))},
      // (+1, 0) and (0, -1) stop the eastward run at (4, b).
      {"undefined point on the other side",
       "+ + + + + + + +\n"
       "+ + + + + + + +\n"
       "+ + + + + + + +\n"
       "- - - - - 0 - -\n"
       "- - - - - - - -\n"
       "- - - - - - - -\n"
       "- - - - - - - -\n"
       "- - - - - - - -\n",
       2, 2, trace, Row(2, 1, 4)},
      {"undefined point ahead",
       "+ + + + + + + +\n"
       "+ + + + + + + +\n"
       "+ + + + + 0 + +\n"
       "- - - - - - - -\n"
       "- - - - - - - -\n"
       "- - - - - - - -\n"
       "- - - - - - - -\n"
       "- - - - - - - -\n",
       2, 2, trace, Row(2, 1, 4)},
      // (0, 0) at the first step paints the start, so the eastward run is not made.
      {"undefined column just west",
       "+ + 0 + + + + +\n"
       "+ + 0 + + + + +\n"
       "+ + 0 + + + + +\n"
       "- - 0 - - - - -\n"
       "- - 0 - - - - -\n"
       "- - 0 - - - - -\n"
       "- - 0 - - - - -\n"
       "- - 0 - - - - -\n",
       3,
       2,
       trace,
       {{3, 2}}},
      {"undefined row just north",
       "- - - + + + + +\n"
       "- - - + + + + +\n"
       "0 0 0 0 0 0 0 0\n"
       "- - - + + + + +\n"
       "- - - + + + + +\n"
       "- - - + + + + +\n"
       "- - - + + + + +\n"
       "- - - + + + + +\n",
       2,
       3,
       trace,
       {{2, 3}},
       CrossingKind::V},
      // (-1, +1) onto a point outside the grid paints nothing and ends the northward run.
      {"diagonal move out of the grid",
       "+ + + + + - - -\n"
       "- - - - - + + +\n"
       "- - - - - + + +\n"
       "- - - - - + + +\n"
       "- - - - - + + +\n"
       "- - - - - + + +\n"
       "- - - - - + + +\n"
       "- - - - - + + +\n",
       4, 3, trace, Column(4, 1, 6), CrossingKind::V},
      // (+1, +1) with the diagonal probe outside the grid paints neither probe.
      {"turn out of the grid",
       "+ + + + + + + +\n"
       "+ + + + + + + +\n"
       "+ + + + + + + +\n"
       "+ + + + + + + +\n"
       "+ + + + + + + +\n"
       "+ + + + + + + +\n"
       "+ + + + + + + +\n"
       "- - - - - + + +\n",
       2, 6, kEastSouth, Row(6, 3, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureSection section(c.picture);
    const SectionContext& context = section.Context();
    if (c.d == trace) {
      ExpectCrossing(context, c.a, c.b, c.kind);
      TraceFrom(context, c.a, c.b, c.kind);
    } else {
      FollowContour(context, c.a, c.b, c.d);
    }
    EXPECT_EQ(section.Painted(), c.expected);
  }
}

// An undefined probe ahead ends the walk: a line cut by a column where F is undefined is drawn
// on both sides of it, and the cut stays unpainted.
TEST(FollowContour, UndefinedColumnCutsALine) {
  SectionState state = SmallGridState("(z-0.05)/y^2");
  Canvas canvas(kSmallCanvas, kSmallCanvas);
  SectionObserver view;
  DrawSection(state, canvas, view, Axis::X, 0, clRed);
  PixelSet expected = Row(19, 10, 30);
  expected.erase({20, 19});
  EXPECT_EQ(PixelsOfColor(canvas, clRed), expected);
}

// Each direction code is a heading and the side the other class lies on. Flipping keeps the
// heading and takes the other side; turning toward the side heads for it, with the old heading
// reversed as the new side; turning away heads opposite the side, with the old heading as side.
TEST(FollowContour, DirectionChangesFollowHeadingsAndSides) {
  enum Compass { North, East, South, West };
  using Code = std::pair<Compass, Compass>;  // heading, side
  const Code codes[] = {{East, North}, {East, South}, {West, South}, {West, North},
                        {North, East}, {North, West}, {South, West}, {South, East}};
  const auto reverse = [](Compass c) { return static_cast<Compass>((c + 2) % 4); };
  for (int d = 0; d < 8; ++d) {
    const auto [heading, side] = codes[d];
    EXPECT_EQ(codes[FlipSide(d)], Code(heading, reverse(side))) << d;
    EXPECT_EQ(codes[TurnToward(d)], Code(side, reverse(heading))) << d;
    EXPECT_EQ(codes[TurnAway(d)], Code(reverse(side), heading)) << d;
  }
}

// Counts are the picture's, from literal sign grids scanned whole (every grid point a coarse
// one): one connected curve is one, however its walks stopped; a curve cut by the grid's edge is
// the arcs drawn; lines broken by a gap wider than the join stay apart.
TEST(CountPieces, CountsWhatThePictureShows) {
  struct Case {
    const char* name;
    const char* picture;
    const char* shape;
  };
  const Case cases[] = {
      // The scan meets it from the other class, whose ring round it is traced.
      {"an island of one grid point",
       "- - - - - - -\n"
       "- - - - - - -\n"
       "- - - - - - -\n"
       "- - - + - - -\n"
       "- - - - - - -\n"
       "- - - - - - -\n"
       "- - - - - - -\n",
       "closed 1"},
      {"a ring",
       "- - - - - - - -\n"
       "- - - - - - - -\n"
       "- - + + + - - -\n"
       "- - + + + - - -\n"
       "- - + + + - - -\n"
       "- - - - - - - -\n"
       "- - - - - - - -\n",
       "closed 1"},
      {"a ring cut by the grid's edge into one arc",
       "- - - - - - - -\n"
       "+ + + - - - - -\n"
       "+ + + - - - - -\n"
       "+ + + - - - - -\n"
       "- - - - - - - -\n"
       "- - - - - - - -\n"
       "- - - - - - - -\n",
       "open 1"},
      {"a band across the grid: two lines",
       "- - - - - - - - -\n"
       "- - - - - - - - -\n"
       "+ + + + + + + + +\n"
       "+ + + + + + + + +\n"
       "+ + + + + + + + +\n"
       "- - - - - - - - -\n"
       "- - - - - - - - -\n",
       "open 2"},
      {"a line broken by one undefined point: one curve",
       "- - - - - - - - - - -\n"
       "- - - - - - - - - - -\n"
       "- - - - - - - - - - -\n"
       "+ + + + + 0 + + + + +\n"
       "+ + + + + + + + + + +\n"
       "+ + + + + + + + + + +\n"
       "+ + + + + + + + + + +\n",
       "open 1"},
      {"a line broken by an undefined band wider than the join: two",
       "- - - - - 0 0 0 0 0 - - - - -\n"
       "- - - - - 0 0 0 0 0 - - - - -\n"
       "- - - - - 0 0 0 0 0 - - - - -\n"
       "+ + + + + 0 0 0 0 0 + + + + +\n"
       "+ + + + + 0 0 0 0 0 + + + + +\n"
       "+ + + + + 0 0 0 0 0 + + + + +\n"
       "+ + + + + 0 0 0 0 0 + + + + +\n",
       "open 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureSection section(c.picture);
    const SectionContext& context = section.Context();
    ScanSection(context, ScanSteps{1, 1});
    EXPECT_EQ(SectionClassText(context.State.LastSection.Class), c.shape);
  }
}

}  // namespace
}  // namespace sections
