#include "sections/undecided.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "sections/section_checks.h"

namespace sections {
namespace {

// Halvings towards the domain's edge: to 2^-12 of a grid step, finer than any picture shows.
constexpr int kHalvings = 12;
// Looks before the domain's edge in one section at most: each costs up to kHalvings + 2 exact
// evaluations, and a domain cut into many pieces would make them the section's whole cost.
constexpr int kMostEdgeLooks = 2048;
// Bounds of F taken in looking for poles along one scan pass's lines at most: a pole curve
// crossing the lines costs a few bounds on each, which on a plane crossed by many would make
// them the section's whole cost.
constexpr int kMostPoleBounds = 512;
// Halvings that narrow a pole within a grid step before F is evaluated on its two sides.
constexpr int kPoleHalvings = 24;
// How close, in grid points, a painted point makes an undecided point decided.
constexpr int kNear = 2;

// Whether F, halved from p (where it is defined, positive or not) towards q (where it is not),
// takes the other class or 0 before it becomes undefined. A fault counts as undefined.
bool HiddenBeforeEdge(const CompiledExpr& expr, SpacePoint p, SpacePoint q, bool positive,
                      std::uint64_t& evaluations) {
  EvalResult result;
  for (int k = 0; k < kHalvings; ++k) {
    const SpacePoint m = Midpoint(p, q);
    if (m == p || m == q) break;
    ++evaluations;
    bool defined = false;
    try {
      expr.Evaluate(result, m.X, m.Y, m.Z);
      defined = !result.Undefined;
    } catch (const ArithmeticError&) {
    }
    if (!defined) {
      q = m;
      continue;
    }
    if (result.Value == 0 || (result.Value > 0) != positive) return true;
    p = m;
  }
  return false;
}

// F at s, or nothing where it is undefined or its evaluation faults.
std::optional<Extended> ValueAt(const CompiledExpr& expr, const SpacePoint& s,
                                std::uint64_t& evaluations) {
  ++evaluations;
  EvalResult result;
  try {
    expr.Evaluate(result, s.X, s.Y, s.Z);
  } catch (const ArithmeticError&) {
    return std::nullopt;
  }
  if (result.Undefined) return std::nullopt;
  return result.Value;
}

bool NearPainted(const SectionContext& context, int a, int b) {
  for (int db = -kNear; db <= kNear; ++db) {
    for (int da = -kNear; da <= kNear; ++da) {
      if (Inside(context, a + da, b + db) && Painted(context, a + da, b + db)) return true;
    }
  }
  return false;
}

// Looks for poles between grid points of one sign on a scan pass's coarse intervals.
class PoleLook {
 public:
  PoleLook(const SectionContext& context, const std::vector<int>& lines,
           const std::vector<int>& ends, bool alongRows)
      : context_(context),
        expr_(context.Checks->Expr(context)),
        lines_(lines),
        ends_(ends),
        alongRows_(alongRows) {}

  void Run() {
    if (lines_.empty() || ends_.size() < 2) return;
    Block(0, lines_.size() - 1, 0, ends_.size() - 1);
  }

 private:
  // Grid point (a, b) of position along on line.
  std::pair<int, int> At(int line, int along) const {
    return alongRows_ ? std::pair{along, line} : std::pair{line, along};
  }

  // Whether F has a finite bound over the rectangle between lines line and line2, positions
  // along and along2.
  bool Bounded(int line, int along, int line2, int along2) const {
    const auto [a, b] = At(line, along);
    const auto [a2, b2] = At(line2, along2);
    return Bounded(SpaceOf(context_, a, b), SpaceOf(context_, a2, b2));
  }

  // The same over the box with corners p and q.
  bool Bounded(const SpacePoint& p, const SpacePoint& q) const {
    const double lo[3] = {std::min(p.X, q.X), std::min(p.Y, q.Y), std::min(p.Z, q.Z)};
    const double hi[3] = {std::max(p.X, q.X), std::max(p.Y, q.Y), std::max(p.Z, q.Z)};
    double low = 0;
    double high = 0;
    double rounding = 0;
    // Past the budget the rest counts as bounded: nothing more is looked at.
    if (++bounds_ > kMostPoleBounds) return true;
    return expr_.Bound(lo, hi, low, high, rounding) && std::isfinite(low) && std::isfinite(high);
  }

