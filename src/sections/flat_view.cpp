/*
 * Draws planes face on with axes and sections, one at a time or as an atlas of cells, and answers
 * queries about a section by drawing it on a scratch canvas. The plane is painted first and the
 * section over it. Drawing a flat section overwrites the plane bounds in the layout of state, so
 * DrawFlatView and DrawAtlas save the layout and put it back, while the two queries work on a copy
 * of the state.
 */
#include "sections/flat_view.h"

#include <cmath>
#include <string>

#include "sections/section.h"
#include "sections/section_observer.h"
#include "sections/section_state.h"
#include "sections/sweep.h"

namespace sections {

namespace {

// The smallest of 1, 2, 5, 10, 20, 50, ... units whose numbers stand at least minimum pixels
// apart.
int NumberStep(int unit, int minimum) {
  for (int power = 1;; power *= 10) {
    // The candidates rise, so the first that fits is the smallest: unit 20 with minimum 28 fails
    // at 1 (20 pixels) and returns 2 (40 pixels). The unit must be positive for the search to end,
    // as FlatFrameFor ensures.
    for (int mantissa : {1, 2, 5}) {
      if (mantissa * power * unit >= minimum) return mantissa * power;
    }
  }
}

void Line(Canvas& canvas, int x1, int y1, int x2, int y2) {
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

// Has to agree with FlatColumnVariable, and UpLetter with FlatRowVariable, or the letters would
// name the wrong coordinates.
char AcrossLetter(Axis axis) {
  return axis == Axis::X ? 'Y' : 'X';
}
char UpLetter(Axis axis) {
  return axis == Axis::Z ? 'Y' : 'Z';
}

}  // namespace

std::vector<int> SweepOffsets(const Layout& layout, Axis axis, int frequency) {
  std::vector<int> offsets;
  if (frequency < 1 || frequency > layout.UnitPx) return offsets;
  const int reach = layout.UnitPx * SweepCount(layout, axis);
  // At least 1, because frequency is at most UnitPx, so the loop ends. UnitPx 20, a count of 1 and
  // frequency 4 give step 5 and the offsets -20, -15 and so on to 20.
  const int step = layout.UnitPx / frequency;
  for (int offset = -reach; offset <= reach; offset += step) offsets.push_back(offset);
  return offsets;
}

void DrawFlatPlane(Canvas& canvas, const FlatFrame& frame, Axis axis, bool numbers) {
  canvas.Pen = {clOlive, 1, PenStyle::Solid};
  canvas.Brush.Color = clSilver;
  canvas.Polygon({{frame.Left, frame.Top},
                  {frame.Right, frame.Top},
                  {frame.Right, frame.Bottom},
                  {frame.Left, frame.Bottom}});
  const int ox = frame.OriginColumn;
  const int oy = frame.OriginRow;
  const int u = frame.UnitPx;
  Line(canvas, frame.Left, oy, frame.Right + 1, oy);
  Line(canvas, ox, frame.Top, ox, frame.Bottom + 1);
  // Ticks at every unit where they stand apart; otherwise at the numbered units only.
  const int tickStep = u >= 4 ? 1 : NumberStep(u, 4);
  // A quarter of the unit, held between 1 and 3 pixels: unit 8 gives 2, unit 20 gives 3.
  const int tick = std::min(3, std::max(1, u / 4));
  for (int k = -frame.CountAcross; k <= frame.CountAcross; k += tickStep)
    Line(canvas, ox + k * u, oy - tick, ox + k * u, oy + tick + 1);
  // Pixel rows grow downward, so k is subtracted to put positive values above the origin.
  for (int k = -frame.CountUp; k <= frame.CountUp; k += tickStep)
    Line(canvas, ox - tick, oy - k * u, ox + tick + 1, oy - k * u);

  // Set before the early return, so pen and brush end up the same with and without numbers.
  canvas.Pen = {clBlack, 1, PenStyle::Solid};
  canvas.Brush.Color = clGray;
  if (!numbers) return;
  canvas.Font.Size = 10;
  canvas.Font.Color = clBlack;
  const int step = NumberStep(u, 28);
  // Starts at the lowest multiple of step inside the plane, so 0 is always numbered: count 7 with
  // step 2 runs from -6 to 6.
  for (int k = -(frame.CountAcross / step) * step; k <= frame.CountAcross; k += step) {
    const std::string text = std::to_string(k);
    const Point extent = canvas.TextExtent(text);
    canvas.TextOut(ox + k * u - extent.X / 2, frame.Bottom + 4, text);
  }
  for (int k = -(frame.CountUp / step) * step; k <= frame.CountUp; k += step) {
    const std::string text = std::to_string(k);
    const Point extent = canvas.TextExtent(text);
    canvas.TextOut(frame.Left - extent.X - 5, oy - k * u - extent.Y / 2, text);
  }
  canvas.Font.Size = 12;
  const std::string across(1, AcrossLetter(axis));
  const std::string up(1, UpLetter(axis));
  canvas.TextOut(frame.Right + 6, oy - canvas.TextExtent(across).Y / 2, across);
  canvas.TextOut(ox - canvas.TextExtent(up).X / 2, frame.Top - canvas.TextExtent(up).Y - 3, up);
}

FlatFrame FlatViewFrame(const Layout& layout, Axis axis) {
  // The margin around the plane's rectangle that holds the numbers and the axis letters.
  constexpr int kMargin = 40;
  const int unit = FlatUnitFor(layout, axis, kFlatViewSide, kMargin);
  return FlatFrameFor(layout, axis, unit, kFlatViewSide / 2, kFlatViewSide / 2);
}

void DrawFlatView(SectionState& state, Canvas& canvas, const FlatFrame& frame, Axis axis,
                  int offset) {
  canvas.Clear();
  DrawFlatPlane(canvas, frame, axis, true);
  // Taken before the section is drawn, while the plane bounds are still the section window's.
  const Layout layout = state.Layout;
  DrawFlatSection(state, canvas, frame, axis, offset, SweepColor(axis));
  state.Layout = layout;
}

SectionResult ExplorerSection(const SectionState& state, Axis axis, int offset) {
  SectionState copy = state;
  Canvas scratch(kFlatViewSide, kFlatViewSide);
  DrawFlatSection(copy, scratch, FlatViewFrame(state.Layout, axis), axis, offset, SweepColor(axis));
  // The pixels on scratch are dropped; only the result that drawing leaves in the copy is kept.
  return copy.LastSection;
}

std::vector<Point> ObliqueSectionPixels(const SectionState& state, Axis axis, int offset) {
  SectionState copy = state;
  Canvas scratch(state.ClientWidth, state.ClientHeight);
  SectionObserver observer;
  const TColor color = SweepColor(axis);
  DrawSection(copy, scratch, observer, axis, offset, color);
  std::vector<Point> pixels;
  for (int y = 0; y < scratch.Height(); ++y) {
    for (int x = 0; x < scratch.Width(); ++x) {
      // Matches the exact colour, row by row, so the list is ordered by y, then x.
      if (scratch.Pixel(x, y) == color) pixels.push_back({x, y});
    }
  }
  return pixels;
}

int AtlasColumns(int count) {
  // Starting at 1 keeps the result usable as a divisor even for a count of 0; 10 sections give 4
  // columns, as 3 * 3 is too few.
  int columns = 1;
  while (columns * columns < count) ++columns;
  return columns;
}

void DrawAtlas(SectionState& state, Canvas& canvas, Axis axis, const std::vector<int>& offsets,
               int cellSide) {
  const int columns = AtlasColumns(static_cast<int>(offsets.size()));
  const Layout layout = state.Layout;
  constexpr int kHeading = 18;
  // The heading's rows come off the square's side: a cell of 200 leaves 182, and the margin of 4
  // leaves 174 for the plane.
  const int planeSide = cellSide - kHeading;
  const int unit = FlatUnitFor(layout, axis, planeSide, 4);
  for (std::size_t k = 0; k < offsets.size(); ++k) {
    // With 4 columns, k = 5 falls in the second column of the second row.
    const int left = static_cast<int>(k % columns) * cellSide;
    const int top = static_cast<int>(k / columns) * cellSide;
    const FlatFrame frame =
        FlatFrameFor(layout, axis, unit, left + cellSide / 2, top + kHeading + planeSide / 2);
    DrawFlatPlane(canvas, frame, axis, false);
    canvas.Font.Size = 10;
    canvas.Font.Color = clWhite;
    const double level = static_cast<double>(offsets[k]) / layout.UnitPx;
    canvas.TextOut(left + 4, top + 2, FlatHeading(axis, level));
    // The previous cell left its own rectangle in the plane bounds.
    state.Layout = layout;
    DrawFlatSection(state, canvas, frame, axis, offsets[k], SweepColor(axis));
  }
  state.Layout = layout;
}

}  // namespace sections
