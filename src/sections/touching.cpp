#include "sections/touching.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "expr/traits.h"
#include "sections/section_checks.h"
#include "sections/traced_geometry.h"

namespace sections {

namespace {

// The lattice's spacing in grid points, both ways.
constexpr int kLattice = 8;
// The part of the change of F across one grid step within which the search takes |F| for 0 at
// a minimum: the least it can tell from 0 at a minimum where F changes linearly, as it locates
// a minimum to about 2^-41 of a grid step (see AtRoundingLevel).
constexpr Extended kResolution = 0x1p-40L;
// How close, in grid points, a drawn pixel keeps a touching zero undrawn.
constexpr int kNear = 2;
// Halvings of a golden-section search: the bracket shrinks to 0.618^60, about 1e-12 of itself.
constexpr int kGoldenSteps = 60;
// Rounds of minimising along the two grid directions in turn.
constexpr int kRounds = 12;
// The half-width, in grid points, of the dot drawn for an isolated touching zero: wide enough to
// show beside an axis drawn through it.
constexpr int kDotRadius = 2;
// A valley with more points than this is not drawn (F vanishing on a whole region, say).
constexpr std::size_t kMostValleyPoints = 1 << 15;
// Lattice minima beyond this many in one plane (a flat F, say) are not refined.
constexpr std::size_t kMostCandidates = 2048;
// A lattice minimum within this many grid points of a valley point found before is taken for
// that valley and not refined again.
constexpr int kSameValley = kLattice / 2 + 1;
// The boxes per side of the square round a lattice minimum over which F is bounded, each on its
// own: smaller boxes give closer bounds.
constexpr int kBoundParts = 4;

// How far from where it starts, in grid points either way, Refine evaluates F: each round moves
// by at most its reach in each direction, and the changes across are taken one step further.
constexpr int RefineReach() {
  int total = 1;
  for (int round = 0, reach = kLattice; round < kRounds; ++round, reach = std::max(1, reach / 2))
    total += reach;
  return total;
}

// The ends of a magnitude from a bound, widened by more than their rounding.
constexpr double kDown = 1 - 0x1p-50;
constexpr double kUp = 1 + 0x1p-50;
constexpr Extended kDownExtended = 1 - 0x1p-50L;
constexpr Extended kUpExtended = 1 + 0x1p-50L;

// Evaluations of F at grid positions with fractional parts, by the frame's affine map, without
// faults.
class Surface {
 public:
  explicit Surface(const SectionContext& context)
      : context_(context),
        grid_(GridOf(context)),
        expr_(context.Checks->Expr(context)),
        reads_(TraitsOf(expr_).Reads),
        plane_(SamePlane(context.Sampler, grid_, expr_) ? context.Sampler : nullptr),
        neverLost_(NeverLost(context, grid_, expr_)) {}

  // Whether no search near the plane can meet the other class, an undefined value or a fault:
  // F is continuous and >= 0, and faults nowhere within reach of the plane. A search there may
  // then end as soon as what it has found settles what is asked of it.
  bool NeverLostNear() const { return neverLost_; }

  // AtGridPoint(a, b), kept for the plane's points and those one step beyond its edge, which
  // the growing valleys look at several times each.
  std::optional<Extended> AtKeptGridPoint(int a, int b) const {
    const Layout& layout = context_.State.Layout;
    const int i = a - (layout.PlaneLeft - 1);
    const int j = b - (layout.PlaneTop - 1);
    const int columns = layout.PlaneRight - layout.PlaneLeft + 3;
    const int rows = layout.PlaneBottom - layout.PlaneTop + 3;
    if (i < 0 || j < 0 || i >= columns || j >= rows) return AtGridPoint(a, b);
    const std::size_t k = static_cast<std::size_t>(j) * static_cast<std::size_t>(columns) +
                          static_cast<std::size_t>(i);
    if (gridKnown_.empty()) {
      const std::size_t size = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
      gridKnown_.assign(size, kUnknown);
      gridValues_ = std::make_unique_for_overwrite<Extended[]>(size);
    }
    if (gridKnown_[k] == kUnknown) {
      const std::optional<Extended> value = AtGridPoint(a, b);
      gridKnown_[k] = value ? kValue : kNone;
      if (value) gridValues_[k] = *value;
    }
    if (gridKnown_[k] == kNone) return std::nullopt;
    return gridValues_[k];
  }

  // F at grid point (a, b), as At(a, b): through the sampler's plane where it holds the point.
  std::optional<Extended> AtGridPoint(int a, int b) const {
    if (plane_ == nullptr) return At(a, b);
    EvalResult result;
    try {
      if (!plane_->PlaneValue(a, b, result)) return At(a, b);
    } catch (const ArithmeticError&) {
      ++context_.State.Counters.CheckEvaluations;
      return std::nullopt;
    }
    ++context_.State.Counters.CheckEvaluations;
    if (result.Undefined) return std::nullopt;
    return result.Value;
  }

  // F at (a, b), or nothing where F is undefined or its evaluation faults.
  std::optional<Extended> At(double a, double b) const { return Evaluate(PointAt(a, b)); }

  // The point of space at grid position (a, b).
  SpacePoint PointAt(double a, double b) const {
    return PointAt(a, std::floor(a), b, std::floor(b));
  }
  // As PointAt(a, b), given ia = std::floor(a) and ib = std::floor(b): a search along one grid
  // direction takes the other's once.
  SpacePoint PointAt(double a, double ia, double b, double ib) const {
    const int ga = static_cast<int>(ia);
    const int gb = static_cast<int>(ib);
    // The corners of the grid cell, kept from earlier calls: a search's probes lie in the few
    // cells along its line, and each corner costs two divisions. Consecutive cells along either
    // grid direction take distinct slots.
    Cell& cell = cells_[static_cast<unsigned>(ga + 5 * gb) % cells_.size()];
    if (!cell.valid || cell.a != ga || cell.b != gb) {
      const SpacePoint p = SpaceOf(grid_, ga, gb);
      const SpacePoint pa = SpaceOf(grid_, ga + 1, gb);
      const SpacePoint pb = SpaceOf(grid_, ga, gb + 1);
      cell = {true,
              ga,
              gb,
              p,
              {pa.X - p.X, pa.Y - p.Y, pa.Z - p.Z},
              {pb.X - p.X, pb.Y - p.Y, pb.Z - p.Z}};
    }
    const SpacePoint& p = cell.p;
    if (a == ia && b == ib) return p;
    const SpacePoint& da = cell.da;
    const SpacePoint& db = cell.db;
    const double fa = a - ia;
    const double fb = b - ib;
    return {p.X + fa * da.X + fb * db.X, p.Y + fa * da.Y + fb * db.Y, p.Z + fa * da.Z + fb * db.Z};
  }

