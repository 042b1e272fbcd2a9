#pragma once

#include <algorithm>
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <vector>

#include "common/axis.h"
#include "common/color.h"
#include "scene/canvas.h"
#include "sections/sampler.h"
#include "sections/section_state.h"

namespace sections {

class SectionChecks;

// A section plane seen face on, in its own coordinates with square units: x = h shows y across
// and z up, y = h shows x across and z up, z = h shows x across and y up. Grid point (a, b) is
// pixel (a, b) of the view's canvas; one grid step is 1/UnitPx of a unit either way. The grid
// is the plane's rectangle inside the section window's box.
struct FlatFrame {
  int OriginColumn = 0;  // the pixel of the plane's (0, 0)
  int OriginRow = 0;
  int UnitPx = 0;       // pixels per unit, across and up
  int CountAcross = 0;  // the plane shows -CountAcross .. CountAcross across
  int CountUp = 0;      // and -CountUp .. CountUp up
  int Left = 0;         // the grid's bounds, all four inclusive
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend bool operator==(const FlatFrame&, const FlatFrame&) = default;
};
std::ostream& operator<<(std::ostream& out, const FlatFrame& frame);

// The coordinates shown across and up on the plane of axis.
Variable FlatColumnVariable(Axis axis);
Variable FlatRowVariable(Axis axis);

// The section being drawn, made by MakeSectionContext (section.h) for DrawSection and read by the
// sampler, the scan and the tracer. A grid point (a, b) of the section's plane stands for one point
// of space and one canvas pixel through the frame of Axis:
//
//   Axis  a  b  x             y              z              column        row
//   X     y  z  h             (a - OX)/(2u)  (OY - b)/(2u)  a - o         b + o
//   Y     x  z  (a - OX)/u    h              (OY - b)/(2u)  2o + 2OX - a  a + b - OX
//   Z     y  x  (OY - b)/u    (a - OX)/(2u)  h              a + b - OY    2OY - b - 2o
//
// with o = Offset, h = Level, u = UnitPx, OX = OriginX, OY = OriginY. Within one section the map
// to pixels is one-to-one.
//
// With Flat set, the grid is that flat frame instead: the plane seen face on with square units,
// grid point (a, b) being pixel (a, b) of the view (see FlatFrame above).
//
// State holds what sampling needs besides the four section fields (the layout values,
// SurfaceExpr, SampleResult); Target is the canvas the scan reads and the tracer paints; Sampler,
// set by the scan for the section it draws, holds the section's compiled form and sign cache.
struct SectionContext {
  sections::Axis Axis;
  int Offset;    // pixels, h * UnitPx
  double Level;  // h = Offset / UnitPx
  TColor Color;  // what the tracer paints, and what marks a pixel as drawn where Own is null
  SectionState& State;
  Canvas& Target;
  SectionSampler* Sampler = nullptr;  // the text evaluator samples when null
  const FlatFrame* Flat = nullptr;    // the oblique frame of Axis when null
  // The section's checks of crossings and touching zeros (shared by copies of the context);
  // none when null.
  std::shared_ptr<SectionChecks> Checks;
  // The grid points this section has painted, set by the scan, so that what the section finds
  // does not depend on what was drawn before it; where null, a pixel in Color counts as painted.
  class OwnPoints* Own = nullptr;
};

// The grid points of the plane bounds of layout widened by one point on every side, numbered
// row by row.
class WidenedGrid {
 public:
  explicit WidenedGrid(const Layout& layout)
      : left_(layout.PlaneLeft - 1),
        top_(layout.PlaneTop - 1),
        columns_(std::max(0, layout.PlaneRight - layout.PlaneLeft + 3)),
        rows_(std::max(0, layout.PlaneBottom - layout.PlaneTop + 3)) {}
  bool Holds(int a, int b) const {
    return static_cast<unsigned>(a - left_) < static_cast<unsigned>(columns_) &&
           static_cast<unsigned>(b - top_) < static_cast<unsigned>(rows_);
  }
  std::size_t Index(int a, int b) const {
    return static_cast<std::size_t>(b - top_) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(a - left_);
  }
  std::size_t Size() const {
    return static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  }

