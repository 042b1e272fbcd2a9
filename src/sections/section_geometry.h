#pragma once

#include <iosfwd>
#include <span>
#include <vector>

#include "common/axis.h"
#include "common/color.h"
#include "scene/display_list.h"
#include "scene/layout.h"
#include "sections/sampler.h"

namespace sections {

struct SectionContext;
struct FlatFrame;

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

// The plane point of the grid point (a, b) of the context's frame, a and b in grid units and not
// necessarily whole.
PlanePoint PlanePointOf(const SectionContext& context, double a, double b);

// One step of the tracer's walk: the grid point (A, B) it stands on, of the walked sign class,
// and its neighbour (A2, B2), of the other class; the curve crosses the edge between them.
struct GridEdge {
  int A = 0;
  int B = 0;
  int A2 = 0;
  int B2 = 0;
  friend bool operator==(const GridEdge&, const GridEdge&) = default;
};

// Adds to the state's LastGeometry, from the context's samples: a traced curve through the
// crossings of these edges in order; a traced lone point at the middle of the crossings around it;
// a touching zero at grid point (a, b); a line of touching zeros through these grid points, an
// 8-connected set in any order, as one curve per run.
void AddTracedCurve(const SectionContext& context, std::span<const GridEdge> edges, bool closed);
void AddTracedPoint(const SectionContext& context, std::span<const GridEdge> edges);
void AddTouchingPoint(const SectionContext& context, int a, int b);
struct GridPoint {
  int A = 0;
  int B = 0;
  friend bool operator==(const GridPoint&, const GridPoint&) = default;
};
void AddTouchingLine(const SectionContext& context, std::span<const GridPoint> points);

// The geometry as drawn on the section window's canvas in color, through the oblique projection
// of layout, and on the explorer's flat frame.
DisplayList::Curves ObliqueCurves(const SectionGeometry& geometry, const Layout& layout,
                                  TColor color);
DisplayList::Curves FlatCurves(const SectionGeometry& geometry, const FlatFrame& frame,
                               TColor color);

}  // namespace sections