  // A Double within bound of Evaluate(at[k]) for each of the n <= kEachRun points where
  // CompiledExpr::Approximate gives one (approximated[k]: then F is defined there and its
  // evaluation raises no fault), all at once: a few points cost about what one does alone. Not
  // counted as evaluations.
  static constexpr std::size_t kEachRun = CompiledExpr::kLongRun;
  void ApproximateEach(const SpacePoint* at, std::size_t n, double* values, double* bounds,
                       bool* approximated) const {
    std::array<std::array<double, kEachRun>, 3> xyz;
    for (std::size_t k = 0; k < n; ++k) {
      xyz[0][k] = at[k].X;
      xyz[1][k] = at[k].Y;
      xyz[2][k] = at[k].Z;
    }
    ApproximateEach(xyz[0].data(), xyz[1].data(), xyz[2].data(), n, values, bounds, approximated);
  }
  // As above, of the points (x[k], y[k], z[k]).
  void ApproximateEach(const double* x, const double* y, const double* z, std::size_t n,
                       double* values, double* bounds, bool* approximated) const {
    if (!context_.State.Options.TouchingApproximations) {
      std::fill(approximated, approximated + n, false);
      return;
    }
    expr_.ApproximateEach({x, n}, {y, n}, {z, n}, values, bounds, approximated);
  }

  // Whether ApproximateAtGridPoints may give Doubles: not where the plane's own value at a
  // grid point costs less than the approximation.
  bool ApproximatesAtGridPoints() const {
    return context_.State.Options.TouchingApproximations &&
           !(plane_ != nullptr && plane_->CheapPlaneValues());
  }

  // As ApproximateEach, of AtGridPoint(at[k].A, at[k].B).
  void ApproximateAtGridPoints(const GridPoint* at, std::size_t n, double* values, double* bounds,
                               bool* approximated) const {
    std::array<SpacePoint, kEachRun> points;
    for (std::size_t k = 0; k < n; ++k) points[k] = SpaceOf(grid_, at[k].A, at[k].B);
    ApproximateEach(points.data(), n, values, bounds, approximated);
  }

  // The evaluator's rounding error of F at grid position (a, b): the bound of its Double
  // evaluation, which grows with the magnitudes of the terms F is made of there; 0 where that
  // is not given. Taken whatever the options, as the threshold depends on it.
  Extended RoundingAt(double a, double b) const {
    const SpacePoint s = PointAt(a, b);
    double value = 0;
    double bound = 0;
    if (!expr_.Approximate(s.X, s.Y, s.Z, value, bound)) return 0;
    return bound;
  }

  std::optional<Extended> Evaluate(const SpacePoint& s) const {
    ++context_.State.Counters.CheckEvaluations;
    // F at a point that differs from an earlier one only in coordinates F does not read is the
    // earlier value: a search along a grid direction in which F is constant costs one
    // evaluation.
    const std::array<std::uint64_t, 3> key = KeyOf(s);
    Remembered& slot = remembered_[(key[0] ^ key[1] * 3 ^ key[2] * 5) % remembered_.size()];
    if (slot.valid && slot.key == key) return slot.value;
    std::optional<Extended> value;
    EvalResult result;
    try {
      expr_.Evaluate(result, s.X, s.Y, s.Z);
      if (!result.Undefined) value = result.Value;
    } catch (const ArithmeticError&) {
      // Not a sample: the fault is not raised here.
    }
    slot = {true, key, value};
    return value;
  }

  const SectionContext& Context() const { return context_; }
  // Whether the search may pass over what the form of F and bounds of it settle.
  bool Bounded() const { return context_.State.Options.TouchingBounds; }

  // Whether bounds of F over the grid points within reach of (a, b), both ways, and the cells
  // between them show that none is at the rounding level: |F| there is at least some m > 0,
  // above every RoundingAt there, and no change across one grid step there (from |F| at one
  // point to F at another) reaches m over kResolution. The bounds are taken over kBoundParts x
  // kBoundParts boxes of that square.
  bool AboveRoundingLevelWithin(int a, int b, int reach) const {
    if (!Bounded()) return false;
    Extended least = HUGE_VALL;  // the least |F|
    Extended low = HUGE_VALL;    // the ends of F's range
    Extended high = -HUGE_VALL;
    Extended rounding = 0;  // at least RoundingAt anywhere there
    for (int j = 0; j < kBoundParts; ++j) {
      for (int i = 0; i < kBoundParts; ++i) {
        const int a0 = a - reach + 2 * reach * i / kBoundParts;
        const int a1 = a - reach + 2 * reach * (i + 1) / kBoundParts;
        const int b0 = b - reach + 2 * reach * j / kBoundParts;
        const int b1 = b - reach + 2 * reach * (j + 1) / kBoundParts;
        double partLow = 0;
        double partHigh = 0;
        double partRounding = 0;
        if (!BoundOver(a0, a1, b0, b1, partLow, partHigh, partRounding)) return false;
        const Extended partLeast = partLow > 0 ? partLow : partHigh < 0 ? -partHigh : 0;
        if (!(partLeast > 0)) return false;
        least = std::min(least, partLeast);
        low = std::min<Extended>(low, partLow);
        high = std::max<Extended>(high, partHigh);
        rounding = std::max<Extended>(rounding, partRounding);
      }
    }
    // Every change lies between |F| in [least, greatest] and F in [low, high].
    const Extended greatest = std::max(std::fabs(low), std::fabs(high));
    const Extended change = std::max({std::fabs(high - least), std::fabs(low - least),
                                      std::fabs(high - greatest), std::fabs(low - greatest)});
    return least * kDownExtended > std::max(rounding, kResolution * change) * kUpExtended;
  }