 private:
  int left_;
  int top_;
  int columns_;
  int rows_;
};

// A mark per grid point of the widened grid of layout; points beyond hold none (Value{}).
template <typename Value>
class GridMarksOf {
 public:
  explicit GridMarksOf(const Layout& layout) : grid_(layout), marks_(grid_.Size()) {}
  // Marks (a, b) with value where it holds none yet; whether it did.
  bool Mark(int a, int b, Value value) {
    if (!grid_.Holds(a, b) || marks_[grid_.Index(a, b)] != Value{}) return false;
    marks_[grid_.Index(a, b)] = value;
    return true;
  }
  Value At(int a, int b) const {
    return grid_.Holds(a, b) ? Value(marks_[grid_.Index(a, b)]) : Value{};
  }

 private:
  WidenedGrid grid_;
  std::vector<Value> marks_;
};
using GridMarks = GridMarksOf<bool>;

// What one section has painted, piece by piece, over the widened grid, and the sign changes its
// scan has put off. The grid of pieces is lent by kept (the state's caches) where it holds one,
// and given back at the end with every point written cleared again, so that a sweep allocates
// and clears it once rather than once per section; kept holds none while it is lent (a section
// drawn inside another's then makes its own).
class OwnPoints {
 public:
  OwnPoints(const Layout& layout, std::vector<int>& kept) : kept_(&kept), grid_(layout) {
    pieces_.swap(kept);
    // Every point of a grid given back holds 0, so a larger plane only adds points.
    if (pieces_.size() < grid_.Size()) pieces_.resize(grid_.Size(), 0);
  }
  ~OwnPoints() {
    for (const std::size_t i : written_) pieces_[i] = 0;
    if (kept_->empty()) kept_->swap(pieces_);
  }
  OwnPoints(const OwnPoints&) = delete;
  OwnPoints& operator=(const OwnPoints&) = delete;

  // Marks (a, b) as painted by the piece being drawn (the first to paint it keeps it).
  void Mark(int a, int b) {
    if (!grid_.Holds(a, b)) return;
    const std::size_t i = grid_.Index(a, b);
    if (pieces_[i] != 0) return;
    pieces_[i] = current_;
    written_.push_back(i);
  }
  bool Marked(int a, int b) const { return PieceAt(a, b) != 0; }
  // The piece that painted (a, b) first, 0 for none.
  int PieceAt(int a, int b) const { return grid_.Holds(a, b) ? pieces_[grid_.Index(a, b)] : 0; }

  // What a traced piece is: a closed curve, a lone point, or an open one whose loose ends (where
  // a walk left the grid or stopped at an undefined sample) lie at these grid points; a speck
  // when neither walk took a step.
  enum class Kind { Closed, Point, Open };
  struct Piece {
    int Id = 0;
    sections::OwnPoints::Kind Kind = Kind::Open;
    bool Speck = false;
    std::vector<std::pair<int, int>> LooseEnds;
  };
  // Starts a piece: the points painted from now on are its.
  void BeginPiece() { current_ = static_cast<int>(traced_.size()) + 1; }
  void EndPiece(Piece piece) {
    piece.Id = current_;
    traced_.push_back(std::move(piece));
    current_ = -1;
  }
  const std::vector<Piece>& Pieces() const { return traced_; }

  // A sign change the scan has put off: between (A, B) and its neighbour south, or east.
  struct Pair {
    int A = 0;
    int B = 0;
    bool South = false;
  };
  void Defer(int a, int b, bool south) { deferred_.push_back({a, b, south}); }
  const std::vector<Pair>& Deferred() const { return deferred_; }

