#include "sections/section.h"

#include <array>
#include <ostream>

#include "sections/frames.h"
#include "sections/section_checks.h"
#include "sections/touching.h"
#include "sections/tracer.h"

namespace sections {
namespace {

// One line of a plane's outline: Length canvas pixels from (Column, Row) on, one step of
// (StepColumn, StepRow) apart; the end pixel itself is not part of it.
struct OutlineLine {
  int Column;
  int Row;
  int StepColumn;
  int StepRow;
  int Length;
};
using Outline = std::array<OutlineLine, 6>;

// The four edges of the plane's rectangle inside the box and the two lines where it meets the
// other two coordinate planes, from the layout's plane bounds.
Outline OutlineOf(const Layout& layout, Axis axis, int o) {
  const int L = layout.PlaneLeft;
  const int T = layout.PlaneTop;
  const int R = layout.PlaneRight;
  const int B = layout.PlaneBottom;
  const int OX = layout.OriginX;
  const int OY = layout.OriginY;
  const int U = layout.CountX * layout.UnitPx;
  switch (axis) {
    case Axis::X:
      return {{
          {L - o, T + o, 1, 0, R - L},   // edge z = top
          {R - o, T + o, 0, 1, B - T},   // edge y = +CountY
          {L - o, T + o, 0, 1, B - T},   // edge y = -CountY
          {L - o, B + o, 1, 0, R - L},   // edge z = bottom
          {L - o, OY + o, 1, 0, R - L},  // line z = 0
          {OX - o, T + o, 0, 1, B - T},  // line y = 0
      }};
    case Axis::Y:
      return {{
          {OX - U + 2 * o, T + U, 1, -1, 2 * U},   // edge z = top
          {OX - U + 2 * o, B + U, 1, -1, 2 * U},   // edge z = bottom
          {OX - U + 2 * o, OY + U, 1, -1, 2 * U},  // line z = 0
          {OX - U + 2 * o, T + U, 0, 1, B - T},    // edge x = +CountX
          {OX + U + 2 * o, 0, 0, 1, B - U},  // edge x = -CountX from row 0, its upper end as T = U
          {OX + 2 * o, T, 0, 1, B - T},      // line x = 0
      }};
    case Axis::Z:
      break;
  }
  return {{
      {L - U, OY + U - 2 * o, 1, -1, 2 * U},   // edge y = -CountY
      {R - U, OY + U - 2 * o, 1, -1, 2 * U},   // edge y = +CountY
      {OX - U, OY + U - 2 * o, 1, -1, 2 * U},  // line y = 0
      {L - U, OY + U - 2 * o, 1, 0, R - L},    // edge x = +CountX
      {L + U, OY - U - 2 * o, 1, 0, R - L},    // edge x = -CountX
      {L, OY - 2 * o, 1, 0, R - L},            // line x = 0
  }};
}

// Walks the outline in order and replaces every pixel of a colour in from by to.
template <typename Matches>
void Recolor(Canvas& canvas, const Outline& outline, Matches from, TColor to) {
  for (const OutlineLine& line : outline) {
    for (int k = 0; k < line.Length; ++k) {
      const int column = line.Column + k * line.StepColumn;
      const int row = line.Row + k * line.StepRow;
      if (from(canvas.Pixel(column, row))) canvas.SetPixel(column, row, to);
    }
  }
}

void LightOutline(Canvas& canvas, const Outline& outline) {
  Recolor(
      canvas, outline, [](TColor c) { return c == clSilver || c == clOlive; }, clWhite);
}

void RestoreOutline(Canvas& canvas, const Outline& outline) {
  Recolor(
      canvas, outline, [](TColor c) { return c == clWhite; }, clSilver);
}

// The next coarse position after at, stopping exactly on last: at + step while below last, then
// last once.
int NextCoarse(int at, int step, int last) {
  return at + step < last ? at + step : last;
}

// Column pass: along each visited column, coarse intervals of rows whose end samples differ in
// sign are walked pixel by pixel.
void ColumnPass(const SectionContext& context, const ScanSteps& steps) {
  const Layout& layout = context.State.Layout;
  int a = layout.PlaneLeft;
  for (;;) {
    int b = layout.PlaneTop;
    do {
      const int b2 = NextCoarse(b, steps.Row, layout.PlaneBottom);
      if (SignAt(context, a, b) * SignAt(context, a, b2) < 0) {
        for (int walk = b; walk < b2; ++walk) {
          const TColor p1 = PixelAt(context, a, walk);
          const TColor p2 = PixelAt(context, a, walk + 1);
          if (SignAt(context, a, walk) * SignAt(context, a, walk + 1) < 0 && p1 != context.Color &&
              p2 != context.Color && TrueCrossing(context, a, walk, a, walk + 1)) {
            TraceFrom(context, a, walk, CrossingKind::H);
          }
        }
      }
      b = b2;
    } while (b < layout.PlaneBottom);
    if (a == layout.PlaneRight) break;
    a = NextCoarse(a, steps.Column, layout.PlaneRight);
  }
}

// Row pass: the same with rows fixed and columns varying.
void RowPass(const SectionContext& context, const ScanSteps& steps) {
  const Layout& layout = context.State.Layout;
  int b = layout.PlaneTop;
  for (;;) {
    int a = layout.PlaneLeft;
    do {
      const int a2 = NextCoarse(a, steps.Column, layout.PlaneRight);
      if (SignAt(context, a, b) * SignAt(context, a2, b) < 0) {
        for (int walk = a; walk < a2; ++walk) {
          const TColor p1 = PixelAt(context, walk, b);
          const TColor p2 = PixelAt(context, walk + 1, b);
          if (SignAt(context, walk, b) * SignAt(context, walk + 1, b) < 0 && p1 != context.Color &&
              p2 != context.Color && TrueCrossing(context, walk, b, walk + 1, b)) {
            TraceFrom(context, walk, b, CrossingKind::V);
          }
        }
      }
      a = a2;
    } while (a < layout.PlaneRight);
    if (b == layout.PlaneBottom) break;
    b = NextCoarse(b, steps.Row, layout.PlaneBottom);
  }
}

}  // namespace

char AxisLower(Axis axis) {
  return static_cast<char>(AxisLetter(axis) - 'A' + 'a');
}

void ScanSection(const SectionContext& context, const ScanSteps& steps) {
  context.State.LastSection = SectionResult{};
  context.State.LastSection.Axis = context.Axis;
  context.State.LastSection.Level = context.Level;
  ColumnPass(context, steps);
  RowPass(context, steps);
  DrawTouchingZeros(context);
}

std::ostream& operator<<(std::ostream& out, const ScanSteps& steps) {
  return out << "{column " << steps.Column << ", row " << steps.Row << '}';
}

ScanSteps CoarseSteps(Axis axis, int resolution) {
  const int fine = 40 / resolution;    // y and z: two pixels per unit
  const int coarse = 20 / resolution;  // x: one pixel per unit
  switch (axis) {
    case Axis::X:
      return {fine, fine};
    case Axis::Y:
      return {coarse, fine};
    case Axis::Z:
      break;
  }
  return {fine, coarse};
}

std::vector<Point> OutlinePixels(const Layout& layout, Axis axis, int offset) {
  std::vector<Point> pixels;
  for (const OutlineLine& line : OutlineOf(layout, axis, offset)) {
    for (int k = 0; k < line.Length; ++k)
      pixels.push_back({line.Column + k * line.StepColumn, line.Row + k * line.StepRow});
  }
  return pixels;
}

std::string SectionCaption(Axis axis, double level) {
  return std::string(1, AxisLower(axis)) + "= " + FormatValue(level);
}

SectionResult DrawSection(SectionState& state, Canvas& canvas, SectionView& view, Axis axis,
                          int offset, TColor color) {
  const SectionContext context = MakeSectionContext(state, canvas, axis, offset, color);

  const std::string caption = SectionCaption(axis, context.Level);
  view.SetLabel1FontColor(clWhite);
  view.SetLabel2FontColor(clWhite);
  view.ProcessMessages();
  view.SetLabel1Caption("{");
  view.ProcessMessages();
  view.SetLabel2Caption(caption);
  view.ProcessMessages();

  // The outline is taken from the layout as it stands after the last pump, before the bounds
  // are narrowed, and restored along the same pixels.
  const Outline outline = OutlineOf(state.Layout, axis, offset);
  canvas.MarkSection(axis, offset, color);
  LightOutline(canvas, outline);

  SetPlaneBounds(context);
  ScanSection(context, CoarseSteps(axis, state.Resolution));
  // A sweep run inside the pumps below overwrites the state's copy.
  const SectionResult result = state.LastSection;

  RestoreOutline(canvas, outline);

  const TColor hidden = view.BackgroundColor();
  view.SetLabel1FontColor(hidden);
  view.SetLabel2FontColor(hidden);
  view.ProcessMessages();
  view.SetLabel1Caption("{");
  view.ProcessMessages();
  view.SetLabel2Caption(caption);
  view.SectionDrawn(result);
  return result;
}

}  // namespace sections