  // Lines l to l2 and interval ends e to e2 (indices).
  void Block(std::size_t l, std::size_t l2, std::size_t e, std::size_t e2) {
    if (Bounded(lines_[l], ends_[e], lines_[l2], ends_[e2])) return;
    if (l == l2 && e2 == e + 1) {
      Interval(lines_[l], ends_[e], ends_[e2]);
      return;
    }
    if (l2 - l >= e2 - e - 1 && l2 > l) {
      const std::size_t mid = l + (l2 - l) / 2;
      Block(l, mid, e, e2);
      Block(mid + 1, l2, e, e2);
    } else {
      const std::size_t mid = e + (e2 - e) / 2;
      Block(l, l2, e, mid);
      Block(l, l2, mid, e2);
    }
  }

  int Sign(int line, int along) const {
    const auto [a, b] = At(line, along);
    return SignAt(context_, a, b);
  }

  bool Failing(int k) const {
    return std::find(failing_.begin(), failing_.end(), k) != failing_.end();
  }

  // Whether the step from k to k + 1 of line holds a pole alone: no finite bound over it, and
  // finite ones over both neighbouring steps (where none is found anywhere, as for a form the
  // bounds do not follow, nothing is shown).
  bool PoleStep(int line, int from, int to, int k) const {
    if (!Failing(k)) return false;
    const bool before = k == from ? Bounded(line, k - 1, line, k) : !Failing(k - 1);
    const bool after = k + 1 == to ? Bounded(line, k + 1, line, k + 2) : !Failing(k + 1);
    return before && after;
  }

  // Whether F, on either side of the pole that the step from k to k + 1 holds, is of the two
  // classes: the pole is narrowed by halving to the part without a finite bound, and F
  // evaluated at its ends. A pole where F keeps its class (as 1/x^2's) hides no line.
  bool ClassChangesAcross(int line, int k) const {
    const auto [a, b] = At(line, k);
    const auto [a2, b2] = At(line, k + 1);
    SpacePoint p = SpaceOf(context_, a, b);
    SpacePoint q = SpaceOf(context_, a2, b2);
    for (int halving = 0; halving < kPoleHalvings; ++halving) {
      const SpacePoint m = Midpoint(p, q);
      if (m == p || m == q) break;
      if (!Bounded(p, m)) {
        q = m;
      } else if (!Bounded(m, q)) {
        p = m;
      } else {
        return false;
      }
    }
    std::uint64_t& evaluations = context_.State.Counters.CheckEvaluations;
    const std::optional<Extended> before = ValueAt(expr_, p, evaluations);
    const std::optional<Extended> after = ValueAt(expr_, q, evaluations);
    return before && after && (*before > 0) != (*after > 0);
  }

  void Interval(int line, int from, int to) {
    try {
      const int sign = Sign(line, from);
      if (sign == 0 || Sign(line, to) != sign) return;
      failing_.clear();
      Steps(line, from, to);
      bool pole = false;
      for (const int k : failing_) pole = pole || PoleStep(line, from, to, k);
      if (!pole) return;
      // F of one sign at both ends and a pole between: the pass does not walk here, so each
      // change of sign between neighbours that is no pole's jump is a line it does not see, and
      // a pole between neighbours of one sign where F changes its class hides one beside it.
      int here = sign;
      for (int k = from; k < to; ++k) {
        const int next = Sign(line, k + 1);
        const bool hidden = Failing(k) ? here == next && here != 0 && PoleStep(line, from, to, k) &&
                                             ClassChangesAcross(line, k)
                                       : here * next < 0;
        if (hidden) {
          const auto [a, b] = At(line, k);
          context_.Checks->NoteUndecided(a, b);
        }
        here = next;
      }
    } catch (const ArithmeticError&) {
      // a sample that faults: the pass raises none here either
    }
  }

