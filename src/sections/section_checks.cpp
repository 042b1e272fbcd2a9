/*
 * Decides whether F really passes through zero between two neighbouring grid points or only jumps,
 * breaks off or stays in doubt, and recognises zeros that F merely touches. An interval is first
 * halved on approximate doubles with error bounds, singly or many side by side, and falls back to
 * full evaluation when the bounds cannot settle a comparison. SectionChecks prepares itself on its
 * first question and keeps one byte per grid pair, so a verdict worked out ahead in a batch enters
 * the counters only when CrossingHolds first asks for it. ScanCrossing puts the touching test
 * before the crossing test, and TakeJumpsAsUndefined applies the crossing test to a follower's
 * next points.
 */
#include "sections/section_checks.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>

namespace sections {

namespace {

// Shared by the bounded and the exact halving, so both stop at the same depth. It also limits the
// evaluation count that must fit into a cache byte, which the static_assert below checks.
constexpr int kMostHalvings = 24;

// The coordinates that differ between (a, b) and (a + 1, b), and between (a, b) and (a, b + 1).
std::array<bool, 3> Varying(const SpacePoint& p, const SpacePoint& q) {
  return {p.X != q.X, p.Y != q.Y, p.Z != q.Z};
}

bool Applies(CheckScope scope, bool roomLeft) {
  switch (scope) {
    case CheckScope::Auto:
      return roomLeft;
    case CheckScope::Always:
      return true;
    case CheckScope::Never:
      break;
  }
  return false;
}

// A value known to lie between lo and hi in magnitude, and its sign.
struct Magnitude {
  double lo = 0;
  double hi = 0;
  bool positive = false;
};

// The verdict of DecideCrossing taken from the Doubles of CompiledExpr::Approximate (or
// ApproximateEach), visiting the same points in the same order, one point at a time, so that
// many intervals can be halved side by side: a verdict only where every comparison that
// DecideCrossing makes comes out the same for every value within the bounds, and no point may be
// undefined or fault.
class BoundedHalving {
 public:
  // Undecided says nothing about F, only that the bounds were too wide; the caller must then start
  // again from the interval's ends with exact evaluations.
  enum class State : std::uint8_t { Running, Decided, Undecided };

  BoundedHalving(const SpacePoint& p, const SpacePoint& q) : lo_(p), hi_(q), next_(p) {}

  // The point whose value Take expects; the interval's ends first.
  const SpacePoint& Next() const { return next_; }
  // Takes the approximation at Next() (ok as Approximate returned).
  State Take(bool ok, double value, double bound) {
    ++evaluations_;
    // A sign in doubt (a zero among them) is left to the exact evaluations.
    if (!ok || !(std::fabs(value) > bound)) return state_ = State::Undecided;
    // The ends of the magnitude, widened by more than their rounding.
    const double magnitude = std::fabs(value);
    const Magnitude v{(magnitude - bound) * (1 - 0x1p-50), (magnitude + bound) * (1 + 0x1p-50),
                      value > 0};
    if (evaluations_ == 1) {
      vlo_ = v;
      next_ = hi_;
      return state_;
    }
    if (evaluations_ == 2) {
      vhi_ = v;
      if (vlo_.positive == vhi_.positive) return Decide(CrossingVerdict::SameSide);
      firstPositive_ = vlo_.positive;
      // The larger of the two magnitudes lies between the larger lo and the larger hi: ends within
      // [3, 3.1] and [5, 5.2] give a first magnitude within [5, 5.2].
      firstLo_ = std::max(vlo_.lo, vhi_.lo);
      firstHi_ = std::max(vlo_.hi, vhi_.hi);
      // A quarter of a small bound would round.
      if (!(firstLo_ >= 0x1p-900)) return state_ = State::Undecided;
      largestLo_ = firstLo_;
      largestHi_ = firstHi_;
      return Advance();
    }
    // The midpoint replaces the end whose sign it shares, so the two ends keep opposite signs
    // throughout.
    if (v.positive == firstPositive_) {
      lo_ = next_;
      vlo_ = v;
    } else {
      hi_ = next_;
      vhi_ = v;
    }
    largestLo_ = std::max(vlo_.lo, vhi_.lo);
    largestHi_ = std::max(vlo_.hi, vhi_.hi);
    // With a first magnitude within [8, 8.4] the quarter lies within [2, 2.1]. A largest magnitude
    // of at most 2 is surely a crossing, one above 2.1 surely needs more halving, and anything
    // between is left undecided.
    if (largestHi_ <= firstLo_ / 4) return Decide(CrossingVerdict::Crossing);
    if (!(largestLo_ > firstHi_ / 4)) return state_ = State::Undecided;
    ++halvings_;
    return Advance();
  }
  CrossingVerdict Verdict() const { return verdict_; }
  std::uint64_t Evaluations() const { return evaluations_; }

