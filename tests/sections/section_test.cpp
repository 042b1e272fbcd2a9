#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixtures.h"
#include "scene/box.h"
#include "sections/section.h"
#include "sections/sweep.h"

namespace sections {
namespace {

using testing::DesignState;
using testing::Fill;
using testing::kSmallCanvas;
using testing::PixelSet;
using testing::PixelsOfColor;
using testing::RecordingView;
using testing::SmallGridState;

TEST(DrawSection, TellsTheObserverOfItsStartAndEnd) {
  SectionState state = DesignState(5, "1");
  Canvas canvas(795, 548);
  RecordingView view;
  DrawSection(state, canvas, view, Axis::Y, -52, clYellow);
  const std::vector<std::string> expected = {"started y= -2.000", "finished y= -2.000"};
  EXPECT_EQ(view.calls, expected);
}

// A sweep run inside the observer when the section starts recomputes the layout after each of
// its sections; the section still scans its own frame's grid, since the bounds are narrowed
// after the last pump.
TEST(DrawSection, BoundsAreNarrowedAfterASweepRunInsideItsPumps) {
  struct Case {
    Axis axis;
    int left, top, right, bottom;
    std::uint64_t samples;  // two per coarse interval of this frame's grid
  };
  const Case cases[] = {{Axis::Y, 289, 78, 445, 390, 2 * (9 * 8 + 9 * 8)},
                        {Axis::Z, 107, 156, 627, 312, 2 * (14 * 8 + 9 * 13)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, AxisLetter(c.axis)));
    SectionState state = DesignState(5, "1");
    Canvas canvas(795, 548);
    RecordingView view;
    view.OnPump = [&](int pump) {
      if (pump != 3) return;
      SectionObserver nested;
      SetCommandFlag(state, SectionCommand::SweepX);
      RunSweep(state, canvas, nested, Axis::X);
    };
    const std::uint64_t nestedSamples = 7 * 2 * (14 * 8 + 9 * 13);
    DrawSection(state, canvas, view, c.axis, 26, clBlue);
    ASSERT_EQ(view.pumps, 5);
    const Layout& layout = state.Layout;
    EXPECT_EQ(layout.PlaneLeft, c.left);
    EXPECT_EQ(layout.PlaneTop, c.top);
    EXPECT_EQ(layout.PlaneRight, c.right);
    EXPECT_EQ(layout.PlaneBottom, c.bottom);
    EXPECT_EQ(state.Counters.Samples - nestedSamples, c.samples);
  }
}

TEST(DrawSection, CoarseStepsByAxisAndResolution) {
  struct Case {
    int resolution;
    int fine;    // along y and z
    int coarse;  // along x
  };
  const Case cases[] = {{1, 40, 20}, {2, 20, 10}, {4, 10, 5}, {5, 8, 4}, {10, 4, 2}, {20, 2, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(CoarseSteps(Axis::X, c.resolution), (ScanSteps{c.fine, c.fine}));
    EXPECT_EQ(CoarseSteps(Axis::Y, c.resolution), (ScanSteps{c.coarse, c.fine}));
    EXPECT_EQ(CoarseSteps(Axis::Z, c.resolution), (ScanSteps{c.fine, c.coarse}));
  }
}

// A sample that raises an arithmetic fault ends the section on the spot: the outline goes back
// to the box (lit, it stayed in the picture and piled up across faults), the observer hears of
// no end, and the fault reaches the caller. Also pins the outline's pixels, each line stopping
// one pixel short of its far end.
TEST(DrawSection, ArithmeticFaultRestoresTheOutline) {
  struct Pixel {
    int column;
    int row;
  };
  struct Case {
    Axis axis;
    std::vector<Pixel> lit;
    std::vector<Pixel> unlit;
  };
  const Case cases[] = {
      {Axis::X,
       {{107, 78},
        {626, 78},
        {627, 78},
        {627, 389},
        {107, 389},
        {367, 389},
        {367, 390},
        {107, 234},
        {626, 234}},
       {{627, 390}, {200, 200}, {106, 78}, {107, 77}}},
      {Axis::Y,
       {{289, 156}, {444, 1}, {289, 468}, {289, 312}, {445, 0}, {445, 311}, {367, 78}, {367, 389}},
       {{445, 312}, {290, 156}, {446, 0}}},
      {Axis::Z,
       {{29, 312}, {548, 312}, {185, 156}, {704, 156}, {107, 234}, {626, 234}, {549, 312}},
       {{705, 156}, {627, 235}, {28, 312}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, AxisLetter(c.axis)));
    SectionState state = DesignState(5, "10^400");
    Canvas canvas(795, 548);
    Fill(canvas, clSilver);
    RecordingView view;
    const Canvas before = canvas;
    EXPECT_THROW(DrawSection(state, canvas, view, c.axis, 0, clBlue), ArithmeticError);
    EXPECT_EQ(canvas.ToImage(), before.ToImage());
    const std::vector<Point> outline = OutlinePixels(state.Layout, c.axis, 0);
    const auto onOutline = [&](const Pixel& p) {
      return std::ranges::find(outline, Point{p.column, p.row}) != outline.end();
    };
    for (const Pixel& p : c.lit) EXPECT_TRUE(onOutline(p)) << p.column << "," << p.row;
    for (const Pixel& p : c.unlit) EXPECT_FALSE(onOutline(p)) << p.column << "," << p.row;
    EXPECT_EQ(view.calls, std::vector<std::string>{"started " + SectionCaption(c.axis, 0)});
  }
}

// The fault may come in the middle of the scan: what was traced before it stays, and the outline
// is restored in silver, as after a section.
TEST(DrawSection, ArithmeticFaultKeepsWhatWasDrawn) {
  // F = z - 0.05 with a term that overflows from y = 4.9 on, which only the last column
  // (y = 5) samples.
  SectionState state = DesignState(5, "z-0.05+10^(400*(y-4))");
  Canvas canvas(795, 548);
  Fill(canvas, clSilver);
  canvas.SetPixel(300 - 26, 78 + 26, clBlue);
  canvas.SetPixel(200 - 26, 234 + 26, clOlive);
  SectionObserver view;
  try {
    DrawSection(state, canvas, view, Axis::X, 26, clRed);
    ADD_FAILURE() << "no fault";
  } catch (const ArithmeticError& error) {
    EXPECT_EQ(error.kind(), ArithmeticError::Kind::Overflow);
  }
  EXPECT_GT(PixelsOfColor(canvas, clRed).size(), 400u);
  EXPECT_EQ(canvas.Pixel(300 - 26, 78 + 26), clBlue);
  EXPECT_EQ(canvas.Pixel(200 - 26, 234 + 26), clSilver);  // lit, and back in silver
  EXPECT_EQ(canvas.Pixel(107 - 26, 78 + 26), clSilver);
}

// What a section had painted when a fault ended it counts for no later section on the state: a
// circle traced before the fault in the last column is found again, as on a fresh state, when
// the same plane of the circle alone is drawn next.
TEST(DrawSection, AFaultLeavesNothingToTheNextSection) {
  SectionState state = DesignState(5, "y^2+z^2-1+10^(400*(y-4))");
  SectionObserver view;
  Canvas faulted(795, 548);
  EXPECT_THROW(DrawSection(state, faulted, view, Axis::X, 26, clRed), ArithmeticError);
  ASSERT_GT(PixelsOfColor(faulted, clRed).size(), 200u);

  state.Parameters.SurfaceExpr = "y^2+z^2-1";
  state.Layout = ComputeLayout(5, state.ClientWidth, state.ClientHeight);
  Canvas after(795, 548);
  const SectionResult result = DrawSection(state, after, view, Axis::X, 26, clRed);
  SectionState fresh = DesignState(5, "y^2+z^2-1");
  Canvas alone(795, 548);
  EXPECT_EQ(result, DrawSection(fresh, alone, view, Axis::X, 26, clRed));
  EXPECT_EQ(result.Class.Closed, 1);
  EXPECT_TRUE(after.ToImage() == alone.ToImage());
}

// After a section the outline is back: the only pixels changed are the box's olive ones on the
// outline, now silver.
TEST(DrawSection, OutlineIsRestoredInSilver) {
  for (Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
    SCOPED_TRACE(std::string(1, AxisLetter(axis)));
    SectionState state = DesignState(5, "1");
    Canvas canvas(795, 548);
    DrawBox(canvas, state.Layout);
    const Canvas before = canvas;
    SectionObserver view;
    DrawSection(state, canvas, view, axis, 26, clBlue);
    int changed = 0;
    for (int row = 0; row < canvas.Height(); ++row) {
      for (int column = 0; column < canvas.Width(); ++column) {
        if (canvas.Pixel(column, row) == before.Pixel(column, row)) continue;
        ++changed;
        EXPECT_EQ(before.Pixel(column, row), clOlive) << column << "," << row;
        EXPECT_EQ(canvas.Pixel(column, row), clSilver) << column << "," << row;
      }
    }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(state.Counters.Traces, 0u);
  }
}

PixelSet ColumnOf(int a, int from, int to) {
  PixelSet pixels;
  for (int b = from; b <= to; ++b) pixels.insert({a, b});
  return pixels;
}

// On the small grid: a crossing from F = 0 (sampled as -1) to F > 0 is found; the same change
// of sign through a point where F is undefined is not.
TEST(DrawSection, CrossingNextToAnUndefinedPointStartsNoTrace) {
  struct Case {
    const char* expr;
    PixelSet expected;
  };
  const Case cases[] = {
      {"y", ColumnOf(20, 10, 30)},
      {"1/y", {}},
  };
  for (const Case& c : cases) {
    SectionState state = SmallGridState(c.expr);
    Canvas canvas(kSmallCanvas, kSmallCanvas);
    SectionObserver view;
    DrawSection(state, canvas, view, Axis::X, 0, clRed);
    EXPECT_EQ(PixelsOfColor(canvas, clRed), c.expected) << c.expr;
  }
}

// Where an earlier section of the same sweep passed, the pixels of a crossing may be in the
// section's colour already: the crossing is put off until the passes are done and traced then,
// as this section's own lines have not reached it, so that the line is drawn and counted as if
// drawn alone. On the small grid at R = 1 the column pass visits only columns 10 and 30, the row
// pass rows 10 and 30: z = 0.05 crosses the two columns between rows 19 and 20, y = 0.05 the two
// rows between columns 20 and 21.
TEST(DrawSection, CrossingUnderAnEarlierSectionIsStillTraced) {
  struct Case {
    const char* name;
    const char* expr;
    PixelSet earlier;  // painted before: the first pixel of one crossing, the second of the other
    TColor earlierColor;
  };
  const PixelSet onColumns = {{10, 19}, {30, 20}};
  const Case cases[] = {
      {"column pass", "z-0.05", onColumns, clRed},
      {"row pass", "y-0.05", {{20, 10}, {21, 30}}, clRed},
      {"another sweep's colour", "z-0.05", onColumns, clBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SectionState alone = SmallGridState(c.expr);
    Canvas clean(kSmallCanvas, kSmallCanvas);
    SectionObserver view;
    const SectionResult expected = DrawSection(alone, clean, view, Axis::X, 0, clRed);
    SectionState state = SmallGridState(c.expr);
    Canvas canvas(kSmallCanvas, kSmallCanvas);
    for (const auto& [column, row] : c.earlier) canvas.SetPixel(column, row, c.earlierColor);
    EXPECT_EQ(DrawSection(state, canvas, view, Axis::X, 0, clRed), expected);
    EXPECT_EQ(state.Counters.Traces, 1u);
    PixelSet painted = PixelsOfColor(clean, clRed);
    if (c.earlierColor == clRed) painted.insert(c.earlier.begin(), c.earlier.end());
    EXPECT_EQ(PixelsOfColor(canvas, clRed), painted);
  }
}

// Where nothing changes sign the scan costs two samples per coarse interval of each pass, and
// the last column and row are visited even where the step overshoots them. At N = 5 the X frame
// spans columns 107 ... 627 and rows 78 ... 390: at R = 1 that is 14 columns of 8 row intervals
// (78, 118, ..., 358, 390) and 9 rows of 13 column intervals; the Y frame's 289 ... 445 in steps
// of 20 and the Z frame's rows 156 ... 312 in steps of 20 each give 9 positions.
TEST(DrawSection, CoarsePassesVisitTheLastColumnAndRow) {
  struct Case {
    Axis axis;
    int resolution;
    std::uint64_t samples;
  };
  const Case cases[] = {
      {Axis::X, 1, 2 * (14 * 8 + 9 * 13)},
      {Axis::Y, 1, 2 * (9 * 8 + 9 * 8)},
      {Axis::Z, 1, 2 * (14 * 8 + 9 * 13)},
      {Axis::X, 20, 2 * (261 * 156 + 157 * 260)},
  };
  for (const Case& c : cases) {
    SectionState state = DesignState(5, "1");
    state.Parameters.Resolution = c.resolution;
    Canvas canvas(795, 548);
    SectionObserver view;
    DrawSection(state, canvas, view, c.axis, 26, clRed);
    EXPECT_EQ(state.Counters.Samples, c.samples) << AxisLetter(c.axis) << " R " << c.resolution;
  }
}

// Each connected piece of a section line is traced once: its later crossings find a point the
// section has painted. A section drawn again over itself is found and counted again, with the
// same pixels. At h = 1 and h = -2 the X and Y sections are one parabola each, at h = 0.5 the Z
// section is the two branches of x^2 - y^2 = 1.
TEST(DrawSection, EachPieceIsTracedOnceAndTheSameSectionTwiceTheSame) {
  struct Case {
    Axis axis;
    int offset;
    TColor color;
    std::uint64_t pieces;
  };
  const Case cases[] = {
      {Axis::X, 26, clRed, 1}, {Axis::Y, -52, clYellow, 1}, {Axis::Z, 13, clBlue, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, AxisLetter(c.axis)));
    SectionState state = DesignState(5, kSampleSurfaceExpr);
    Canvas canvas(795, 548);
    SectionObserver view;
    const SectionResult first = DrawSection(state, canvas, view, c.axis, c.offset, c.color);
    EXPECT_EQ(state.Counters.Traces, c.pieces);
    const PixelSet painted = PixelsOfColor(canvas, c.color);
    state.Layout = ComputeLayout(5, state.ClientWidth, state.ClientHeight);
    EXPECT_EQ(DrawSection(state, canvas, view, c.axis, c.offset, c.color), first);
    EXPECT_EQ(state.Counters.Traces, 2 * c.pieces);
    EXPECT_EQ(PixelsOfColor(canvas, c.color), painted);
  }
}

}  // namespace
}  // namespace sections