  // The single steps from along to along2 without a finite bound, into failing_.
  void Steps(int line, int along, int along2) {
    if (Bounded(line, along, line, along2)) return;
    if (along2 == along + 1) {
      failing_.push_back(along);
      return;
    }
    const int mid = along + (along2 - along) / 2;
    Steps(line, along, mid);
    Steps(line, mid, along2);
  }

  const SectionContext& context_;
  const CompiledExpr& expr_;
  const std::vector<int>& lines_;
  const std::vector<int>& ends_;
  const bool alongRows_;
  std::vector<int> failing_;
  mutable int bounds_ = 0;
};

}  // namespace

void LookBesidePoles(const SectionContext& context, const std::vector<int>& lines,
                     const std::vector<int>& ends, bool alongRows) {
  if (!context.Checks || !context.Checks->Decides(context)) return;
  PoleLook(context, lines, ends, alongRows).Run();
}

void LookBeforeEdge(const SectionContext& context, int a, int b, int a2, int b2) {
  if (!context.Checks) return;
  if (SignAt(context, a, b) == 0) {
    std::swap(a, a2);
    std::swap(b, b2);
  }
  const int stepA = a2 > a ? 1 : a2 < a ? -1 : 0;
  const int stepB = b2 > b ? 1 : b2 < b ? -1 : 0;
  const int sign = SignAt(context, a, b);
  try {
    while (SignAt(context, a + stepA, b + stepB) != 0) {
      a += stepA;
      b += stepB;
      // A sign change the pass does not walk to (its interval's product is 0): a line the
      // section may not draw.
      if (SignAt(context, a, b) != sign) {
        context.Checks->NoteUndecided(a, b);
        return;
      }
    }
  } catch (const ArithmeticError&) {
    return;  // a sample between that faults: the pass, which does not walk here, raises none
  }
  if (++context.Checks->EdgeLooks() > kMostEdgeLooks) return;
  const CompiledExpr& expr = context.Checks->Expr(context);
  std::uint64_t& evaluations = context.State.Counters.CheckEvaluations;
  // Only where |F| falls towards the edge, from the grid point before to the last: where it
  // grows (towards a pole of ln, say) it does not come back to 0 within a grid step but by a
  // wiggle finer than the grid, which is not looked for.
  const std::optional<Extended> last = ValueAt(expr, SpaceOf(context, a, b), evaluations);
  const std::optional<Extended> before =
      ValueAt(expr, SpaceOf(context, a - stepA, b - stepB), evaluations);
  if (!last || (before && std::fabs(*before) <= std::fabs(*last))) return;
  if (HiddenBeforeEdge(expr, SpaceOf(context, a, b), SpaceOf(context, a + stepA, b + stepB),
                       *last > 0, evaluations))
    context.Checks->NoteUndecided(a, b);
}

void CountUndecided(const SectionContext& context, int reach) {
  if (!context.Checks || context.Checks->Undecided().empty()) return;
  GridMarks undecided(context.State.Layout);
  std::vector<std::pair<int, int>> points;
  for (const auto& [a, b] : context.Checks->Undecided()) {
    if (undecided.Mark(a, b, true)) points.push_back({a, b});
  }
  GridMarks grouped(context.State.Layout);
  int groups = 0;
  for (const auto& seed : points) {
    if (!grouped.Mark(seed.first, seed.second, true)) continue;
    std::vector<std::pair<int, int>> group{seed};
    bool drawn = false;
    for (std::size_t k = 0; k < group.size(); ++k) {
      const auto [a, b] = group[k];
      drawn = drawn || NearPainted(context, a, b);
      for (int db = -reach; db <= reach; ++db) {
        for (int da = -reach; da <= reach; ++da) {
          if (undecided.At(a + da, b + db) && grouped.Mark(a + da, b + db, true))
            group.push_back({a + da, b + db});
        }
      }
    }
    if (!drawn) ++groups;
  }
  context.State.LastSection.Class.Uncertain += groups;
}

}  // namespace sections
