/*
 * Turns what was found on a section's grid into points and curves in plane coordinates, and later
 * into curves for drawing. The four Add functions do nothing unless KeepShape is set; otherwise
 * they append to the state's LastGeometry. Traced edges are placed between grid points by
 * interpolating F, through EdgeValues and CrossingOf, while touching points and lines are taken at
 * the grid points themselves. FlatCurves works from the geometry passed to it, so it needs no
 * evaluation of F.
 */
#include "sections/traced_geometry.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <utility>

#include "sections/frames.h"

namespace sections {

namespace {

// The across and up coordinates of a point of space on the plane of axis.
PlanePoint AcrossUp(Axis axis, const SpacePoint& p) {
  switch (axis) {
    case Axis::X:
      return {p.Y, p.Z};
    case Axis::Y:
      return {p.X, p.Z};
    case Axis::Z:
      // Z leaves the switch for the return below, so that every path returns a value.
      break;
  }
  return {p.X, p.Y};
}

// Inverts the grid's scale: Fixed, Column and Row must be three different axes, or an element of
// xyz stays unset. Rows count downward while the coordinate grows upward, hence RowOrigin - b:
// with RowOrigin 100 and RowUnit 50, row 0 lies at 2 and row 150 at -1. Fractions of a grid step
// are allowed.
PlanePoint PlanePointOnGrid(const PlaneGrid& grid, Axis axis, double a, double b) {
  double xyz[3];
  xyz[static_cast<int>(grid.Fixed())] = grid.Level;
  xyz[static_cast<int>(grid.Column)] = (a - grid.ColumnOrigin) / grid.ColumnUnit;
  xyz[static_cast<int>(grid.Row)] = (grid.RowOrigin - b) / grid.RowUnit;
  return AcrossUp(axis, {xyz[0], xyz[1], xyz[2]});
}

// F at grid point (a, b) as the section sampled it, or nothing where the samples are signs
// alone (a picture of signs) or F is undefined there.
std::optional<long double> ValueAt(const SectionContext& context, int a, int b) {
  EvalResult result;
  if (context.Sampler != nullptr) {
    // A sampler without text ends the search here, without falling back to the state's own
    // expression.
    if (context.Sampler->Text().empty()) return std::nullopt;
    // When the sampler has no value for this point, control falls through to a direct evaluation
    // below.
    if (context.Sampler->PlaneValue(a, b, result)) {
      if (result.Undefined) return std::nullopt;
      return result.Value;
    }
  }
  SectionState& state = context.State;
  const std::string& text = state.Parameters.SurfaceExpr;
  if (text.empty()) return std::nullopt;
  const SpacePoint p = SpaceOf(context, a, b);
  PreparationFor(state.Caches.Preparation, text)->Compiled().Evaluate(result, p.X, p.Y, p.Z);
  if (result.Undefined) return std::nullopt;
  return result.Value;
}

// F at the points of a walk's edges in order: consecutive edges share a point wherever the walk
// turns, and its value is taken from the edge before instead of evaluated again.
class EdgeValues {
 public:
  explicit EdgeValues(const SectionContext& context) : context_(context) {}
  // F at the two points of edge, which becomes the edge before.
  std::pair<std::optional<long double>, std::optional<long double>> Of(const GridEdge& edge) {
    // Both points are looked up before before_ is overwritten, since either may be shared with the
    // previous edge. Edges must therefore come in walk order for the reuse to work; another order
    // gives the same values with more evaluations.
    const Known p = Value(edge.A, edge.B);
    const Known q = Value(edge.A2, edge.B2);
    before_ = {p, q};
    return {p.Value, q.Value};
  }

