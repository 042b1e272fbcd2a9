#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "fixtures.h"
#include "sections/flat_frame.h"
#include "sections/flat_view.h"
#include "sections/sweep.h"

namespace sections {
namespace {

// The explorer's view of the section window at its design size with N = 5 (UnitPx 26, CountX =
// CountZ = 3, CountY = 5): a 600 x 600 canvas, the plane's (0, 0) at pixel (300, 300), 52 pixels
// per unit.
constexpr int kSide = 600;
constexpr int kCentre = 300;
constexpr int kUnit = 52;

struct FlatPicture {
  SectionState state;
  FlatFrame frame;
  Canvas canvas;
};

FlatPicture DrawFlat(const std::string& expr, Axis axis, int offset, bool reference = false) {
  FlatPicture picture{testing::DesignState(5, expr), {}, Canvas(kSide, kSide)};
  picture.state.Options.ReferenceSampling = reference;
  picture.frame = FlatFrameFor(picture.state.Layout, axis, kUnit, kCentre, kCentre);
  DrawFlatPlane(picture.canvas, picture.frame, axis, true);
  DrawFlatSection(picture.state, picture.canvas, picture.frame, axis, offset, SweepColor(axis));
  return picture;
}

// Whether a pixel within one of the plane point (across, up) holds the section's colour.
bool PaintedNear(const FlatPicture& picture, Axis axis, double across, double up) {
  const int column = static_cast<int>(std::lround(kCentre + across * kUnit));
  const int row = static_cast<int>(std::lround(kCentre - up * kUnit));
  for (int dr = -1; dr <= 1; ++dr) {
    for (int dc = -1; dc <= 1; ++dc) {
      if (picture.canvas.Pixel(column + dc, row + dr) == SweepColor(axis)) return true;
    }
  }
  return false;
}

struct PlanePoint {
  double across;
  double up;
};

struct TrueShapeCase {
  const char* name;
  const char* expr;
  Axis axis;
  int offset;  // pixels of the section window: h * 26
  std::vector<PlanePoint> on;
  std::vector<PlanePoint> off;
};

// The section drawn on the flat frame is the level curve in true shape: square units, across and
// up as the plane's own coordinates. A frame with a wrong unit, a swapped or mirrored axis or a
// level taken from the wrong offset misses these points.
TEST(FlatFrame, DrawsSectionsInTrueShape) {
  const double r2 = std::sqrt(2.0);
  std::vector<PlanePoint> circle;
  for (int degrees = 0; degrees < 360; degrees += 30) {
    const double t = degrees * std::numbers::pi / 180;
    circle.push_back({2 * std::cos(t), 2 * std::sin(t)});
  }
  const TrueShapeCase cases[] = {
      {"sample z = 0: the lines y = x and y = -x",
       "2*z-x^2+y^2",
       Axis::Z,
       0,
       {{-2.5, -2.5}, {-1, 1}, {0.5, 0.5}, {2, -2}, {0, 0}, {3, 3}},
       {{1, 0}, {-2, 0}, {0, 1.5}, {0, -3}}},
      {"sample z = 1: x^2 - y^2 = 2, vertices at x = +-1.414",
       "2*z-x^2+y^2",
       Axis::Z,
       26,
       {{r2, 0}, {-r2, 0}, {2, r2}, {-2, -r2}, {3, std::sqrt(7.0)}},
       {{0, 0}, {1, 0}, {-1, 0}, {0, 1}}},
      {"sample z = -1: y^2 - x^2 = 2, opening along y",
       "2*z-x^2+y^2",
       Axis::Z,
       -26,
       {{0, r2}, {0, -r2}, {r2, 2}, {-r2, -2}},
       {{0, 0}, {r2, 0}, {-r2, 0}}},
      {"sample x = 0: the parabola z = -y^2 / 2",
       "2*z-x^2+y^2",
       Axis::X,
       0,
       {{0, 0}, {1, -0.5}, {-2, -2}},
       {{0, 1}, {1, 0}}},
      {"sample y = 1: the parabola z = (x^2 - 1) / 2",
       "2*z-x^2+y^2",
       Axis::Y,
       26,
       {{0, -0.5}, {1, 0}, {-2, 1.5}},
       {{0, 0}, {2, 0}}},
      {"sphere z = 0: the circle of radius 2",
       "x^2+y^2+z^2-4",
       Axis::Z,
       0,
       circle,
       {{0, 0}, {1, 0}, {0, -1}, {3, 0}, {0, 3}}},
  };
  for (const TrueShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const FlatPicture picture = DrawFlat(c.expr, c.axis, c.offset);
    for (const PlanePoint& p : c.on)
      EXPECT_TRUE(PaintedNear(picture, c.axis, p.across, p.up)) << p.across << ", " << p.up;
    for (const PlanePoint& p : c.off)
      EXPECT_FALSE(PaintedNear(picture, c.axis, p.across, p.up)) << p.across << ", " << p.up;
  }
}

// Grid point (a, b) is pixel (a, b); the plane's coordinates go across and up from the origin,
// one unit per kUnit pixels, and the grid is the plane's rectangle in the box.
TEST(FlatFrame, MapsGridPointsToThePlanesOwnCoordinates) {
  SectionState state = testing::DesignState(5, "x");
  Canvas canvas(kSide, kSide);
  struct Case {
    Axis axis;
    int offset;
    SpacePoint space;  // of grid point (352, 196)
    int left, top, right, bottom;
  };
  const Case cases[] = {
      {Axis::X, 13, {0.5, 1, 2}, 40, 144, 560, 456},
      {Axis::Y, -26, {1, -1, 2}, 144, 144, 456, 456},
      {Axis::Z, 52, {1, 2, 2}, 144, 40, 456, 560},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(AxisLetter(c.axis));
    const FlatFrame frame = FlatFrameFor(state.Layout, c.axis, kUnit, kCentre, kCentre);
    SectionContext context = MakeSectionContext(state, canvas, c.axis, c.offset, clRed);
    context.Flat = &frame;
    EXPECT_EQ(SpaceOf(context, 352, 196), c.space);
    EXPECT_EQ(PixelOf(context, 352, 196), (PixelPos{352, 196}));
    SetPlaneBounds(context);
    EXPECT_EQ(state.Layout.PlaneLeft, c.left);
    EXPECT_EQ(state.Layout.PlaneTop, c.top);
    EXPECT_EQ(state.Layout.PlaneRight, c.right);
    EXPECT_EQ(state.Layout.PlaneBottom, c.bottom);
  }
}

// The compiled sampler, specialised to the flat frame's column and row coordinates, draws what
// the text evaluator draws, undefined points included.
TEST(FlatFrame, CompiledSamplingDrawsWhatTheTextEvaluatorDraws) {
  struct Case {
    const char* expr;
    Axis axis;
    int offset;
  };
  const Case cases[] = {
      {"2*z-x^2+y^2", Axis::Z, 13}, {"2*z-x^2+y^2", Axis::X, -39}, {"x^2+y^2+z^2-4", Axis::Y, 20},
      {"ln(x*y)-z", Axis::Z, 5},    {"r2(x)-y+z/3", Axis::X, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expr) + " " + AxisLetter(c.axis));
    const FlatPicture compiled = DrawFlat(c.expr, c.axis, c.offset);
    const FlatPicture reference = DrawFlat(c.expr, c.axis, c.offset, true);
    EXPECT_TRUE(compiled.canvas.ToImage() == reference.canvas.ToImage());
    EXPECT_GT(compiled.state.Counters.Traces, 0u);
  }
}

// A unit below one pixel, or a layout not yet computed, leaves a grid of one point or none.
TEST(FlatFrame, RefusesAnEmptyGrid) {
  const Layout layout = testing::DesignState(5, "x").Layout;
  EXPECT_NO_THROW(FlatFrameFor(layout, Axis::Z, 1, kCentre, kCentre));
  EXPECT_THROW(FlatFrameFor(layout, Axis::Z, 0, kCentre, kCentre), std::invalid_argument);
  EXPECT_THROW(FlatFrameFor(layout, Axis::X, -kUnit, kCentre, kCentre), std::invalid_argument);
  EXPECT_THROW(FlatFrameFor(Layout{}, Axis::Y, kUnit, kCentre, kCentre), std::invalid_argument);
}

// The section's classification comes from the same scan and tracer on the flat frame: two
// crossing lines are two open curves, a tangent plane's touching point a point.
TEST(FlatFrame, SectionsAreClassifiedAsOnTheObliqueFrames) {
  struct Case {
    const char* name;
    const char* expr;
    Axis axis;
    int offset;
    SectionShape shape;
  };
  const Case cases[] = {
      {"two crossing lines", "2*z-x^2+y^2", Axis::Z, 0, {0, 2, 0}},
      {"hyperbola", "2*z-x^2+y^2", Axis::Z, 26, {0, 2, 0}},
      {"parabola", "2*z-x^2+y^2", Axis::X, 13, {0, 1, 0}},
      {"circle", "x^2+y^2+z^2-4", Axis::Z, 26, {1, 0, 0}},
      {"tangent plane", "x^2+y^2+z^2-4", Axis::Z, 52, {0, 0, 1}},
      {"no section", "x^2+y^2+z^2-4", Axis::Z, 78, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DrawFlat(c.expr, c.axis, c.offset).state.LastSection.Class, c.shape);
  }
}

TEST(FlatView, SweepOffsetsAreTheSweepsSections) {
  const Layout layout = ComputeLayout(5, kDesignClientWidth, kDesignClientHeight);
  EXPECT_EQ(SweepOffsets(layout, Axis::X, 1), (std::vector<int>{-78, -52, -26, 0, 26, 52, 78}));
  const std::vector<int> third = SweepOffsets(layout, Axis::Z, 3);
  ASSERT_EQ(third.size(), 20u);
  EXPECT_EQ(third.front(), -78);
  EXPECT_EQ(third.back(), 74);
  EXPECT_EQ(SweepOffsets(layout, Axis::Y, 26).size(), 261u);
  EXPECT_TRUE(SweepOffsets(layout, Axis::Y, 27).empty());
}

TEST(FlatView, HeadingNamesThePlaneAndH) {
  EXPECT_EQ(FlatHeading(Axis::Z, 0.5), "z = 0.500");
  EXPECT_EQ(FlatHeading(Axis::X, -2.5), "x = -2.500");
}

// The explorer meets every sign change between neighbouring grid points, whatever coefficient
// the wizard took: its picture and words are the same at 1 as at 20, and small curves that the
// section window's coarse steps pass over at coefficient 1 are drawn.
TEST(FlatView, TheSameAtEveryCoefficient) {
  struct Case {
    const char* name;
    const char* expr;
    Axis axis;
    int offset;
    const char* shape;
  };
  const Case cases[] = {
      {"a cone's small ellipse", "x^2+y^2/4-z^2", Axis::Z, 2, "closed 1"},
      {"a circle of radius 0.3", "x^2+y^2-0.09", Axis::Z, 0, "closed 1"},
      {"a small ellipse of a sphere", "x^2+y^2+z^2-6.25", Axis::X, 64, "closed 1"},
      {"the sample's parabola", "2*z-x^2+y^2", Axis::X, 13, "open 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<testing::PixelSet> pictures;
    for (const int resolution : {1, 20}) {
      SectionState state = testing::DesignState(5, c.expr);
      state.Parameters.Resolution = resolution;
      Canvas canvas(kFlatViewSide, kFlatViewSide);
      DrawFlatView(state, canvas, FlatViewFrame(state.Layout, c.axis), c.axis, c.offset);
      EXPECT_EQ(SectionClassText(state.LastSection.Class), c.shape) << "coefficient " << resolution;
      pictures.push_back(testing::PixelsOfColor(canvas, SweepColor(c.axis)));
    }
    EXPECT_EQ(pictures[0], pictures[1]);
  }
}

// One section, one answer in the explorer too: a family's sections shown one after another
// with one state, as the slider moves through them, each show what the same section shown with a
// fresh state shows, pixel for pixel and word for word, whatever the state kept from the last.
TEST(FlatView, EverySectionAsShownAlone) {
  struct Case {
    const char* expr;
    Axis axis;
    int frequency;
  };
  const Case cases[] = {
      {"x^2+y^2+z^2-6.25", Axis::Z, 13},
      {"z^2-x^2-y^2/4-1", Axis::Z, 13},
      {"(r2(x^2+y^2)-2)^2+z^2-0.81", Axis::X, 13},
      {"z-ln(x)/10", Axis::Z, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    SectionState moved = testing::DesignState(5, c.expr);
    const FlatFrame frame = FlatViewFrame(moved.Layout, c.axis);
    for (const int offset : SweepOffsets(moved.Layout, c.axis, c.frequency)) {
      Canvas canvas(kFlatViewSide, kFlatViewSide);
      DrawFlatView(moved, canvas, frame, c.axis, offset);
      SectionState fresh = testing::DesignState(5, c.expr);
      Canvas alone(kFlatViewSide, kFlatViewSide);
      DrawFlatView(fresh, alone, frame, c.axis, offset);
      EXPECT_EQ(DescribeSection(moved.LastSection), DescribeSection(fresh.LastSection));
      EXPECT_EQ(testing::PixelsOfColor(canvas, SweepColor(c.axis)),
                testing::PixelsOfColor(alone, SweepColor(c.axis)))
          << "at offset " << offset;
    }
  }
}

}  // namespace
}  // namespace sections
