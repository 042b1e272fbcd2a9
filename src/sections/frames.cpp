/*
 * Relates the pixels of a section's plane to space coordinates, for the oblique picture and for
 * flat frames alike. A non-null context.Flat selects the frame; otherwise the layout's origin and
 * units apply. GridOf reads the plane bounds from the layout, so SetPlaneBounds must have stored
 * them for that plane first.
 */
#include "sections/frames.h"

#include <ostream>

namespace sections {

PlaneGrid GridOf(const SectionContext& context) {
  const Layout& layout = context.State.Layout;
  PlaneGrid grid;
  grid.Level = context.Level;
  grid.Left = layout.PlaneLeft;
  grid.Top = layout.PlaneTop;
  grid.Right = layout.PlaneRight;
  grid.Bottom = layout.PlaneBottom;
  if (context.Flat) {
    grid.Column = FlatColumnVariable(context.Axis);
    grid.ColumnOrigin = context.Flat->OriginColumn;
    grid.ColumnUnit = context.Flat->UnitPx;
    grid.Row = FlatRowVariable(context.Axis);
    grid.RowOrigin = context.Flat->OriginRow;
    grid.RowUnit = context.Flat->UnitPx;
    return grid;
  }
  // The table of SectionContext: the coordinates that a and b stand for, and how many UnitPx
  // make one unit of each (a y or z unit is two pixels, an x unit one).
  const auto pixelsPerUnit = [&](Variable v) {
    return v == Variable::X ? layout.UnitPx : 2 * layout.UnitPx;
  };
  // For the plane of Z, y runs across and x down the rows: at UnitPx 20 a y unit takes 40 columns
  // and an x unit 20 rows. The flat frame of the same plane has x across and y up.
  grid.Column = context.Axis == Axis::Y ? Variable::X : Variable::Y;
  grid.Row = context.Axis == Axis::Z ? Variable::X : Variable::Z;
  grid.ColumnOrigin = layout.OriginX;
  grid.ColumnUnit = pixelsPerUnit(grid.Column);
  grid.RowOrigin = layout.OriginY;
  grid.RowUnit = pixelsPerUnit(grid.Row);
  return grid;
}

std::ostream& operator<<(std::ostream& out, const FlatFrame& frame) {
  return out << "{origin (" << frame.OriginColumn << ", " << frame.OriginRow << "), unit "
             << frame.UnitPx << ", counts " << frame.CountAcross << " x " << frame.CountUp
             << ", grid " << frame.Left << " .. " << frame.Right << " x " << frame.Top << " .. "
             << frame.Bottom << '}';
}

// Together with FlatRowVariable this yields (y, z), (x, z) and (x, y) for X, Y and Z, so a plane's
// own axis is never among its coordinates.
Variable FlatColumnVariable(Axis axis) {
  return axis == Axis::X ? Variable::Y : Variable::X;
}

Variable FlatRowVariable(Axis axis) {
  return axis == Axis::Z ? Variable::Y : Variable::Z;
}

std::ostream& operator<<(std::ostream& out, const PixelPos& pixel) {
  return out << '(' << pixel.Column << ", " << pixel.Row << ')';
}

int ReferenceSignAt(const SectionContext& context, int a, int b) {
  SectionState& state = context.State;
  const SpacePoint p = SpaceOf(context, a, b);
  // The sample goes through the shared cache in state, so each call overwrites the last one
  // despite the const context.
  EvaluateExpr(state.Parameters.SurfaceExpr, state.Caches.SampleResult, p.X, p.Y, p.Z);
  return SignClass(state.Caches.SampleResult);
}

void SetPlaneBounds(const SectionContext& context) {
  Layout& layout = context.State.Layout;
  if (context.Flat) {
    layout.PlaneLeft = context.Flat->Left;
    layout.PlaneTop = context.Flat->Top;
    layout.PlaneRight = context.Flat->Right;
    layout.PlaneBottom = context.Flat->Bottom;
    return;
  }
  const int reach = layout.CountX * layout.UnitPx;
  switch (context.Axis) {
    // The oblique cases replace at most one pair of bounds and rely on the layout for the rest.
    // Bounds left over from a flat frame would therefore spoil a later oblique section, which is
    // why the flat views restore the layout.
    case Axis::X:
      break;
    case Axis::Y:
      layout.PlaneLeft = layout.OriginX - reach;
      layout.PlaneRight = layout.OriginX + reach;
      break;
    case Axis::Z:
      layout.PlaneTop = layout.OriginY - reach;
      layout.PlaneBottom = layout.OriginY + reach;
      break;
  }
}

}  // namespace sections