 private:
  State Decide(CrossingVerdict verdict) {
    verdict_ = verdict;
    return state_ = State::Decided;
  }
  // The next midpoint, or the verdict once the halvings are done.
  State Advance() {
    if (halvings_ < kMostHalvings) {
      next_ = Midpoint(lo_, hi_);
      // A midpoint equal to an end means the interval can shrink no further, so the verdict is
      // taken early, as the exact halving does when it breaks out of its loop.
      if (next_ != lo_ && next_ != hi_) return state_;
    }
    // If no halving took place, largest and first are the same range; its lower end cannot reach
    // its upper one, so the case goes to the exact evaluation.
    if (largestLo_ >= firstHi_) return Decide(CrossingVerdict::Jump);
    if (largestHi_ < firstLo_) return Decide(CrossingVerdict::Uncertain);
    return state_ = State::Undecided;
  }

  SpacePoint lo_;
  SpacePoint hi_;
  SpacePoint next_;
  Magnitude vlo_;
  Magnitude vhi_;
  bool firstPositive_ = false;
  double firstLo_ = 0;
  double firstHi_ = 0;
  double largestLo_ = 0;
  double largestHi_ = 0;
  int halvings_ = 0;
  std::uint64_t evaluations_ = 0;
  State state_ = State::Running;
  CrossingVerdict verdict_ = CrossingVerdict::Uncertain;
};

// Adds to evaluations only when a verdict is reached, so the approximations of an undecided
// attempt are not counted on top of the exact evaluations that follow.
std::optional<CrossingVerdict> DecideFromBounds(const CompiledExpr& expr, const SpacePoint& p,
                                                const SpacePoint& q, std::uint64_t& evaluations) {
  BoundedHalving halving(p, q);
  BoundedHalving::State state = BoundedHalving::State::Running;
  while (state == BoundedHalving::State::Running) {
    const SpacePoint& s = halving.Next();
    double value = 0;
    double bound = 0;
    const bool ok = expr.Approximate(s.X, s.Y, s.Z, value, bound);
    state = halving.Take(ok, value, bound);
  }
  if (state == BoundedHalving::State::Undecided) return std::nullopt;
  evaluations += halving.Evaluations();
  return halving.Verdict();
}

// A cached verdict decided ahead and not yet counted: kAhead + 1 + its evaluations (at most
// two ends and every halving) times the verdicts + the verdict.
constexpr int kVerdicts = 5;
// Cache bytes fall into three ranges: 0 is not decided, 1 to 5 is a counted verdict plus one, and
// 6 upwards is a verdict decided ahead with its evaluations.
constexpr int kAhead = kVerdicts;
// The largest entry is 5 + 1 + 26 * 5 + 4 = 140. Raising the halvings or the number of verdicts
// must keep this within a byte.
static_assert(kAhead + 1 + (kMostHalvings + 2) * kVerdicts + kVerdicts - 1 <= 255);

// Three evaluations and verdict number 1 give 6 + 3 * 5 + 1 = 22. CrossingHolds takes 6 off again
// and splits 16 into 16 % 5 = 1 and 16 / 5 = 3.
std::uint8_t Ahead(const DecidedCrossing& decided) {
  return static_cast<std::uint8_t>(kAhead + 1 + static_cast<int>(decided.Evaluations) * kVerdicts +
                                   static_cast<int>(decided.Verdict));
}

}  // namespace

std::ostream& operator<<(std::ostream& out, CrossingVerdict verdict) {
  switch (verdict) {
    case CrossingVerdict::Crossing:
      return out << "crossing";
    case CrossingVerdict::Jump:
      return out << "jump";
    case CrossingVerdict::Gap:
      return out << "gap";
    case CrossingVerdict::Uncertain:
      return out << "uncertain";
    case CrossingVerdict::SameSide:
      break;
  }
  return out << "same side";
}

CrossingVerdict DecideCrossing(const CompiledExpr& expr, const SpacePoint& p, const SpacePoint& q,
                               std::uint64_t& evaluations) {
  if (const std::optional<CrossingVerdict> verdict = DecideFromBounds(expr, p, q, evaluations))
    return *verdict;
  return DecideCrossingExactly(expr, p, q, evaluations);
}

// Replaces the contents of decided with one entry per interval, in the order of intervals,
// whatever order they finish in.
void DecideCrossings(const CompiledExpr& expr, std::span<const CrossingInterval> intervals,
                     std::vector<DecidedCrossing>& decided) {
  std::vector<BoundedHalving> halvings;
  halvings.reserve(intervals.size());
  for (const CrossingInterval& interval : intervals) halvings.emplace_back(interval.P, interval.Q);
  decided.assign(intervals.size(), DecidedCrossing{});
  // The indices of the halvings still running; each round takes one approximation of each.
  std::vector<std::size_t> running(intervals.size());
  for (std::size_t i = 0; i < running.size(); ++i) running[i] = i;
  std::vector<double> xyz[3];
  std::vector<double> values;
  std::vector<double> bounds;
  // A plain array, because std::vector<bool> packs its elements and has no bool pointer to hand
  // out.
  std::unique_ptr<bool[]> ok;
  std::size_t okSize = 0;
  while (!running.empty()) {
    const std::size_t n = running.size();
    for (std::vector<double>& coordinate : xyz) coordinate.resize(n);
    values.resize(n);
    bounds.resize(n);
    if (okSize < n) {
      ok = std::make_unique<bool[]>(n);
      okSize = n;
    }
    for (std::size_t k = 0; k < n; ++k) {
      const SpacePoint& s = halvings[running[k]].Next();
      xyz[0][k] = s.X;
      xyz[1][k] = s.Y;
      xyz[2][k] = s.Z;
    }
    expr.ApproximateEach(xyz[0], xyz[1], xyz[2], values.data(), bounds.data(), ok.get());
    std::size_t kept = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = running[k];
      BoundedHalving& halving = halvings[i];
      switch (halving.Take(ok[k], values[k], bounds[k])) {
        case BoundedHalving::State::Running:
          // Compacts the list in place: kept never exceeds k, so no index still to be read is
          // overwritten.
          running[kept++] = i;
          break;
        case BoundedHalving::State::Decided:
          decided[i] = {halving.Verdict(), halving.Evaluations()};
          break;
        case BoundedHalving::State::Undecided: {
          // A fresh count, so that only the exact evaluations are reported for this interval.
          std::uint64_t evaluations = 0;
          const CrossingVerdict verdict =
              DecideCrossingExactly(expr, intervals[i].P, intervals[i].Q, evaluations);
          decided[i] = {verdict, evaluations};
          break;
        }
      }
    }
    running.resize(kept);
  }
}