 private:
  struct Known {
    int A = 0;
    int B = 0;
    // Empty when F has no value at the point; that result is remembered too, so it isn't looked up
    // again for the next edge.
    std::optional<long double> Value;
  };
  Known Value(int a, int b) const {
    for (const std::optional<Known>& known : before_) {
      if (known && known->A == a && known->B == b) return *known;
    }
    return {a, b, ValueAt(context_, a, b)};
  }
  const SectionContext& context_;
  std::array<std::optional<Known>, 2> before_;
};

// Where F crosses 0 on the edge, in grid units: by F's values at its two points, which have
// opposite signs; halfway where they are not known.
PlanePoint CrossingOf(const SectionContext& context, const PlaneGrid& grid, const GridEdge& edge,
                      EdgeValues& values) {
  double t = 0.5;
  const auto [p, q] = values.Of(edge);
  // Linear interpolation: values 3 and -1 give t = 3 / 4, three quarters of the way to the second
  // point. An exact zero at an end gives t = 0 or 1, which is that grid point itself. Unequal
  // values keep the divisor from being 0.
  if (p && q && *p != *q) t = static_cast<double>(std::clamp(*p / (*p - *q), 0.0L, 1.0L));
  return PlanePointOnGrid(grid, context.Axis, edge.A + t * (edge.A2 - edge.A),
                          edge.B + t * (edge.B2 - edge.B));
}

SectionGeometry& GeometryOf(const SectionContext& context) {
  return context.State.LastGeometry;
}

bool Adjacent(const GridPoint& p, const GridPoint& q) {
  return std::abs(p.A - q.A) <= 1 && std::abs(p.B - q.B) <= 1;
}

}  // namespace

PlanePoint PlanePointOf(const SectionContext& context, double a, double b) {
  return PlanePointOnGrid(GridOf(context), context.Axis, a, b);
}

void AddTracedCurve(const SectionContext& context, std::span<const GridEdge> edges, bool closed) {
  // Returning first also spares the evaluations when no shape is kept.
  if (!context.State.KeepShape) return;
  const PlaneGrid grid = GridOf(context);
  SectionCurve curve;
  curve.Points.reserve(edges.size());
  EdgeValues values(context);
  for (const GridEdge& edge : edges) {
    const PlanePoint point = CrossingOf(context, grid, edge, values);
    // Several edges meeting at a grid point where F is exactly 0 all cross there, so repeats in a
    // row are dropped.
    if (curve.Points.empty() || !(curve.Points.back() == point)) curve.Points.push_back(point);
  }
  // Closed already implies the segment back to the start, so the end must not repeat the first
  // point. One point is left at least.
  while (closed && curve.Points.size() > 1 && curve.Points.back() == curve.Points.front())
    curve.Points.pop_back();
  if (curve.Points.empty()) return;
  if (curve.Points.size() == 1) {
    GeometryOf(context).Points.push_back(curve.Points.front());
    return;
  }
  // Two points enclose nothing, so such a loop is kept as an open curve.
  curve.Closed = closed && curve.Points.size() > 2;
  GeometryOf(context).Curves.push_back(std::move(curve));
}

void AddTracedPoint(const SectionContext& context, std::span<const GridEdge> edges) {
  if (!context.State.KeepShape) return;
  // The mean below divides by the number of edges.
  if (edges.empty()) return;
  const PlaneGrid grid = GridOf(context);
  PlanePoint sum;
  EdgeValues values(context);
  for (const GridEdge& edge : edges) {
    // The point recorded is the mean of the crossings, so it may lie between grid points.
    const PlanePoint point = CrossingOf(context, grid, edge, values);
    sum.Across += point.Across;
    sum.Up += point.Up;
  }
  const double count = static_cast<double>(edges.size());
  GeometryOf(context).Points.push_back({sum.Across / count, sum.Up / count});
}

void AddTouchingPoint(const SectionContext& context, int a, int b) {
  if (!context.State.KeepShape) return;
  GeometryOf(context).Points.push_back(PlanePointOf(context, a, b));
}

void AddTouchingLine(const SectionContext& context, std::span<const GridPoint> points) {
  if (!context.State.KeepShape) return;
  std::vector<GridPoint> sorted(points.begin(), points.end());
  const auto before = [](const GridPoint& p, const GridPoint& q) {
    return p.B != q.B ? p.B < q.B : p.A < q.A;
  };
  std::sort(sorted.begin(), sorted.end(), before);
  // A duplicate would have its own index and visited mark, and so be recorded again as a separate
  // point or part of a run.
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  // Binary search, valid only while sorted keeps the order of before.
  const auto indexOf = [&](const GridPoint& p) -> std::optional<std::size_t> {
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), p, before);
    if (at == sorted.end() || !(*at == p)) return std::nullopt;
    return static_cast<std::size_t>(at - sorted.begin());
  };
  // Neighbours straight across first, so that a run steps diagonally only where it must.
  constexpr int kSteps[8][2] = {{1, 0}, {0, 1},  {-1, 0},  {0, -1},
                                {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  std::vector<int> degree(sorted.size(), 0);
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    for (const auto& step : kSteps)
      degree[i] += indexOf({sorted[i].A + step[0], sorted[i].B + step[1]}) ? 1 : 0;
  }
  // Runs start at the ends of the line, the points with fewest neighbours.
  std::vector<std::size_t> order(sorted.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Being stable, the sort keeps row order among equal degrees, so the same points give the same
  // runs. In a plain ring all degrees are equal, and the walk starts at its lowest B, then lowest
  // A.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t i, std::size_t j) { return degree[i] < degree[j]; });
  std::vector<bool> visited(sorted.size(), false);
  const PlaneGrid grid = GridOf(context);
  for (const std::size_t first : order) {
    if (visited[first]) continue;
    std::vector<GridPoint> run{sorted[first]};
    visited[first] = true;
    // Greedy walk: it takes the first unvisited neighbour and never turns back. At a fork the
    // branches not taken stay unvisited and become runs of their own from a later start.
    for (;;) {
      std::optional<std::size_t> next;
      for (const auto& step : kSteps) {
        const auto at = indexOf({run.back().A + step[0], run.back().B + step[1]});
        if (at && !visited[*at]) {
          next = at;
          break;
        }
      }
      if (!next) break;
      visited[*next] = true;
      run.push_back(sorted[*next]);
    }
    if (run.size() == 1) {
      GeometryOf(context).Points.push_back(
          PlanePointOnGrid(grid, context.Axis, run.front().A, run.front().B));
      continue;
    }
    SectionCurve curve;
    curve.Touching = true;
    // Three points can all be adjacent without forming a loop: (0,0), (1,0), (1,1) is walked in
    // that order as a corner, and its ends touch diagonally. Hence at least four are required.
    curve.Closed = run.size() > 3 && Adjacent(run.front(), run.back());
    for (const GridPoint& p : run)
      curve.Points.push_back(PlanePointOnGrid(grid, context.Axis, p.A, p.B));
    GeometryOf(context).Curves.push_back(std::move(curve));
  }
}

DisplayList::Curves FlatCurves(const SectionGeometry& geometry, const FlatFrame& frame,
                               TColor color) {
  const double u = frame.UnitPx;
  // Up is subtracted because rows grow downward. With OriginColumn 100 and UnitPx 50, Across 2
  // lands at column 200.5.
  return CurvesThrough(geometry, color, [&](const PlanePoint& p) {
    return DisplayList::CurvePoint{frame.OriginColumn + u * p.Across + 0.5,
                                   frame.OriginRow - u * p.Up + 0.5};
  });
}

}  // namespace sections
