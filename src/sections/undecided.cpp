#include "sections/undecided.h"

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
// How close, in grid points, a painted point makes an undecided point decided.
constexpr int kNear = 2;

SpacePoint Midpoint(const SpacePoint& p, const SpacePoint& q) {
  return {0.5 * (p.X + q.X), 0.5 * (p.Y + q.Y), 0.5 * (p.Z + q.Z)};
}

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

}  // namespace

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
