#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "expr/compiled.h"
#include "expr/traits.h"
#include "sections/frames.h"

namespace sections {

// What lies between two neighbouring samples of opposite sign.
enum class CrossingVerdict : std::uint8_t {
  Crossing,   // F passes through 0: a section line runs between them
  Jump,       // F grows towards a pole as the interval is halved
  Gap,        // F is undefined somewhere between them
  Uncertain,  // the halving could not tell, or an evaluation faulted
  SameSide,   // no change of sign after all (an end is undefined, or both have one class)
};
std::ostream& operator<<(std::ostream& out, CrossingVerdict verdict);

// Decides between p and q by halving the interval with exact evaluations of expr: a change of
// sign through a zero keeps it, bracketed, and the end values shrink with the interval; across
// a pole they grow. Crossing once the larger end value is a quarter of the first one or less
// (or an exact zero is met), Gap at an undefined midpoint, Jump when after at most 24 halvings
// it is not below the first one, Uncertain in between or on a fault (which is not raised: these
// evaluations are not samples). Adds the evaluations made to evaluations.
CrossingVerdict DecideCrossing(const CompiledExpr& expr, const SpacePoint& p, const SpacePoint& q,
                               std::uint64_t& evaluations);
// An interval between two points of space, and DecideCrossing's verdict on it with the
// evaluations it makes.
struct CrossingInterval {
  SpacePoint P;
  SpacePoint Q;
};
struct DecidedCrossing {
  CrossingVerdict Verdict = CrossingVerdict::Uncertain;
  std::uint64_t Evaluations = 0;
};
// DecideCrossing on every interval at once, decided[i] for intervals[i]: the same verdicts and
// evaluation counts, the bounded Doubles of all the intervals' next points taken in one
// ApproximateEach, many times cheaper a point than one at a time.
void DecideCrossings(const CompiledExpr& expr, std::span<const CrossingInterval> intervals,
                     std::vector<DecidedCrossing>& decided);
// DecideCrossing from exact evaluations alone. DecideCrossing takes Doubles within a rigorous
// bound of the exact values first, and these only where they give this verdict and count.
CrossingVerdict DecideCrossingExactly(const CompiledExpr& expr, const SpacePoint& p,
                                      const SpacePoint& q, std::uint64_t& evaluations);

// The checks of one section beyond its samples, prepared at their first use from the state as
// the sampler is: the surface's compiled text for evaluations off the grid and what its form
// guarantees, both from the state's kept preparation, and the verdicts of the pairs decided so
// far, so that each pair is decided and counted once.
class SectionChecks {
 public:
  SectionChecks() = default;
  SectionChecks(const SectionChecks&) = delete;
  SectionChecks& operator=(const SectionChecks&) = delete;
  ~SectionChecks();

  // Whether the sign change between grid points (a, b) and its neighbour (a2, b2) is a
  // crossing. Always true where the form of F rules out poles and gaps.
  bool CrossingHolds(const SectionContext& context, int a, int b, int a2, int b2);

  // Whether CrossingHolds decides anything in this plane, rather than taking every sign change as
  // a crossing.
  bool Decides(const SectionContext& context);
  // Decides ahead, in one batch (DecideCrossings), the pairs that CrossingHolds is about to be
  // asked about: the grid point (A, B) and its neighbour south, or east. Their verdicts are
  // counted (the evaluations, jumps, gaps and uncertain pairs) when CrossingHolds is asked, as
  // if decided then; a pair never asked counts nothing.
  struct GridPair {
    int A = 0;
    int B = 0;
    bool South = false;
  };
  void DecideAhead(const SectionContext& context, std::span<const GridPair> pairs);

  // Whether the plane of context may hold touching zeros: neither of its grid coordinates is
  // one in which F is monotone.
  bool MayTouch(const SectionContext& context);

  const CompiledExpr& Expr(const SectionContext& context);

  // Whether grid point (a, b), of the class F <= 0, is an exact zero with no negative value at
  // its eight neighbours, in a plane that may hold touching zeros: F touches 0 there without
  // changing sign, so the point is no crossing of the scan's but a touching zero (or a point of
  // a touching line), left to the touching search (ZerosLeft). Its evaluations raise no fault:
  // false where one faults.
  bool ZeroLeftAt(const SectionContext& context, int a, int b);
  // The points ZeroLeftAt has taken, each once, in the order taken.
  const std::vector<std::pair<int, int>>& ZerosLeft() const { return zerosLeft_; }

  // The grid points where the section could not be decided (see undecided.h): the first point
  // of each sign change that CrossingHolds found Uncertain, and those noted.
  void NoteUndecided(int a, int b) { undecided_.push_back({a, b}); }
  const std::vector<std::pair<int, int>>& Undecided() const { return undecided_; }
  // The looks before the domain's edge made so far (LookBeforeEdge).
  int& EdgeLooks() { return edgeLooks_; }

 private:
  void Prepare(const SectionContext& context);
  std::uint8_t* Cached(int a, int b, bool south);

  std::shared_ptr<SurfacePreparation> kept_;  // null until prepared
  bool decides_ = false;
  bool mayTouch_ = false;
  // Verdicts + 1 (0: not decided, beyond kAhead: decided ahead, see Ahead) of the pairs (a, b)-(a,
  // b + 1) and (a, b)-(a + 1, b) over the grid widened by one point on every side.
  int left_ = 0;
  int top_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  SurfacePreparation::VerdictParts verdicts_;  // lent by kept_ where the crossings are decided
  std::vector<std::pair<int, int>> zerosLeft_;
  std::vector<std::pair<int, int>> undecided_;
  int edgeLooks_ = 0;
};

// Whether the scan's sign change between (a, b) and its neighbour (a2, b2) is a crossing: not
// where its end of the class F <= 0 is a zero left to the touching search (ZeroLeftAt), and
// otherwise as TrueCrossing says.
bool ScanCrossing(const SectionContext& context, int a, int b, int a2, int b2);

// Whether the scan's or the tracer's sign change between (a, b) and its neighbour (a2, b2) is
// a crossing (see SectionChecks::CrossingHolds).
inline bool TrueCrossing(const SectionContext& context, int a, int b, int a2, int b2) {
  return !context.Checks || context.Checks->CrossingHolds(context, a, b, a2, b2);
}

// The follower's probe classes t1 (p1, straight ahead) and t2 (p2, diagonally ahead) from the
// current point (a, b), with the other class expected at s = (a, b) + (p2 - p1), as it acts on
// them: a probe of the other class that F reaches only by a jump or across a gap counts as
// undefined (0), and so does a probe of the start's class that the follower would move onto or
// paint when the other class beside it is reached that way, so that no line runs along a pole.
void TakeJumpsAsUndefined(const SectionContext& context, int a, int b, int a1, int b1, int a2,
                          int b2, int& t1, int& t2);

}  // namespace sections