CrossingVerdict DecideCrossingExactly(const CompiledExpr& expr, const SpacePoint& p,
                                      const SpacePoint& q, std::uint64_t& evaluations) {
  EvalResult result;
  // Each call overwrites the one shared result, so Undefined must be read before the next call.
  const auto value = [&](const SpacePoint& s) {
    ++evaluations;
    expr.Evaluate(result, s.X, s.Y, s.Z);
    return result.Value;
  };
  try {
    const Extended vp = value(p);
    if (result.Undefined) return CrossingVerdict::SameSide;
    const Extended vq = value(q);
    if (result.Undefined) return CrossingVerdict::SameSide;
    // The classes are F > 0 and F <= 0. Ends of 0 and -2 are therefore on the same side, while 0
    // and 2 differ and count as a crossing at the next test.
    if ((vp > 0) == (vq > 0)) return CrossingVerdict::SameSide;
    if (vp == 0 || vq == 0) return CrossingVerdict::Crossing;
    // lo keeps p's class, hi q's.
    SpacePoint lo = p;
    SpacePoint hi = q;
    Extended vlo = vp;
    Extended vhi = vq;
    const Extended first = std::max(std::fabs(vp), std::fabs(vq));
    Extended largest = first;
    for (int k = 0; k < kMostHalvings; ++k) {
      const SpacePoint m = Midpoint(lo, hi);
      if (m == lo || m == hi) break;
      const Extended v = value(m);
      if (result.Undefined) return CrossingVerdict::Gap;
      if (v == 0) return CrossingVerdict::Crossing;
      if ((v > 0) == (vp > 0)) {
        lo = m;
        vlo = v;
      } else {
        hi = m;
        vhi = v;
      }
      largest = std::max(std::fabs(vlo), std::fabs(vhi));
      // Where F is continuous, the values at both ends shrink towards 0. With F linear from -3 to
      // 5 the ends become (-3, 1), then (-1, 1), and 1 is below 5 / 4.
      if (largest <= first / 4) return CrossingVerdict::Crossing;
    }
    // A step from -3 to 5 keeps its largest magnitude at 5 and is a jump. If the ends settle at -2
    // and 4, they have shrunk, but not to a quarter, and the verdict is Uncertain.
    return largest >= first ? CrossingVerdict::Jump : CrossingVerdict::Uncertain;
  } catch (const ArithmeticError&) {
    // An evaluation off the grid faulted: the samples alone cannot tell.
    return CrossingVerdict::Uncertain;
  }
}