  // Whether At(a, b) is one function of a alone (along false: of b alone), bit for bit: F does
  // not read the coordinate that b (a) stands for. The coordinates F does read are then those
  // of a (b) and the level, and At's terms in the other grid direction add +0 to them (a
  // fraction times a difference of equal coordinates), which leaves every one of them as it is
  // unless it is -0: the grid's coordinates are whole numbers over positive units, never -0,
  // and so the level must not be -0 either.
  bool OfOneCoordinate(bool alongA) const {
    const Variable other = alongA ? grid_.Row : grid_.Column;
    return !reads_[static_cast<std::size_t>(other)] &&
           !(grid_.Level == 0 && std::signbit(grid_.Level));
  }

 private:
  // Whether the sampler evaluates expr, its grid points standing for the same points of space
  // as grid's.
  static bool SamePlane(const SectionSampler* sampler, const PlaneGrid& grid,
                        const CompiledExpr& expr) {
    if (sampler == nullptr || sampler->Text() != expr.Text()) return false;
    const PlaneGrid& other = sampler->Grid();
    return other.Column == grid.Column && other.ColumnOrigin == grid.ColumnOrigin &&
           other.ColumnUnit == grid.ColumnUnit && other.Row == grid.Row &&
           other.RowOrigin == grid.RowOrigin && other.RowUnit == grid.RowUnit &&
           std::bit_cast<std::uint64_t>(other.Level) == std::bit_cast<std::uint64_t>(grid.Level);
  }

  static bool NeverLost(const SectionContext& context, const PlaneGrid& grid,
                        const CompiledExpr& expr) {
    if (!context.State.Options.TouchingApproximations) return false;
    const ExprTraits traits = TraitsOf(expr);
    if (!traits.Continuous || !traits.Nonnegative) return false;
    // The plane and a margin of grid points round it (the searches stay within a lattice
    // spacing of the plane and its edge): the largest coordinate lies at a corner.
    const Layout& layout = context.State.Layout;
    constexpr int kMargin = 4 * kLattice;
    double reach = 0;
    for (const int a : {layout.PlaneLeft - kMargin, layout.PlaneRight + kMargin}) {
      for (const int b : {layout.PlaneTop - kMargin, layout.PlaneBottom + kMargin}) {
        const SpacePoint p = SpaceOf(grid, a, b);
        reach = std::max({reach, std::fabs(p.X), std::fabs(p.Y), std::fabs(p.Z)});
      }
    }
    return FaultFreeWithin(expr, 2 * reach);
  }

  // Bounds of F over the grid points (a, b) with a0 <= a <= a1, b0 <= b <= b1 and the points
  // PointAt gives between them: the box of space they span, widened beyond PointAt's roundings.
  bool BoundOver(int a0, int a1, int b0, int b1, double& low, double& high,
                 double& rounding) const {
    const SpacePoint p = SpaceOf(grid_, a0, b0);
    const SpacePoint q = SpaceOf(grid_, a1, b1);
    const double ps[3] = {p.X, p.Y, p.Z};
    const double qs[3] = {q.X, q.Y, q.Z};
    double lo[3];
    double hi[3];
    for (std::size_t v = 0; v < 3; ++v) {
      const double margin = std::max(std::fabs(ps[v]), std::fabs(qs[v])) * 0x1p-40 + 0x1p-1000;
      lo[v] = std::min(ps[v], qs[v]) - margin;
      hi[v] = std::max(ps[v], qs[v]) + margin;
    }
    return expr_.Bound(lo, hi, low, high, rounding);
  }

  // The bits of the coordinates F reads, 0 for the others.
  std::array<std::uint64_t, 3> KeyOf(const SpacePoint& s) const {
    const double xyz[3] = {s.X, s.Y, s.Z};
    std::array<std::uint64_t, 3> key{};
    for (std::size_t v = 0; v < 3; ++v)
      key[v] = reads_[v] ? std::bit_cast<std::uint64_t>(xyz[v]) : 0;
    return key;
  }

  struct Remembered {
    bool valid = false;
    std::array<std::uint64_t, 3> key{};
    std::optional<Extended> value;
  };

  const SectionContext& context_;
  const PlaneGrid grid_;  // the context's, as SpaceOf(context, a, b) takes it
  const CompiledExpr& expr_;
  const std::array<bool, 3> reads_;
  const SectionSampler* const plane_;  // null where its grid is not the context's
  const bool neverLost_;
  struct Cell {
    bool valid = false;
    int a = 0;
    int b = 0;
    SpacePoint p;       // at (a, b)
    SpacePoint da, db;  // at (a + 1, b) and at (a, b + 1), less p
  };
  mutable std::array<Cell, 32> cells_{};
  // AtKeptGridPoint's values over the plane and one step round it, row by row from (PlaneLeft -
  // 1, PlaneTop - 1): whether each is known, and its value where it is one.
  static constexpr std::uint8_t kUnknown = 0;
  static constexpr std::uint8_t kValue = 1;
  static constexpr std::uint8_t kNone = 2;
  mutable std::vector<std::uint8_t> gridKnown_;
  mutable std::unique_ptr<Extended[]> gridValues_;
  mutable std::array<Remembered, 64> remembered_{};
};

bool Positive(Extended v) {
  return v > 0;
}

// v is of that class, or an exact zero, which lies on the border of both.
bool OfClass(Extended v, bool positive) {
  return v == 0 || Positive(v) == positive;
}

// F at one point: a Double within a bound where CompiledExpr::Approximate gives one, the exact
// value evaluated on demand (once) where the Double does not settle what is asked.
class Probe {
 public:
  Probe() = default;
  // At s, the Double value within bound where approximate.
  Probe(const Surface& surface, const SpacePoint& s, bool approximate, double value, double bound)
      : surface_(&surface), point_(s), value_(value), bound_(bound), approximate_(approximate) {}
  // At grid point (a, b), its exact value through the plane's form where that holds it; the
  // Double value within bound where approximate.
  Probe(const Surface& surface, int a, int b, bool approximate, double value, double bound)
      : surface_(&surface),
        gridA_(a),
        gridB_(b),
        onGrid_(true),
        value_(value),
        bound_(bound),
        approximate_(approximate) {}
  static Probe Zero() {
    Probe zero;
    zero.evaluated_ = true;
    zero.exact_ = 0;
    return zero;
  }

