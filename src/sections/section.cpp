#include "sections/section.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "expr/format_value.h"
#include "sections/frames.h"
#include "sections/section_checks.h"
#include "sections/touching.h"
#include "sections/tracer.h"
#include "sections/undecided.h"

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

// The coarse positions of a pass across the grid: first, first + step, ... while below last,
// then last once.
std::vector<int> CoarsePositions(int first, int last, int step) {
  std::vector<int> positions;
  positions.reserve(static_cast<std::size_t>(std::max(0, last - first) / step + 2));
  positions.push_back(first);
  while (positions.back() != last) positions.push_back(NextCoarse(positions.back(), step, last));
  return positions;
}

// The coarse intervals along one of them, from first up to last (one interval when first is
// last).
struct Interval {
  int From;
  int To;
};
std::vector<Interval> CoarseIntervals(int first, int last, int step) {
  std::vector<Interval> intervals;
  intervals.reserve(static_cast<std::size_t>(std::max(0, last - first) / step + 1));
  int at = first;
  do {
    const int next = NextCoarse(at, step, last);
    intervals.push_back({at, next});
    at = next;
  } while (at < last);
  return intervals;
}

// The scan meets a sign change between (a, b) and its neighbour south (H) or east (V): traced
// unless this section has painted either point already or F does not pass through 0 there. A
// pair whose pixels an earlier section has painted is put off until the passes are done
// (TraceDeferred), and traced then if this section's own lines have not reached it: the passes
// start their traces where they always did, while a line that lies wholly under earlier ones
// is still drawn and counted.
void MeetCrossing(const SectionContext& context, int a, int b, CrossingKind kind) {
  const int a2 = kind == CrossingKind::H ? a : a + 1;
  const int b2 = kind == CrossingKind::H ? b + 1 : b;
  if (context.Own == nullptr) {
    if (PixelAt(context, a, b) != context.Color && PixelAt(context, a2, b2) != context.Color &&
        ScanCrossing(context, a, b, a2, b2))
      TraceFrom(context, a, b, kind);
    return;
  }
  if (context.Own->Marked(a, b) || context.Own->Marked(a2, b2)) return;
  if (PixelAt(context, a, b) == context.Color || PixelAt(context, a2, b2) == context.Color) {
    context.Own->Defer(a, b, kind == CrossingKind::H);
    return;
  }
  if (ScanCrossing(context, a, b, a2, b2)) TraceFrom(context, a, b, kind);
}

// The crossings put off by MeetCrossing, in the order met.
void TraceDeferred(const SectionContext& context) {
  for (const OwnPoints::Pair& pair : context.Own->Deferred()) {
    const int a2 = pair.South ? pair.A : pair.A + 1;
    const int b2 = pair.South ? pair.B + 1 : pair.B;
    if (context.Own->Marked(pair.A, pair.B) || context.Own->Marked(a2, b2)) continue;
    if (ScanCrossing(context, pair.A, pair.B, a2, b2))
      TraceFrom(context, pair.A, pair.B, pair.South ? CrossingKind::H : CrossingKind::V);
  }
}

// The column pass's rules on one coarse interval of column a, rows b to b2: walked pixel by
// pixel when its end samples differ in sign; looked at before the domain's edge when F is
// defined at one end only.
void ColumnInterval(const SectionContext& context, int a, int b, int b2) {
  const int first = SignAt(context, a, b);
  const int last = SignAt(context, a, b2);
  if (first * last == 0 && first != last) LookBeforeEdge(context, a, b, a, b2);
  if (first * last >= 0) return;
  for (int walk = b; walk < b2; ++walk) {
    if (SignAt(context, a, walk) * SignAt(context, a, walk + 1) < 0)
      MeetCrossing(context, a, walk, CrossingKind::H);
  }
}

// The row pass's rules on one coarse interval of row b, columns a to a2.
void RowInterval(const SectionContext& context, int b, int a, int a2) {
  const int first = SignAt(context, a, b);
  const int last = SignAt(context, a2, b);
  if (first * last == 0 && first != last) LookBeforeEdge(context, a, b, a2, b);
  if (first * last >= 0) return;
  for (int walk = a; walk < a2; ++walk) {
    if (SignAt(context, walk, b) * SignAt(context, walk + 1, b) < 0)
      MeetCrossing(context, walk, b, CrossingKind::V);
  }
}