// Vectors are lent only when decides_ is set, so only then is there anything to give back.
SectionChecks::~SectionChecks() {
  if (kept_ && decides_) kept_->GiveBack(std::move(verdicts_));
}

// Runs once per object, on the first question: the other methods take a null kept_ as the sign
// that it has not run.
void SectionChecks::Prepare(const SectionContext& context) {
  SectionState& state = context.State;
  kept_ = PreparationFor(state.Caches.Preparation, state.Parameters.SurfaceExpr);
  const ExprTraits& traits = kept_->Traits();
  // In Auto, crossings are checked only where the expression is not known to be continuous.
  decides_ = Applies(state.Options.CrossingChecks, !traits.Continuous);
  const SpacePoint origin = SpaceOf(context, 0, 0);
  const std::array<bool, 3> column = Varying(origin, SpaceOf(context, 1, 0));
  const std::array<bool, 3> row = Varying(origin, SpaceOf(context, 0, 1));
  bool monotone = false;
  // Only coordinates that change along the plane's columns or rows matter; being monotone in the
  // one held fixed tells nothing about this plane.
  for (std::size_t v = 0; v < 3; ++v)
    monotone = monotone || ((column[v] || row[v]) && traits.Monotone[v]);
  mayTouch_ = Applies(state.Options.TouchingChecks, !monotone);
  if (!decides_) return;
  const Layout& layout = state.Layout;
  left_ = layout.PlaneLeft - 1;
  top_ = layout.PlaneTop - 1;
  // The cache reaches one point beyond the bounds on either side: PlaneLeft 10 and PlaneRight 20
  // give 13 columns, 9 to 21.
  columns_ = std::max(0, layout.PlaneRight - layout.PlaneLeft + 3);
  rows_ = std::max(0, layout.PlaneBottom - layout.PlaneTop + 3);
  const std::size_t size = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  verdicts_ = kept_->LendVerdicts();
  // Sets every entry to undecided, whatever the lent vectors held before.
  verdicts_.South.assign(size, 0);
  verdicts_.East.assign(size, 0);
}

