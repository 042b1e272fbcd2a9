/*
 * Lays out the pixel grid on which a plane is seen face on and draws a section on it. FlatUnitFor
 * picks the scale, FlatFrameFor turns it into a rectangle around a centre, and DrawFlatSection
 * scans that rectangle, leaving its bounds in the layout of state.
 */
#include "sections/flat_frame.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "expr/format_value.h"
#include "sections/section.h"
#include "sections/traced_geometry.h"

namespace sections {

namespace {

int CountOf(const Layout& layout, Variable v) {
  switch (v) {
    case Variable::X:
      return layout.CountX;
    case Variable::Y:
      return layout.CountY;
    case Variable::Z:
      break;
  }
  return layout.CountZ;
}

}  // namespace

int CountAcross(const Layout& layout, Axis axis) {
  return CountOf(layout, FlatColumnVariable(axis));
}

int CountUp(const Layout& layout, Axis axis) {
  return CountOf(layout, FlatRowVariable(axis));
}

FlatFrame FlatFrameFor(const Layout& layout, Axis axis, int unit, int centreColumn, int centreRow) {
  if (unit < 1 || CountAcross(layout, axis) < 1 || CountUp(layout, axis) < 1) {
    throw std::invalid_argument(
        "FlatFrameFor: the frame has no grid (unit below 1 pixel or a layout without counts)");
  }
  FlatFrame frame;
  frame.OriginColumn = centreColumn;
  frame.OriginRow = centreRow;
  frame.UnitPx = unit;
  frame.CountAcross = CountAcross(layout, axis);
  frame.CountUp = CountUp(layout, axis);
  // The counts reach to both sides of the centre: unit 20, count 3 and centre column 300 give 240
  // to 360.
  frame.Left = centreColumn - unit * frame.CountAcross;
  frame.Right = centreColumn + unit * frame.CountAcross;
  frame.Top = centreRow - unit * frame.CountUp;
  frame.Bottom = centreRow + unit * frame.CountUp;
  return frame;
}

int FlatUnitFor(const Layout& layout, Axis axis, int side, int margin) {
  const int counts = 2 * std::max(CountAcross(layout, axis), CountUp(layout, axis));
  // Avoids a division by zero; FlatFrameFor throws for such a layout.
  if (counts <= 0) return 1;
  // Counts 3 and 2 with side 600 and margin 40 give 520 / 6 = 86, unless twice UnitPx is less.
  return std::max(1, std::min(2 * layout.UnitPx, (side - 2 * margin) / counts));
}

void DrawFlatSection(SectionState& state, Canvas& canvas, const FlatFrame& frame, Axis axis,
                     int offset, TColor color) {
  SectionContext context = MakeSectionContext(state, canvas, axis, offset, color);
  // Has to be set before SetPlaneBounds, which takes the oblique plane's bounds when Flat is null.
  context.Flat = &frame;
  SetPlaneBounds(context);
  ScanSection(context, {kFlatStep, kFlatStep});
  if (canvas.RecordsCurves() && !state.LastGeometry.Empty()) {
    canvas.AddCurves(FlatCurves(state.LastGeometry, frame, color));
  }
}

std::string FlatHeading(Axis axis, double level) {
  return std::string(1, AxisLower(axis)) + " = " + FormatValue(level);
}

}  // namespace sections