// Whether an interval with these end signs needs the pass's rules: its product is negative, F
// is undefined at one end only, or an end faults, which SignAt raises there. Over the cache's
// signs (-1, 0, +1 and the fault's) that is every pair of two different signs, and a fault's
// pair with itself.
bool NeedsRules(std::int8_t first, std::int8_t second) {
  return first != second || first == PlaneEvaluator::kFaultSign;
}

// The signs of the coarse rows of a pass, read from the section's sign cache, so that the
// intervals whose ends cannot start a walk are passed over without a call each. Empty when the
// rows or columns lie outside the cache, or sampling goes through the text evaluator.
class CoarseRows {
 public:
  CoarseRows(const SectionContext& context, const std::vector<int>& rows,
             const std::vector<int>& columns) {
    SectionSampler* const sampler = context.Sampler;
    if (context.State.Options.ReferenceSampling || sampler == nullptr) return;
    std::vector<const std::int8_t*> signs;
    signs.reserve(rows.size());
    for (const int b : rows) {
      const std::int8_t* row = sampler->RowSigns(b);
      if (row == nullptr) return;
      signs.push_back(row);
    }
    const long long left = sampler->Left();
    const long long right = left + sampler->Columns();
    if (columns.front() < left || columns.back() >= right) return;
    indices_.reserve(columns.size());
    for (const int a : columns) indices_.push_back(static_cast<std::size_t>(a - left));
    signs_ = std::move(signs);
  }
  bool Ready() const { return !signs_.empty(); }
  // The signs of the row of index row of the pass, the column of index column of the pass at
  // Column(column).
  const std::int8_t* Row(std::size_t row) const { return signs_[row]; }
  std::size_t Column(std::size_t column) const { return indices_[column]; }

 private:
  std::vector<const std::int8_t*> signs_;
  std::vector<std::size_t> indices_;
};

// The sign changes between neighbouring grid points of the cache's rows that a pass's rules are
// about to walk to, decided ahead by the section's checks in one batch: along column a from row
// b to b2 (South), or along row b from column a to a2.
class AheadPairs {
 public:
  explicit AheadPairs(const SectionContext& context) : context_(context) {
    on_ = context.Checks && context.Sampler && context.Checks->Decides(context);
  }
  // Whether the section's checks decide crossings ahead: the pairs are worth gathering.
  bool On() const { return on_; }
  void Column(int a, int b, int b2) {
    if (!on_) return;
    const std::size_t i = static_cast<std::size_t>(a - context_.Sampler->Left());
    std::int8_t above = context_.Sampler->RowSigns(b)[i];
    for (int walk = b; walk < b2; ++walk) {
      const std::int8_t below = context_.Sampler->RowSigns(walk + 1)[i];
      if (Opposite(above, below)) pairs_.push_back({a, walk, true});
      above = below;
    }
  }
  void Row(int b, int a, int a2) {
    if (!on_) return;
    const std::int8_t* const signs = context_.Sampler->RowSigns(b) - context_.Sampler->Left();
    for (int walk = a; walk < a2; ++walk) {
      if (Opposite(signs[walk], signs[walk + 1])) pairs_.push_back({walk, b, false});
    }
  }
  void Decide() {
    if (!pairs_.empty()) context_.Checks->DecideAhead(context_, pairs_);
    pairs_.clear();
  }

 private:
  static bool Opposite(std::int8_t first, std::int8_t second) {
    return (first == 1 && second == -1) || (first == -1 && second == 1);
  }
  const SectionContext& context_;
  bool on_ = false;
  std::vector<SectionChecks::GridPair> pairs_;
};

// Counts the samples of intervals passed over: two each, as SignAt would.
void PassOver(const SectionContext& context, std::size_t intervals) {
  context.State.Counters.Samples += 2 * intervals;
}