const CompiledExpr& SectionChecks::Expr(const SectionContext& context) {
  if (!kept_) Prepare(context);
  return kept_->Compiled();
}

bool SectionChecks::MayTouch(const SectionContext& context) {
  if (!kept_) Prepare(context);
  return mayTouch_;
}

// The byte of the pair from (a, b) to its south or east neighbour, stored row by row, or null when
// (a, b) lies outside the cache. Callers must check for null.
std::uint8_t* SectionChecks::Cached(int a, int b, bool south) {
  const int i = a - left_;
  const int j = b - top_;
  if (i < 0 || j < 0 || i >= columns_ || j >= rows_) return nullptr;
  std::vector<std::uint8_t>& pairs = south ? verdicts_.South : verdicts_.East;
  return &pairs[static_cast<std::size_t>(j) * static_cast<std::size_t>(columns_) +
                static_cast<std::size_t>(i)];
}

bool SectionChecks::Decides(const SectionContext& context) {
  if (!kept_) Prepare(context);
  return decides_;
}

// Touches no counter and no section result. A pair that is decided here but never asked for by
// CrossingHolds therefore leaves no trace in the statistics.
void SectionChecks::DecideAhead(const SectionContext& context, std::span<const GridPair> pairs) {
  if (!Decides(context)) return;
  std::vector<std::uint8_t*> entries;
  std::vector<CrossingInterval> intervals;
  for (const GridPair& pair : pairs) {
    std::uint8_t* const cached = Cached(pair.A, pair.B, pair.South);
    if (cached == nullptr || *cached != 0) continue;
    // Marked as decided, so that a pair listed twice is decided once.
    *cached = 1;
    entries.push_back(cached);
    intervals.push_back(
        {SpaceOf(context, pair.A, pair.B),
         SpaceOf(context, pair.South ? pair.A : pair.A + 1, pair.South ? pair.B + 1 : pair.B)});
  }
  std::vector<DecidedCrossing> decided;
  DecideCrossings(kept_->Compiled(), intervals, decided);
  for (std::size_t i = 0; i < entries.size(); ++i) *entries[i] = Ahead(decided[i]);
}

// Accepts the two points in either order. A cached pair adds to the counters on its first question
// only; a pair outside the cache is decided and counted on each call.
bool SectionChecks::CrossingHolds(const SectionContext& context, int a, int b, int a2, int b2) {
  if (!kept_) Prepare(context);
  if (!decides_) return true;
  // The pair by its first point: the one with the smaller row, or the smaller column.
  const bool south = a == a2;
  std::uint8_t* cached = Cached(std::min(a, a2), std::min(b, b2), south);
  SectionState& state = context.State;
  CrossingVerdict verdict;
  if (cached != nullptr && *cached != 0 && *cached <= kAhead) {
    verdict = static_cast<CrossingVerdict>(*cached - 1);
  } else {
    // Decided ahead: the evaluations are booked now, as if they had been made at this moment.
    if (cached != nullptr && *cached > kAhead) {
      const int ahead = *cached - kAhead - 1;
      verdict = static_cast<CrossingVerdict>(ahead % kVerdicts);
      state.Counters.CheckEvaluations += static_cast<std::uint64_t>(ahead / kVerdicts);
    } else {
      verdict = DecideCrossing(kept_->Compiled(), SpaceOf(context, a, b), SpaceOf(context, a2, b2),
                               state.Counters.CheckEvaluations);
    }
    // Moves the entry into the counted range, so that later questions return the verdict without
    // counting it again.
    if (cached != nullptr) *cached = static_cast<std::uint8_t>(static_cast<int>(verdict) + 1);
    if (verdict == CrossingVerdict::Jump) ++state.LastSection.Jumps;
    if (verdict == CrossingVerdict::Gap) ++state.LastSection.Gaps;
    if (verdict == CrossingVerdict::Uncertain) {
      ++state.LastSection.Uncertain;
      NoteUndecided(a, b);
    }
  }
  // SameSide holds as well: an undefined end, or ends of one class in these evaluations, is not
  // treated as a break in F.
  return verdict == CrossingVerdict::Crossing || verdict == CrossingVerdict::SameSide;
}