  const std::optional<Extended>& Exact() {
    if (!evaluated_) {
      exact_ = onGrid_ ? surface_->AtGridPoint(gridA_, gridB_) : surface_->Evaluate(point_);
      evaluated_ = true;
    }
    return exact_;
  }
  // Whether F is defined there and its evaluation raises no fault.
  bool Defined() { return approximate_ || Exact().has_value(); }
  // Whether the Double rules out 0, undefined and faults: its sign is then F's.
  bool Signed() const { return approximate_ && std::fabs(value_) > bound_; }
  bool PositiveDouble() const { return value_ > 0; }
  // Whether F > 0, of a defined point.
  bool PositiveClass() { return Signed() ? PositiveDouble() : Positive(*Exact()); }

  // |F| lies in [Low(), High()]; of a defined point.
  Extended Low() const {
    if (evaluated_) return std::fabs(*exact_);
    return approximate_ ? LowDouble() : 0;
  }
  Extended High() const {
    if (evaluated_) return std::fabs(*exact_);
    return approximate_ ? HighDouble() : HUGE_VALL;
  }
  // Whether Low() and High() are LowDouble() and HighDouble(), Doubles as they are.
  bool RangeOfDoubles() const { return approximate_ && !evaluated_; }
  double LowDouble() const { return (std::fabs(value_) - bound_) * kDown; }
  double HighDouble() const { return (std::fabs(value_) + bound_) * kUp; }

 private:
  const Surface* surface_ = nullptr;
  SpacePoint point_;  // where not on the grid
  int gridA_ = 0;
  int gridB_ = 0;
  bool onGrid_ = false;
  double value_ = 0;
  double bound_ = 0;
  bool approximate_ = false;
  bool evaluated_ = false;
  std::optional<Extended> exact_;
};

// |F| at f is less than (or, orEqual, no greater than) at g, of defined points: from their
// magnitudes' ranges where these do not overlap, from the exact values where they do (then
// exact, if given, is set).
bool Below(Probe& f, Probe& g, bool orEqual, bool* exact = nullptr) {
  // Doubles compare as their Extended values do, without the conversions.
  if (f.RangeOfDoubles() && g.RangeOfDoubles()) {
    if (f.HighDouble() < g.LowDouble()) return true;
    if (f.LowDouble() > g.HighDouble()) return false;
  } else {
    if (f.High() < g.Low()) return true;
    if (f.Low() > g.High()) return false;
  }
  if (exact != nullptr) *exact = true;
  const Extended ef = std::fabs(*f.Exact());
  const Extended eg = std::fabs(*g.Exact());
  return orEqual ? ef <= eg : ef < eg;
}

// The least |F| found along one grid direction from (a, b), over t in [-reach, reach]: Lost
// when F is undefined there, an evaluation faults, or F takes the other sign (a crossing, which
// is the scan's), Found otherwise (with Value 0 as soon as an exact zero is met).
struct LineMinimum {
  enum Outcome { Found, Lost } outcome = Lost;
  double T = 0;
  Probe Value;  // F at T, of the class
  Extended Least() { return std::fabs(*Value.Exact()); }
};

// The bracket [Lo, Hi] of a golden-section search and its two inner points.
struct Bracket {
  static constexpr double kRatio = 0.6180339887498949;
  // Not initialised: the search's look-ahead fills brackets many times over.
  double Lo;
  double Hi;
  double X1;
  double X2;

