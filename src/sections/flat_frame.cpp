#include "sections/flat_frame.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "expr/format_value.h"
#include "sections/section.h"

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
  frame.Left = centreColumn - unit * frame.CountAcross;
  frame.Right = centreColumn + unit * frame.CountAcross;
  frame.Top = centreRow - unit * frame.CountUp;
  frame.Bottom = centreRow + unit * frame.CountUp;
  return frame;
}

int FlatUnitFor(const Layout& layout, Axis axis, int side, int margin) {
  const int counts = 2 * std::max(CountAcross(layout, axis), CountUp(layout, axis));
  if (counts <= 0) return 1;
  return std::max(1, std::min(2 * layout.UnitPx, (side - 2 * margin) / counts));
}

ScanSteps FlatSteps(const Layout& layout, const FlatFrame& frame, int resolution) {
  const int step = std::max(1, (40 / resolution) * frame.UnitPx / (2 * layout.UnitPx));
  return {step, step};
}

void DrawFlatSection(SectionState& state, Canvas& canvas, const FlatFrame& frame, Axis axis,
                     int offset, TColor color) {
  SectionContext context = MakeSectionContext(state, canvas, axis, offset, color);
  context.Flat = &frame;
  SetPlaneBounds(context);
  ScanSection(context, FlatSteps(state.Layout, frame, state.Resolution));
}

namespace {

// The grid's edge pixels in order around it, each once.
std::vector<Point> EdgeOf(const FlatFrame& frame) {
  std::vector<Point> edge;
  for (int a = frame.Left; a < frame.Right; ++a) edge.push_back({a, frame.Top});
  for (int b = frame.Top; b < frame.Bottom; ++b) edge.push_back({frame.Right, b});
  for (int a = frame.Right; a > frame.Left; --a) edge.push_back({a, frame.Bottom});
  for (int b = frame.Bottom; b > frame.Top; --b) edge.push_back({frame.Left, b});
  if (edge.empty()) edge.push_back({frame.Left, frame.Top});
  return edge;
}

}  // namespace

SectionShape ShapeOfSection(const Canvas& canvas, const FlatFrame& frame, TColor color) {
  const int columns = frame.Right - frame.Left + 1;
  const int rows = frame.Bottom - frame.Top + 1;
  SectionShape shape;
  if (columns <= 0 || rows <= 0) return shape;
  // Each painted pixel's piece, numbered from 1; 0 where nothing is painted.
  std::vector<int> piece(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
  const auto index = [&](int a, int b) {
    return static_cast<std::size_t>(b - frame.Top) * static_cast<std::size_t>(columns) +
           static_cast<std::size_t>(a - frame.Left);
  };
  const auto painted = [&](int a, int b) {
    return frame.Left <= a && a <= frame.Right && frame.Top <= b && b <= frame.Bottom &&
           canvas.Pixel(a, b) == color;
  };
  struct Extent {
    int MinA, MaxA, MinB, MaxB;
  };
  std::vector<Extent> extents;
  std::vector<Point> pending;
  for (int b = frame.Top; b <= frame.Bottom; ++b) {
    for (int a = frame.Left; a <= frame.Right; ++a) {
      if (piece[index(a, b)] != 0 || !painted(a, b)) continue;
      extents.push_back({a, a, b, b});
      const int label = static_cast<int>(extents.size());
      Extent& extent = extents.back();
      piece[index(a, b)] = label;
      pending.push_back({a, b});
      while (!pending.empty()) {
        const Point p = pending.back();
        pending.pop_back();
        extent = {std::min(extent.MinA, p.X), std::max(extent.MaxA, p.X),
                  std::min(extent.MinB, p.Y), std::max(extent.MaxB, p.Y)};
        for (int db = -1; db <= 1; ++db) {
          for (int da = -1; da <= 1; ++da) {
            const int na = p.X + da;
            const int nb = p.Y + db;
            if (!painted(na, nb) || piece[index(na, nb)] != 0) continue;
            piece[index(na, nb)] = label;
            pending.push_back({na, nb});
          }
        }
      }
    }
  }
  // A piece reaching the edge holds one open curve per two of its runs along the edge (two
  // crossing lines are one piece with four ends); at least one.
  std::vector<int> ends(extents.size() + 1);
  const std::vector<Point> edge = EdgeOf(frame);
  int before = piece[index(edge.back().X, edge.back().Y)];
  for (const Point& p : edge) {
    const int here = piece[index(p.X, p.Y)];
    if (here != 0 && here != before) ++ends[static_cast<std::size_t>(here)];
    before = here;
  }
  for (std::size_t k = 0; k < extents.size(); ++k) {
    const Extent& extent = extents[k];
    const int pieceEnds = ends[k + 1];
    const bool atEdge = extent.MinA == frame.Left || extent.MaxA == frame.Right ||
                        extent.MinB == frame.Top || extent.MaxB == frame.Bottom;
    if (atEdge) {
      shape.Open += std::max(1, pieceEnds / 2);
    } else if (extent.MaxA - extent.MinA < 3 && extent.MaxB - extent.MinB < 3) {
      ++shape.Points;
    } else {
      ++shape.Closed;
    }
  }
  return shape;
}

std::string FlatHeading(Axis axis, double level) {
  return std::string(1, AxisLower(axis)) + " = " + FormatValue(level);
}

}  // namespace sections
