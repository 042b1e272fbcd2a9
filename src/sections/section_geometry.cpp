/*
 * Carries a section's plane points into space and on to the oblique picture: ObliqueCurves gives
 * CurvesThrough a map that calls SpaceOf before projecting.
 */
#include "sections/section_geometry.h"

#include <ostream>

namespace sections {

std::ostream& operator<<(std::ostream& out, const PlanePoint& point) {
  return out << '(' << point.Across << ", " << point.Up << ')';
}

SpacePoint SpaceOf(Axis axis, double level, const PlanePoint& point) {
  switch (axis) {
    case Axis::X:
      return {level, point.Across, point.Up};
    case Axis::Y:
      return {point.Across, level, point.Up};
    case Axis::Z:
      break;
  }
  return {point.Across, point.Up, level};
}

DisplayList::Curves ObliqueCurves(const SectionGeometry& geometry, const Layout& layout,
                                  TColor color) {
  const double u = layout.UnitPx;
  return CurvesThrough(geometry, color, [&](const PlanePoint& p) {
    const SpacePoint s = SpaceOf(geometry.Axis, geometry.Level, p);
    // A step along x goes u left and u down: with u = 10, the point (1, 1, 1) lands at OriginX +
    // 10.5, OriginY - 9.5.
    return DisplayList::CurvePoint{layout.OriginX + 2 * u * s.Y - u * s.X + 0.5,
                                   layout.OriginY - 2 * u * s.Z + u * s.X + 0.5};
  });
}

}  // namespace sections
