#pragma once

#include <iosfwd>
#include <utility>
#include <vector>

#include "common/axis.h"
#include "common/color.h"
#include "scene/display_list.h"
#include "scene/layout.h"
#include "sections/sampler.h"

namespace sections {

// A point of a section's plane in scale units, in the plane's own coordinates as the explorer
// shows the plane face on: x = h has y across and z up, y = h has x across and z up, z = h has x
// across and y up. The point of space is these two with the plane's h as the third coordinate.
struct PlanePoint {
  double Across = 0;
  double Up = 0;
  friend bool operator==(const PlanePoint&, const PlanePoint&) = default;
};
std::ostream& operator<<(std::ostream& out, const PlanePoint& point);

// A connected curve of a section, through its points in order. A closed curve runs from the last
// point back to the first, which is not repeated, and goes round once.
struct SectionCurve {
  std::vector<PlanePoint> Points;
  bool Closed = false;
  // A line of touching zeros (F reaches 0 without changing sign) rather than a traced one.
  bool Touching = false;
  friend bool operator==(const SectionCurve&, const SectionCurve&) = default;
};

// The shape of one drawn section, made by its scan beside the pixels it paints: every traced
// curve through sub-pixel points (where F crosses 0 on each edge between two grid points, placed
// by F's values at the two), every line of touching zeros, and the isolated points, a traced lone
// point or a touching zero each. What every picture of the section that is not pixels draws: the
// vector files, the explorer's view, the turned box.
struct SectionGeometry {
  sections::Axis Axis = sections::Axis::X;
  double Level = 0;  // h
  std::vector<SectionCurve> Curves;
  std::vector<PlanePoint> Points;
  bool Empty() const { return Curves.empty() && Points.empty(); }
  friend bool operator==(const SectionGeometry&, const SectionGeometry&) = default;
};

// The point of space of a plane point of a section of axis at level h.
SpacePoint SpaceOf(Axis axis, double level, const PlanePoint& point);

// The geometry as drawn in color through map, from a plane point to its point on the picture.
template <typename Map>
DisplayList::Curves CurvesThrough(const SectionGeometry& geometry, TColor color, const Map& map) {
  DisplayList::Curves curves;
  curves.Color = color;
  curves.Paths.reserve(geometry.Curves.size());
  for (const SectionCurve& curve : geometry.Curves) {
    DisplayList::Path path;
    path.Closed = curve.Closed;
    path.Points.reserve(curve.Points.size());
    for (const PlanePoint& p : curve.Points) path.Points.push_back(map(p));
    curves.Paths.push_back(std::move(path));
  }
  for (const PlanePoint& p : geometry.Points) curves.Dots.push_back(map(p));
  return curves;
}

// The geometry as drawn on the section window's canvas in color, through the oblique projection
// of layout.
DisplayList::Curves ObliqueCurves(const SectionGeometry& geometry, const Layout& layout,
                                  TColor color);

}  // namespace sections