  static Bracket Of(double reach) {
    const double lo = -reach;
    const double hi = reach;
    return {lo, hi, hi - kRatio * (hi - lo), lo + kRatio * (hi - lo)};
  }
  // The bracket after one step: [Lo, X2] where left (the least lies left of X2), else [X1, Hi];
  // its new inner point into t.
  Bracket Step(bool left, double& t) const {
    Bracket next = *this;
    if (left) {
      next.Hi = X2;
      next.X2 = X1;
      next.X1 = next.Hi - kRatio * (next.Hi - next.Lo);
      t = next.X1;
    } else {
      next.Lo = X1;
      next.X1 = X2;
      next.X2 = next.Lo + kRatio * (next.Hi - next.Lo);
      t = next.X2;
    }
    return next;
  }
};

// With enough >= 0, where the surface is never lost near the plane, the search ends as soon as
// |F| at the least found is at most enough: as it only ever moves to a lower one and cannot be
// lost, it would end Found with a least no greater.
LineMinimum MinimiseAlong(const Surface& surface, double a, double b, bool alongA, double reach,
                          bool positive, Extended enough = -1) {
  if (!surface.NeverLostNear()) enough = -1;
  LineMinimum best;
  const double fixedFloor = std::floor(alongA ? b : a);
  const auto pointAt = [&](double t) {
    if (alongA) {
      const double at = a + t;
      return surface.PointAt(at, std::floor(at), b, fixedFloor);
    }
    const double at = b + t;
    return surface.PointAt(a, fixedFloor, at, std::floor(at));
  };
  // The Doubles of the points asked for now and of those the next steps may ask for, taken at
  // once: a run of a few points costs about what one point alone does. Those of the next two
  // steps both ways; or, after a few steps the same way (as towards an end of the bracket,
  // where F is monotone), of the next seven steps that way.
  // Each run's entries are written before they are read, and so left uninitialised.
  constexpr std::size_t kAhead = CompiledExpr::kShortRun;
  struct {
    double T[kAhead];
    double X[kAhead];
    double Y[kAhead];
    double Z[kAhead];
    double Value[kAhead];
    double Bound[kAhead];
    bool Approximated[kAhead];
  } ahead;
  std::size_t aheadCount = 0;
  // The steps taken one way in a row, and that way.
  int sameWay = 0;
  bool lastLeft = false;
  const auto lookAhead = [&](std::initializer_list<double> now, const Bracket& bracket) {
    aheadCount = 0;
    for (const double t : now) ahead.T[aheadCount++] = t;
    if (sameWay >= 3) {
      for (Bracket next = bracket; aheadCount < kAhead;)
        next = next.Step(lastLeft, ahead.T[aheadCount++]);
    }
    // The brackets of the next steps, a level of the tree at a time, each level's in place of
    // the one before it (from the last, whose parent lies before it), their inner points in
    // the order left, right of each parent.
    Bracket level[4];
    level[0] = bracket;
    for (std::size_t width = 1; width <= 2 && aheadCount + 2 * width <= kAhead; width *= 2) {
      for (std::size_t k = 2 * width; k-- > 0;)
        level[k] = level[k / 2].Step(k % 2 == 0, ahead.T[aheadCount + k]);
      aheadCount += 2 * width;
    }
    for (std::size_t k = 0; k < aheadCount; ++k) {
      const SpacePoint p = pointAt(ahead.T[k]);
      ahead.X[k] = p.X;
      ahead.Y[k] = p.Y;
      ahead.Z[k] = p.Z;
    }
    surface.ApproximateEach(ahead.X, ahead.Y, ahead.Z, aheadCount, ahead.Value, ahead.Bound,
                            ahead.Approximated);
  };
  // Whether two distinct points' Doubles have failed to settle a comparison: the bracket has
  // shrunk to where the values differ by less than the bounds, as it stays, and the later
  // points are evaluated exactly at once, without a Double that would settle nothing.
  bool unsettled = false;
  // F at t, one of bracket's inner points (or 0 before the first step); false when the search
  // ends at t.
  // F at t, one of bracket's inner points (or 0 before the first step), into p (which the
  // search drops when it ends); false when the search ends at t.
  const auto probe = [&](double t, const Bracket& bracket, Probe& p) -> bool {
    const auto taken = [&]() -> std::size_t {
      for (std::size_t k = 0; k < aheadCount; ++k) {
        if (std::bit_cast<std::uint64_t>(ahead.T[k]) == std::bit_cast<std::uint64_t>(t)) return k;
      }
      return kAhead;
    };
    if (unsettled) {
      p = Probe(surface, pointAt(t), false, 0, 0);
    } else {
      std::size_t k = taken();
      if (k == kAhead) {
        lookAhead({t}, bracket);
        k = 0;
      }
      p = Probe(surface, {ahead.X[k], ahead.Y[k], ahead.Z[k]}, ahead.Approximated[k],
                ahead.Value[k], ahead.Bound[k]);
    }
    if (p.Signed()) {
      if (p.PositiveDouble() != positive) {
        best.outcome = LineMinimum::Lost;
        return false;
      }
    } else {
      const std::optional<Extended>& v = p.Exact();
      if (v && *v == 0) {
        best = {LineMinimum::Found, t, Probe::Zero()};
        return false;
      }
      if (!v || Positive(*v) != positive) {
        best.outcome = LineMinimum::Lost;
        return false;
      }
    }
    return true;
  };
  // Golden-section search on [-reach, reach]. The values kept are never 0: a zero ends it.
  Bracket bracket = Bracket::Of(reach);
  lookAhead({0, bracket.X1, bracket.X2}, bracket);
  Probe f0;
  if (!probe(0, bracket, f0)) return best;
  best = {LineMinimum::Found, 0, f0};
  if (best.Value.High() <= enough) return best;
  // F at the bracket's inner points X1 and X2: after a step the one kept takes the other's
  // place, and the new point goes into the slot of the one dropped.
  Probe inner[2];
  Probe* f1 = &inner[0];
  Probe* f2 = &inner[1];
  if (!probe(bracket.X1, bracket, *f1) || !probe(bracket.X2, bracket, *f2)) return best;
  for (int k = 0; k < kGoldenSteps; ++k) {
    // A point kept from an earlier step may be the least found: it is not below itself.
    if (bracket.X1 != best.T && Below(*f1, best.Value, false, &unsettled)) {
      best.T = bracket.X1;
      best.Value = *f1;
    }
    if (bracket.X2 != best.T && Below(*f2, best.Value, false, &unsettled)) {
      best.T = bracket.X2;
      best.Value = *f2;
    }
    if (best.Value.High() <= enough) return best;
    double t = 0;
    const bool left = Below(*f1, *f2, true, &unsettled);
    sameWay = left == lastLeft ? sameWay + 1 : 1;
    lastLeft = left;
    bracket = bracket.Step(left, t);
    std::swap(f1, f2);
    if (!probe(t, bracket, left ? *f1 : *f2)) return best;
  }
  return best;
}

// The change of F across one grid step at (a, b) along the direction, or 0 where it cannot be
// taken.
Extended ChangeAcross(const Surface& surface, double a, double b, bool alongA, Extended value) {
  Extended change = 0;
  for (const double t : {-1.0, 1.0}) {
    const std::optional<Extended> v = alongA ? surface.At(a + t, b) : surface.At(a, b + t);
    if (!v) return 0;
    change = std::max(change, std::fabs(*v - value));
  }
  return change;
}

// The one threshold of the search: F reaches 0 at a minimum of |F| where the least |F| found
// there is no greater than the evaluator's rounding error at the point (rounding, from
// Surface::RoundingAt), or than kResolution of change, the change of F across one grid step
// there (the larger of the two grid directions'). So a minimum of 1E-12 of a small F is not 0,
// while a tangent point reached to within rounding, or a vertex where F changes linearly
// reached to within the search's resolution, is.
bool AtRoundingLevel(Extended least, Extended change, Extended rounding) {
  return change > 0 && least <= std::max(rounding, kResolution * change);
}

// Whether AtRoundingLevel is false for least = |F| at (a, b) (value) and change as Refine takes
// it, from the Doubles at the four neighbours: each |v - least| is at most |v| + least, which
// their bounds bound. False where that does not settle it.
bool AboveRoundingLevel(const Surface& surface, double a, double b, const Probe& value) {
  const std::array<SpacePoint, 4> neighbours = {
      surface.PointAt(a - 1, b), surface.PointAt(a + 1, b), surface.PointAt(a, b - 1),
      surface.PointAt(a, b + 1)};
  std::array<double, 4> values;
  std::array<double, 4> bounds;
  std::array<bool, 4> approximated;
  surface.ApproximateEach(neighbours.data(), neighbours.size(), values.data(), bounds.data(),
                          approximated.data());
  Extended change = 0;
  for (std::size_t k = 0; k < neighbours.size(); ++k) {
    if (!approximated[k]) return false;
    change = std::max(change, (std::fabs(values[k]) + bounds[k] + value.High()) * kUp);
  }
  return value.Low() > kResolution * change && value.Low() > surface.RoundingAt(a, b);
}

// From a lattice minimum, the place nearby where F reaches 0 without a crossing, if any.
std::optional<GridPoint> Refine(const Surface& surface, int a0, int b0, bool positive) {
  double a = a0;
  double b = b0;
  double reach = kLattice;
  for (int round = 0; round < kRounds; ++round) {
    const double startA = a;
    const double startB = b;
    for (const bool alongA : {true, false}) {
      LineMinimum m = MinimiseAlong(surface, a, b, alongA, reach, positive);
      if (m.outcome == LineMinimum::Lost) return std::nullopt;
      (alongA ? a : b) += m.T;
      if (AboveRoundingLevel(surface, a, b, m.Value)) continue;
      const Extended least = m.Least();
      const Extended change = std::max(ChangeAcross(surface, a, b, true, least),
                                       ChangeAcross(surface, a, b, false, least));
      if (AtRoundingLevel(least, change, surface.RoundingAt(a, b))) {
        return GridPoint{static_cast<int>(std::lround(a)), static_cast<int>(std::lround(b))};
      }
    }
    // A round depends only on where it starts and its reach: one at the least reach that ends
    // where it began is what every later round does again.
    if (reach == 1 && std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(startA) &&
        std::bit_cast<std::uint64_t>(b) == std::bit_cast<std::uint64_t>(startB))
      return std::nullopt;
    reach = std::max(1.0, reach / 2);
  }
  return std::nullopt;
}

// AtRoundingLevel(|F| at value, change, rounding), from the range of |F| there where that
// settles it.
bool ReachesRoundingLevel(Probe& value, Extended change, Extended rounding) {
  if (!(change > 0)) return false;
  const Extended level = std::max(rounding, kResolution * change);
  if (value.High() <= level) return true;
  if (value.Low() > level) return false;
  return std::fabs(*value.Exact()) <= level;
}

// Refine from a lattice minimum where F's bounds leave it a place to find: nothing where they
// show every point Refine evaluates above the rounding level (it then finds nothing either).
std::optional<GridPoint> RefineUnlessBounded(const Surface& surface, int a0, int b0, Probe& value) {
  if (surface.AboveRoundingLevelWithin(a0, b0, RefineReach())) return std::nullopt;
  return Refine(surface, a0, b0, value.PositiveClass());
}

// Grid point q lies on a valley of |F| that reaches 0: along one grid direction its |F| is the
// least of the three, all of one class, and the least |F| between its two neighbours reaches 0.
bool OnValley(const Surface& surface, const GridPoint& q) {
  const std::optional<Extended> f0 = surface.AtKeptGridPoint(q.A, q.B);
  if (!f0) return false;
  if (*f0 == 0) return true;  // an exact zero, which samples as the class F <= 0
  const bool positive = Positive(*f0);
  for (const bool alongA : {true, false}) {
    const std::optional<Extended> before =
        alongA ? surface.AtKeptGridPoint(q.A - 1, q.B) : surface.AtKeptGridPoint(q.A, q.B - 1);
    const std::optional<Extended> after =
        alongA ? surface.AtKeptGridPoint(q.A + 1, q.B) : surface.AtKeptGridPoint(q.A, q.B + 1);
    if (!before || !after || !OfClass(*before, positive) || !OfClass(*after, positive)) continue;
    if (std::fabs(*f0) > std::fabs(*before) || std::fabs(*f0) > std::fabs(*after)) continue;
    const Extended change = std::max(std::fabs(*before - *f0), std::fabs(*after - *f0));
    // Where F does not change, no least reaches the rounding level.
    if (change == 0) continue;
    LineMinimum m = MinimiseAlong(surface, q.A, q.B, alongA, 1.0, positive, kResolution * change);
    if (m.outcome != LineMinimum::Found) continue;
    const Extended rounding =
        alongA ? surface.RoundingAt(q.A + m.T, q.B) : surface.RoundingAt(q.A, q.B + m.T);
    if (ReachesRoundingLevel(m.Value, change, rounding)) return true;
  }
  return false;
}

// OnValley of grid points, judged once for each grid line across the direction in which F is
// constant where it is one function of a alone (of b alone): every value OnValley reads is then
// one along that direction, its neighbours that way have F's value at q itself, no change, and
// so OnValley(q) depends on the other coordinate alone.
class ValleyJudge {
 public:
  ValleyJudge(const Surface& surface, const Layout& layout)
      : surface_(surface),
        byColumn_(surface.Bounded() && surface.OfOneCoordinate(true)),
        byRow_(surface.Bounded() && !byColumn_ && surface.OfOneCoordinate(false)),
        first_(byColumn_ ? layout.PlaneLeft : layout.PlaneTop),
        verdicts_(byColumn_ || byRow_
                      ? static_cast<std::size_t>(
                            std::max(0, byColumn_ ? layout.PlaneRight - layout.PlaneLeft + 1
                                                  : layout.PlaneBottom - layout.PlaneTop + 1))
                      : 0,
                  kUnknown) {}

