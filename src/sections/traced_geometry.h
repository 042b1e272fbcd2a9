#pragma once

#include <span>

#include "sections/section_geometry.h"

namespace sections {

struct SectionContext;
struct FlatFrame;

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
// 8-connected set in any order, as one curve per run. Each adds nothing where the state keeps no
// shape (SectionState::KeepShape).
void AddTracedCurve(const SectionContext& context, std::span<const GridEdge> edges, bool closed);
void AddTracedPoint(const SectionContext& context, std::span<const GridEdge> edges);
void AddTouchingPoint(const SectionContext& context, int a, int b);
struct GridPoint {
  int A = 0;
  int B = 0;
  friend bool operator==(const GridPoint&, const GridPoint&) = default;
};
void AddTouchingLine(const SectionContext& context, std::span<const GridPoint> points);

// The geometry as drawn on the explorer's flat frame in color.
DisplayList::Curves FlatCurves(const SectionGeometry& geometry, const FlatFrame& frame,
                               TColor color);

}  // namespace sections