// True when F is exactly 0 at (a, b) and none of its eight neighbours is negative, so F touches
// zero there instead of passing through. An undefined or faulting value at the point or at a
// neighbour of class -1 gives false.
bool SectionChecks::ZeroLeftAt(const SectionContext& context, int a, int b) {
  if (!MayTouch(context)) return false;
  // Zeros found earlier are answered from the list without evaluating F again.
  for (const auto& [za, zb] : zerosLeft_) {
    if (za == a && zb == b) return true;
  }
  const CompiledExpr& expr = kept_->Compiled();
  const std::string& text = expr.Text();
  SectionSampler* const sampler = context.Sampler;
  // The sampler's values may stand in only if it samples the very same expression text.
  const bool samePlane = sampler != nullptr && sampler->Text() == text;
  std::uint64_t& evaluations = context.State.Counters.CheckEvaluations;
  // F at (a, b) through the sampler's plane where that holds it: the same bits.
  const auto value = [&](int pa, int pb) -> std::optional<Extended> {
    ++evaluations;
    EvalResult result;
    try {
      if (!samePlane || !sampler->PlaneValue(pa, pb, result)) {
        const SpacePoint s = SpaceOf(context, pa, pb);
        expr.Evaluate(result, s.X, s.Y, s.Z);
      }
    } catch (const ArithmeticError&) {
      return std::nullopt;
    }
    if (result.Undefined) return std::nullopt;
    return result.Value;
  };
  const std::optional<Extended> at = value(a, b);
  if (!at || *at != 0) return false;
  for (int db = -1; db <= 1; ++db) {
    for (int da = -1; da <= 1; ++da) {
      if (da == 0 && db == 0) continue;
      // Only a point of the class F <= 0 can be negative.
      if (SignAt(context, a + da, b + db) != -1) continue;
      const std::optional<Extended> v = value(a + da, b + db);
      if (!v || *v < 0) return false;
    }
  }
  zerosLeft_.push_back({a, b});
  return true;
}

bool ScanCrossing(const SectionContext& context, int a, int b, int a2, int b2) {
  if (context.Checks) {
    // Of two points with opposite signs only the one of class -1 can be a zero, so that is the one
    // tested for touching.
    const bool first = SignAt(context, a, b) == -1;
    if (context.Checks->ZeroLeftAt(context, first ? a : a2, first ? b : b2)) return false;
  }
  return TrueCrossing(context, a, b, a2, b2);
}

// t1 and t2 are the classes of (a1, b1) and (a2, b2). Either becomes 0, like an undefined point,
// when the sign change the follower would rely on there is no true crossing.
void TakeJumpsAsUndefined(const SectionContext& context, int a, int b, int a1, int b1, int a2,
                          int b2, int& t1, int& t2) {
  // Must come first: the branches below read the changed t1, so a t1 set to 0 here sends a
  // positive p2 to the last of them.
  if (t1 == -1 && !TrueCrossing(context, a, b, a1, b1)) t1 = 0;
  if (t1 == 1 && t2 == -1) {
    if (!TrueCrossing(context, a1, b1, a2, b2)) t2 = 0;
  } else if (t1 == -1 && t2 == 1) {
    if (!TrueCrossing(context, a2, b2, a1, b1)) t2 = 0;
  } else if (t2 == 1 && t1 != -1) {
    // The follower moves onto p2 beside s, the other class it keeps on its side.
    const int as = a + a2 - a1;
    const int bs = b + b2 - b1;
    // (as, bs) completes the square: (5, 5), (6, 5) and (6, 6) give (5, 6), which neighbours both
    // the present point and p2.
    if (!TrueCrossing(context, a2, b2, as, bs)) t2 = 0;
  }
}

}  // namespace sections