// The rules on the intervals needed, numbered in the pass's order out of count: first each of
// them into the checks' batch (visit(n, &ahead)) where the checks decide ahead, then the rules
// (visit(n, nullptr)) in order, the intervals between them counted as passed over.
template <typename Visit>
void RunNeeded(const SectionContext& context, const std::vector<std::size_t>& needed,
               std::size_t count, Visit visit) {
  AheadPairs ahead(context);
  if (ahead.On()) {
    for (const std::size_t n : needed) visit(n, &ahead);
    ahead.Decide();
  }
  std::size_t next = 0;
  for (const std::size_t n : needed) {
    PassOver(context, n - next);
    next = n + 1;
    visit(n, nullptr);
  }
  PassOver(context, count - next);
}

// The positions that bound the intervals, the first's start to the last's end.
std::vector<int> EndsOf(const std::vector<Interval>& intervals) {
  std::vector<int> ends;
  ends.reserve(intervals.size() + 1);
  for (const Interval& interval : intervals) ends.push_back(interval.From);
  ends.push_back(intervals.back().To);
  return ends;
}

// Column pass: along each visited column, coarse intervals of rows whose end samples differ in
// sign are walked pixel by pixel. With the sign cache the intervals that need the rules are
// found row by row, and the rules then run on them in the pass's order, column by column.
void ColumnPass(const SectionContext& context, const ScanSteps& steps) {
  const Layout& layout = context.State.Layout;
  const std::vector<int> columns =
      CoarsePositions(layout.PlaneLeft, layout.PlaneRight, steps.Column);
  const std::vector<Interval> intervals =
      CoarseIntervals(layout.PlaneTop, layout.PlaneBottom, steps.Row);
  const std::vector<int> rows = EndsOf(intervals);
  const CoarseRows signs(context, rows, columns);
  if (!signs.Ready()) {
    for (const int a : columns) {
      for (const Interval& interval : intervals)
        ColumnInterval(context, a, interval.From, interval.To);
    }
    return;
  }
  // Interval k of column c is number c * intervals + k in the pass's order.
  const std::size_t perColumn = intervals.size();
  std::vector<std::size_t> needed;
  for (std::size_t k = 0; k < perColumn; ++k) {
    const std::int8_t* const above = signs.Row(k);
    const std::int8_t* const below = signs.Row(k + 1);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const std::size_t i = signs.Column(c);
      if (NeedsRules(above[i], below[i])) needed.push_back(c * perColumn + k);
    }
  }
  std::sort(needed.begin(), needed.end());
  RunNeeded(context, needed, columns.size() * perColumn, [&](std::size_t n, AheadPairs* ahead) {
    const Interval& interval = intervals[n % perColumn];
    if (ahead) {
      ahead->Column(columns[n / perColumn], interval.From, interval.To);
    } else {
      ColumnInterval(context, columns[n / perColumn], interval.From, interval.To);
    }
  });
}

// Row pass: the same with rows fixed and columns varying, row by row.
void RowPass(const SectionContext& context, const ScanSteps& steps) {
  const Layout& layout = context.State.Layout;
  const std::vector<int> rows = CoarsePositions(layout.PlaneTop, layout.PlaneBottom, steps.Row);
  const std::vector<Interval> intervals =
      CoarseIntervals(layout.PlaneLeft, layout.PlaneRight, steps.Column);
  const std::vector<int> columns = EndsOf(intervals);
  const CoarseRows signs(context, rows, columns);
  if (!signs.Ready()) {
    for (const int b : rows) {
      for (const Interval& interval : intervals)
        RowInterval(context, b, interval.From, interval.To);
    }
    return;
  }
  // Interval k of row r is number r * intervals + k in the pass's order.
  const std::size_t perRow = intervals.size();
  std::vector<std::size_t> needed;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::int8_t* const row = signs.Row(r);
    std::int8_t first = row[signs.Column(0)];
    for (std::size_t k = 0; k < perRow; ++k) {
      const std::int8_t second = row[signs.Column(k + 1)];
      if (NeedsRules(first, second)) needed.push_back(r * perRow + k);
      first = second;
    }
  }
  RunNeeded(context, needed, rows.size() * perRow, [&](std::size_t n, AheadPairs* ahead) {
    const Interval& interval = intervals[n % perRow];
    if (ahead) {
      ahead->Row(rows[n / perRow], interval.From, interval.To);
    } else {
      RowInterval(context, rows[n / perRow], interval.From, interval.To);
    }
  });
}