  bool operator()(const GridPoint& q) {
    const std::size_t k = static_cast<std::size_t>((byColumn_ ? q.A : q.B) - first_);
    if (k >= verdicts_.size()) return OnValley(surface_, q);
    if (verdicts_[k] == kUnknown) verdicts_[k] = OnValley(surface_, q) ? 1 : 0;
    return verdicts_[k] == 1;
  }

 private:
  static constexpr std::int8_t kUnknown = -1;
  const Surface& surface_;
  const bool byColumn_;
  const bool byRow_;
  const int first_;
  std::vector<std::int8_t> verdicts_;  // per grid line, where judged once each
};

// Whether a pixel within kNear grid points of q is in the section's colour already.
bool NearDrawn(const SectionContext& context, const GridPoint& q) {
  for (int db = -kNear; db <= kNear; ++db) {
    for (int da = -kNear; da <= kNear; ++da) {
      if (Inside(context, q.A + da, q.B + db) && Painted(context, q.A + da, q.B + db)) return true;
    }
  }
  return false;
}

// What the search has found so far in one section, over the plane's grid points: the points it
// has looked at while growing valleys (each judged once, as OnValley does not depend on where a
// valley was entered) and those it took for valley points.
class Found {
 public:
  explicit Found(const Layout& layout) : seen_(layout), valley_(layout) {}