 private:
  std::vector<int>* kept_;
  WidenedGrid grid_;
  std::vector<int> pieces_;           // by grid_'s index
  std::vector<std::size_t> written_;  // the indices marked, to clear
  int current_ = -1;  // the piece being drawn; -1 for what is painted outside any trace
  std::vector<Piece> traced_;
  std::vector<Pair> deferred_;
};

struct PixelPos {
  int Column = 0;
  int Row = 0;
  friend bool operator==(const PixelPos&, const PixelPos&) = default;
};
std::ostream& operator<<(std::ostream& out, const PixelPos& pixel);

// The section's plane as the sampler sees it: the frame's map to space (the table above, or the
// flat frame's) and the current plane bounds.
PlaneGrid GridOf(const SectionContext& context);

// The point of space that grid point (a, b) stands for.
inline SpacePoint SpaceOf(const SectionContext& context, int a, int b) {
  return SpaceOf(GridOf(context), a, b);
}

// The canvas pixel of grid point (a, b).
inline PixelPos PixelOf(const SectionContext& context, int a, int b) {
  if (context.Flat) return {a, b};
  const Layout& layout = context.State.Layout;
  const int o = context.Offset;
  switch (context.Axis) {
    case Axis::X:
      return {a - o, b + o};
    case Axis::Y:
      return {2 * o + 2 * layout.OriginX - a, a + b - layout.OriginX};
    case Axis::Z:
      break;
  }
  return {a + b - layout.OriginY, 2 * layout.OriginY - b - 2 * o};
}

// SignAt through the text evaluator.
int ReferenceSignAt(const SectionContext& context, int a, int b);

// The sign class of F at grid point (a, b): +1 where F > 0, -1 where F <= 0 (an exact zero is
// -1), 0 where F is undefined. An ArithmeticError of the evaluator passes through. This is the
// only place where the renderer evaluates F: through the context's Sampler, which gives the text
// evaluator's signs and faults with each grid point evaluated at most once per section, or with
// State.Options.ReferenceSampling through EvaluateExpr of SurfaceExpr into SampleResult at every
// call. Inline, so that a cached sign costs the scan and the tracer no call.
inline int SignAt(const SectionContext& context, int a, int b) {
  SectionState& state = context.State;
  ++state.Counters.Samples;
  if (!state.Options.ReferenceSampling && context.Sampler) return context.Sampler->SignAt(a, b);
  return ReferenceSignAt(context, a, b);
}

// Narrows the plane bounds to this frame's grid: for Y the columns become OriginX -/+ U, for Z the
// rows OriginY -/+ U, with U = CountX * UnitPx; X keeps the layout's bounds. The bounds stay so
// until the layout is computed again. A flat frame's bounds replace all four.
void SetPlaneBounds(const SectionContext& context);

// Whether (a, b) lies within the current plane bounds, all four inclusive.
inline bool Inside(const SectionContext& context, int a, int b) {
  const Layout& layout = context.State.Layout;
  return layout.PlaneLeft <= a && a <= layout.PlaneRight && layout.PlaneTop <= b &&
         b <= layout.PlaneBottom;
}

inline TColor PixelAt(const SectionContext& context, int a, int b) {
  const PixelPos pixel = PixelOf(context, a, b);
  return context.Target.Pixel(pixel.Column, pixel.Row);
}

// Paints grid point (a, b) in the section colour.
inline void Paint(const SectionContext& context, int a, int b) {
  const PixelPos pixel = PixelOf(context, a, b);
  context.Target.SetPixel(pixel.Column, pixel.Row, context.Color);
  if (context.Own) context.Own->Mark(a, b);
}

// Whether this section has painted grid point (a, b) (without Own: whether its pixel is in the
// section's colour).
inline bool Painted(const SectionContext& context, int a, int b) {
  if (context.Own) return context.Own->Marked(a, b);
  return PixelAt(context, a, b) == context.Color;
}

}  // namespace sections
