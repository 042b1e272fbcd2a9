#include "sections/section_checks.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>

namespace sections {

namespace {

constexpr int kMostHalvings = 24;

SpacePoint Midpoint(const SpacePoint& p, const SpacePoint& q) {
  return {0.5 * (p.X + q.X), 0.5 * (p.Y + q.Y), 0.5 * (p.Z + q.Z)};
}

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

// The verdict of DecideCrossing taken from the Doubles of CompiledExpr::Approximate, visiting
// the same points in the same order: set only where every comparison that DecideCrossing makes
// comes out the same for every value within the bounds, and no point may be undefined or fault.
std::optional<CrossingVerdict> DecideFromBounds(const CompiledExpr& expr, const SpacePoint& p,
                                                const SpacePoint& q, std::uint64_t& evaluations) {
  // The ends of a magnitude, widened by more than their rounding.
  constexpr double kDown = 1 - 0x1p-50;
  constexpr double kUp = 1 + 0x1p-50;
  const auto at = [&](const SpacePoint& s) -> std::optional<Magnitude> {
    ++evaluations;
    double value = 0;
    double bound = 0;
    // A sign in doubt (a zero among them) is left to the exact evaluations.
    if (!expr.Approximate(s.X, s.Y, s.Z, value, bound) || !(std::fabs(value) > bound))
      return std::nullopt;
    const double magnitude = std::fabs(value);
    return Magnitude{(magnitude - bound) * kDown, (magnitude + bound) * kUp, value > 0};
  };
  const std::optional<Magnitude> vp = at(p);
  if (!vp) return std::nullopt;
  const std::optional<Magnitude> vq = at(q);
  if (!vq) return std::nullopt;
  if (vp->positive == vq->positive) return CrossingVerdict::SameSide;
  const double firstLo = std::max(vp->lo, vq->lo);
  const double firstHi = std::max(vp->hi, vq->hi);
  // A quarter of a small bound would round.
  if (!(firstLo >= 0x1p-900)) return std::nullopt;
  SpacePoint lo = p;
  SpacePoint hi = q;
  Magnitude vlo = *vp;
  Magnitude vhi = *vq;
  double largestLo = firstLo;
  double largestHi = firstHi;
  for (int k = 0; k < kMostHalvings; ++k) {
    const SpacePoint m = Midpoint(lo, hi);
    if (m == lo || m == hi) break;
    const std::optional<Magnitude> v = at(m);
    if (!v) return std::nullopt;
    if (v->positive == vp->positive) {
      lo = m;
      vlo = *v;
    } else {
      hi = m;
      vhi = *v;
    }
    largestLo = std::max(vlo.lo, vhi.lo);
    largestHi = std::max(vlo.hi, vhi.hi);
    if (largestHi <= firstLo / 4) return CrossingVerdict::Crossing;
    if (!(largestLo > firstHi / 4)) return std::nullopt;
  }
  if (largestLo >= firstHi) return CrossingVerdict::Jump;
  if (largestHi < firstLo) return CrossingVerdict::Uncertain;
  return std::nullopt;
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
  const std::uint64_t before = evaluations;
  if (const std::optional<CrossingVerdict> verdict = DecideFromBounds(expr, p, q, evaluations))
    return *verdict;
  evaluations = before;
  return DecideCrossingExactly(expr, p, q, evaluations);
}

CrossingVerdict DecideCrossingExactly(const CompiledExpr& expr, const SpacePoint& p,
                                      const SpacePoint& q, std::uint64_t& evaluations) {
  EvalResult result;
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
      if (largest <= first / 4) return CrossingVerdict::Crossing;
    }
    return largest >= first ? CrossingVerdict::Jump : CrossingVerdict::Uncertain;
  } catch (const ArithmeticError&) {
    // An evaluation off the grid faulted: the samples alone cannot tell.
    return CrossingVerdict::Uncertain;
  }
}

SectionChecks::~SectionChecks() {
  if (kept_ && decides_) kept_->GiveBack(std::move(verdicts_));
}