  // Marks q as looked at; whether it was not before.
  bool Look(const GridPoint& q) { return seen_.Mark(q.A, q.B, true); }
  void TakeForValley(const GridPoint& q) { valley_.Mark(q.A, q.B, true); }
  bool InValley(const GridPoint& q) const { return valley_.At(q.A, q.B); }
  // Whether a valley point lies within reach grid points of q, both ways.
  bool ValleyNear(const GridPoint& q, int reach) const {
    for (int db = -reach; db <= reach; ++db) {
      for (int da = -reach; da <= reach; ++da) {
        if (InValley({q.A + da, q.B + db})) return true;
      }
    }
    return false;
  }

 private:
  GridMarks seen_;
  GridMarks valley_;
};

// The grid points of the valley through seed, 8-connected, each taken into found, or nothing
// when it grows too large (its points still taken, so that it is not grown again).
std::optional<std::vector<GridPoint>> Valley(const Surface& surface, const GridPoint& seed,
                                             Found& found, ValleyJudge& onValley) {
  const SectionContext& context = surface.Context();
  std::vector<GridPoint> valley{seed};
  found.Look(seed);
  found.TakeForValley(seed);
  for (std::size_t k = 0; k < valley.size(); ++k) {
    if (valley.size() > kMostValleyPoints) return std::nullopt;
    const GridPoint p = valley[k];
    for (int db = -1; db <= 1; ++db) {
      for (int da = -1; da <= 1; ++da) {
        const GridPoint q{p.A + da, p.B + db};
        if (!Inside(context, q.A, q.B) || !found.Look(q)) continue;
        if (onValley(q)) {
          valley.push_back(q);
          found.TakeForValley(q);
        }
      }
    }
  }
  return valley;
}

bool OnEdge(const Layout& layout, const GridPoint& q) {
  return q.A == layout.PlaneLeft || q.A == layout.PlaneRight || q.B == layout.PlaneTop ||
         q.B == layout.PlaneBottom;
}

// Draws what touches 0 near seed, unless a drawn pixel is near or it belongs to a valley drawn
// before; counts it.
void DrawFrom(const Surface& surface, const GridPoint& seed, Found& found, ValleyJudge& onValley) {
  const SectionContext& context = surface.Context();
  if (!Inside(context, seed.A, seed.B) || found.InValley(seed) || NearDrawn(context, seed)) return;
  const std::optional<std::vector<GridPoint>> valley = Valley(surface, seed, found, onValley);
  SectionResult& result = context.State.LastSection;
  if (!valley) {
    ++result.Uncertain;
    ++result.Class.Uncertain;
    return;
  }
  if (valley->size() == 1) {
    for (int db = -kDotRadius; db <= kDotRadius; ++db) {
      for (int da = -kDotRadius; da <= kDotRadius; ++da) {
        if (Inside(context, seed.A + da, seed.B + db)) Paint(context, seed.A + da, seed.B + db);
      }
    }
    AddTouchingPoint(context, seed.A, seed.B);
    ++result.TouchingPoints;
    ++result.Class.Points;
    return;
  }
  // The points near a line drawn before stay undrawn; the valley's own points do not count.
  std::vector<GridPoint> drawn;
  for (const GridPoint& q : *valley) {
    if (!NearDrawn(context, q)) drawn.push_back(q);
  }
  bool edge = false;
  for (const GridPoint& q : drawn) {
    Paint(context, q.A, q.B);
    edge = edge || OnEdge(context.State.Layout, q);
  }
  if (drawn.empty()) return;
  AddTouchingLine(context, drawn);
  ++result.TouchingLines;
  ++(edge ? result.Class.Open : result.Class.Closed);
}

// The lattice's positions along one grid direction: one spacing before first, then every
// spacing on up to the first beyond last, so that a zero anywhere inside, up to the plane's
// edge, has lattice points on both sides of it.
std::vector<int> LatticeLine(int first, int last) {
  std::vector<int> positions;
  for (int p = first - kLattice; p < last + kLattice; p += kLattice) positions.push_back(p);
  positions.push_back(positions.back() + kLattice);
  return positions;
}

}  // namespace

void DrawTouchingZeros(const SectionContext& context) {
  if (!context.Checks || !context.Checks->MayTouch(context)) return;
  const Surface surface(context);
  const Layout& layout = context.State.Layout;
  Found found(layout);
  ValleyJudge onValley(surface, layout);
  // Grid points where F is exactly 0 with no negative value around them, which the scan left
  // to this search: each is a touching zero, or a point of a touching line, itself.
  for (const auto& [a, b] : context.Checks->ZerosLeft()) DrawFrom(surface, {a, b}, found, onValley);
  const std::vector<int> as = LatticeLine(layout.PlaneLeft, layout.PlaneRight);
  const std::vector<int> bs = LatticeLine(layout.PlaneTop, layout.PlaneBottom);
  const std::size_t na = as.size();
  const std::size_t nb = bs.size();
  // F at the lattice's points, each decision on them taken from the bounded Doubles where they
  // settle it and from the exact values, evaluated once each, where they do not.
  std::vector<Probe> values;
  values.reserve(na * nb);
  std::array<GridPoint, Surface::kEachRun> run;
  std::size_t filled = 0;
  const auto flush = [&] {
    std::array<double, Surface::kEachRun> doubles;
    std::array<double, Surface::kEachRun> bounds;
    std::array<bool, Surface::kEachRun> approximated;
    surface.ApproximateAtGridPoints(run.data(), filled, doubles.data(), bounds.data(),
                                    approximated.data());
    for (std::size_t k = 0; k < filled; ++k)
      values.emplace_back(surface, run[k].A, run[k].B, approximated[k], doubles[k], bounds[k]);
    filled = 0;
  };
  const bool approximate = surface.ApproximatesAtGridPoints();
  for (std::size_t j = 0; j < nb; ++j) {
    for (std::size_t i = 0; i < na; ++i) {
      if (!approximate) {
        values.emplace_back(surface, as[i], bs[j], false, 0.0, 0.0);
        continue;
      }
      run[filled++] = {as[i], bs[j]};
      if (filled == run.size()) flush();
    }
  }
  if (filled > 0) flush();
  // Every lattice point inside the plane whose |F| is no greater than at its eight neighbours,
  // all of its class (the outer ring lies beyond the plane's edge and is only looked at).
  std::vector<std::pair<std::size_t, std::size_t>> candidates;
  for (std::size_t j = 1; j + 1 < nb; ++j) {
    if (bs[j] > layout.PlaneBottom) break;
    for (std::size_t i = 1; i + 1 < na; ++i) {
      if (as[i] > layout.PlaneRight) break;
      Probe& v = values[j * na + i];
      if (!v.Defined()) continue;
      bool minimum = true;
      for (std::size_t dj = 0; dj < 3 && minimum; ++dj) {
        for (std::size_t di = 0; di < 3 && minimum; ++di) {
          // The point itself passes, and asking would evaluate it exactly.
          if (di == 1 && dj == 1) continue;
          Probe& w = values[(j + dj - 1) * na + (i + di - 1)];
          minimum = w.Defined() && w.PositiveClass() == v.PositiveClass() && Below(v, w, true);
        }
      }
      if (minimum) candidates.push_back({i, j});
    }
  }
  if (candidates.size() > kMostCandidates) {
    // A minimum where F is one value other than 0 at it and at its eight lattice neighbours lies
    // where F is flat away from 0 (a plane that misses the surface, say): it is none.
    std::erase_if(candidates, [&](const std::pair<std::size_t, std::size_t>& ij) {
      const auto [i, j] = ij;
      const std::optional<Extended> v = values[j * na + i].Exact();
      if (!v || *v == 0) return false;
      for (std::size_t dj = 0; dj < 3; ++dj) {
        for (std::size_t di = 0; di < 3; ++di) {
          const std::optional<Extended>& w = values[(j + dj - 1) * na + (i + di - 1)].Exact();
          if (!w || *w != *v) return false;
        }
      }
      return true;
    });
  }
  if (candidates.size() > kMostCandidates) {
    context.State.LastSection.Uncertain += static_cast<int>(candidates.size());
    ++context.State.LastSection.Class.Uncertain;
    return;
  }
  // Where At is a function of a alone, so are the lattice values and every step of Refine: its
  // searches along b find nothing lower than where they start (all values are equal) and leave
  // b as it is, and those along a, the changes across and the tests at the rounding level do
  // not depend on b. Every candidate of one lattice column then refines to the same a, or to
  // nothing, with its own b; so with b alone and the lattice rows.
  const bool byColumn = surface.OfOneCoordinate(true);
  const bool byRow = !byColumn && surface.OfOneCoordinate(false);
  struct Refined {
    std::size_t Line = 0;      // the lattice column (row)
    std::optional<int> Moved;  // the grid coordinate it refines to, if any
  };
  std::vector<Refined> refined;
  for (const auto& [i, j] : candidates) {
    std::optional<GridPoint> zero;
    if (byColumn || byRow) {
      const std::size_t line = byColumn ? i : j;
      std::size_t k = 0;
      while (k < refined.size() && refined[k].Line != line) ++k;
      if (k == refined.size()) {
        const std::optional<GridPoint> q =
            RefineUnlessBounded(surface, as[i], bs[j], values[j * na + i]);
        refined.push_back({line, q ? std::optional<int>(byColumn ? q->A : q->B) : std::nullopt});
      }
      const std::optional<int> moved = refined[k].Moved;
      if (moved) zero = byColumn ? GridPoint{*moved, bs[j]} : GridPoint{as[i], *moved};
    } else {
      // A candidate beside a valley found before is one of its lattice minima.
      if (found.ValleyNear({as[i], bs[j]}, kSameValley)) continue;
      zero = RefineUnlessBounded(surface, as[i], bs[j], values[j * na + i]);
    }
    if (zero) DrawFrom(surface, *zero, found, onValley);
  }
}

}  // namespace sections