// Both passes' coarse intervals looked at for poles between grid points of one sign.
void LookBesidePoles(const SectionContext& context, const ScanSteps& steps) {
  const Layout& layout = context.State.Layout;
  LookBesidePoles(context, CoarsePositions(layout.PlaneLeft, layout.PlaneRight, steps.Column),
                  EndsOf(CoarseIntervals(layout.PlaneTop, layout.PlaneBottom, steps.Row)), false);
  LookBesidePoles(context, CoarsePositions(layout.PlaneTop, layout.PlaneBottom, steps.Row),
                  EndsOf(CoarseIntervals(layout.PlaneLeft, layout.PlaneRight, steps.Column)), true);
}

}  // namespace

char AxisLower(Axis axis) {
  return static_cast<char>(AxisLetter(axis) - 'A' + 'a');
}

void ScanSection(const SectionContext& context, const ScanSteps& steps) {
  context.State.LastSection = SectionResult{};
  context.State.LastSection.Axis = context.Axis;
  context.State.LastSection.Level = context.Level;
  context.State.LastGeometry = SectionGeometry{};
  context.State.LastGeometry.Axis = context.Axis;
  context.State.LastGeometry.Level = context.Level;
  // What the section has painted itself, not the canvas's colour, tells the passes which
  // crossings are traced already: a sweep's earlier sections change nothing of a later one.
  OwnPoints own(context.State.Layout, *context.State.Caches.PaintedPoints);
  const auto scan = [&steps, &own](const SectionContext& sampling) {
    SectionContext sampled = sampling;
    sampled.Own = &own;
    ColumnPass(sampled, steps);
    RowPass(sampled, steps);
    TraceDeferred(sampled);
    CountPieces(sampled);
    DrawTouchingZeros(sampled);
    LookBesidePoles(sampled, steps);
    CountUndecided(sampled, std::max(steps.Column, steps.Row));
  };
  if (context.Sampler) {
    scan(context);
    return;
  }
  SectionState& state = context.State;
  SectionSampler sampler(PreparationFor(state.Caches.Preparation, state.Parameters.SurfaceExpr),
                         GridOf(context), state.Caches.SampleResult);
  SectionContext sampled = context;
  sampled.Sampler = &sampler;
  scan(sampled);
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

SectionContext MakeSectionContext(SectionState& state, Canvas& canvas, Axis axis, int offset,
                                  TColor color) {
  const Layout& layout = state.Layout;
  if (layout.UnitPx < 1 || layout.PlaneLeft > layout.PlaneRight ||
      layout.PlaneTop > layout.PlaneBottom) {
    throw std::invalid_argument(
        "MakeSectionContext: the layout has no grid (UnitPx below 1 or empty plane bounds); "
        "compute it first");
  }
  const double level = static_cast<double>(offset) / state.Layout.UnitPx;
  return {axis,    offset,  level,
          color,   state,   canvas,
          nullptr, nullptr, std::make_shared<SectionChecks>()};
}

SectionResult DrawSection(SectionState& state, Canvas& canvas, SectionObserver& observer, Axis axis,
                          int offset, TColor color) {
  const SectionContext context = MakeSectionContext(state, canvas, axis, offset, color);
  observer.SectionStarted(axis, context.Level);

  // The outline is taken from the layout as it stands once the observer has returned, before
  // the bounds are narrowed, and restored along the same pixels.
  const Outline outline = OutlineOf(state.Layout, axis, offset);
  canvas.MarkSection(axis, offset, color);
  LightOutline(canvas, outline);

  SetPlaneBounds(context);
  try {
    ScanSection(context, CoarseSteps(axis, state.Parameters.Resolution));
  } catch (...) {
    // A fault ends the section where it is, and its plane's outline goes back to the box: lit,
    // it would stay in the picture and pile up across faults.
    RestoreOutline(canvas, outline);
    throw;
  }
  // A sweep run inside the observer below overwrites the state's copy.
  const SectionResult result = state.LastSection;
  if (canvas.RecordsCurves() && !state.LastGeometry.Empty()) {
    canvas.AddCurves(ObliqueCurves(state.LastGeometry, state.Layout, color));
  }

  RestoreOutline(canvas, outline);
  observer.SectionFinished(result);
  return result;
}

}  // namespace sections