void SectionChecks::Prepare(const SectionContext& context) {
  SectionState& state = context.State;
  kept_ = PreparationFor(state.Caches.Preparation, state.Parameters.SurfaceExpr);
  const ExprTraits& traits = kept_->Traits();
  decides_ = Applies(state.Options.CrossingChecks, !traits.Continuous);
  const SpacePoint origin = SpaceOf(context, 0, 0);
  const std::array<bool, 3> column = Varying(origin, SpaceOf(context, 1, 0));
  const std::array<bool, 3> row = Varying(origin, SpaceOf(context, 0, 1));
  bool monotone = false;
  for (std::size_t v = 0; v < 3; ++v)
    monotone = monotone || ((column[v] || row[v]) && traits.Monotone[v]);
  mayTouch_ = Applies(state.Options.TouchingChecks, !monotone);
  if (!decides_) return;
  const Layout& layout = state.Layout;
  left_ = layout.PlaneLeft - 1;
  top_ = layout.PlaneTop - 1;
  columns_ = std::max(0, layout.PlaneRight - layout.PlaneLeft + 3);
  rows_ = std::max(0, layout.PlaneBottom - layout.PlaneTop + 3);
  const std::size_t size = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  verdicts_ = kept_->LendVerdicts();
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

std::uint8_t* SectionChecks::Cached(int a, int b, bool south) {
  const int i = a - left_;
  const int j = b - top_;
  if (i < 0 || j < 0 || i >= columns_ || j >= rows_) return nullptr;
  std::vector<std::uint8_t>& pairs = south ? verdicts_.South : verdicts_.East;
  return &pairs[static_cast<std::size_t>(j) * static_cast<std::size_t>(columns_) +
                static_cast<std::size_t>(i)];
}

bool SectionChecks::CrossingHolds(const SectionContext& context, int a, int b, int a2, int b2) {
  if (!kept_) Prepare(context);
  if (!decides_) return true;
  // The pair by its first point: the one with the smaller row, or the smaller column.
  const bool south = a == a2;
  std::uint8_t* cached = Cached(std::min(a, a2), std::min(b, b2), south);
  CrossingVerdict verdict;
  if (cached != nullptr && *cached != 0) {
    verdict = static_cast<CrossingVerdict>(*cached - 1);
  } else {
    SectionState& state = context.State;
    verdict = DecideCrossing(kept_->Compiled(), SpaceOf(context, a, b), SpaceOf(context, a2, b2),
                             state.Counters.CheckEvaluations);
    if (cached != nullptr) *cached = static_cast<std::uint8_t>(static_cast<int>(verdict) + 1);
    if (verdict == CrossingVerdict::Jump) ++state.LastSection.Jumps;
    if (verdict == CrossingVerdict::Gap) ++state.LastSection.Gaps;
    if (verdict == CrossingVerdict::Uncertain) ++state.LastSection.Uncertain;
  }
  return verdict == CrossingVerdict::Crossing || verdict == CrossingVerdict::SameSide;
}

bool SectionChecks::ZeroLeftAt(const SectionContext& context, int a, int b) {
  if (!MayTouch(context)) return false;
  for (const auto& [za, zb] : zerosLeft_) {
    if (za == a && zb == b) return true;
  }
  const CompiledExpr& expr = kept_->Compiled();
  const std::string& text = expr.Text();
  SectionSampler* const sampler = context.Sampler;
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
    const bool first = SignAt(context, a, b) == -1;
    if (context.Checks->ZeroLeftAt(context, first ? a : a2, first ? b : b2)) return false;
  }
  return TrueCrossing(context, a, b, a2, b2);
}

void TakeJumpsAsUndefined(const SectionContext& context, int a, int b, int a1, int b1, int a2,
                          int b2, int& t1, int& t2) {
  if (t1 == -1 && !TrueCrossing(context, a, b, a1, b1)) t1 = 0;
  if (t1 == 1 && t2 == -1) {
    if (!TrueCrossing(context, a1, b1, a2, b2)) t2 = 0;
  } else if (t1 == -1 && t2 == 1) {
    if (!TrueCrossing(context, a2, b2, a1, b1)) t2 = 0;
  } else if (t2 == 1 && t1 != -1) {
    // The follower moves onto p2 beside s, the other class it keeps on its side.
    const int as = a + a2 - a1;
    const int bs = b + b2 - b1;
    if (!TrueCrossing(context, a2, b2, as, bs)) t2 = 0;
  }
}

}  // namespace sections
