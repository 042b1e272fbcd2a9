#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "expr/compiled.h"

namespace sections {

struct SectionContext;

// The sampling behind SignAt for one section: the surface's text compiled and specialised to the
// section's plane, and a cache of signs over the plane's grid widened by the one grid point on
// every side that the tracer's probes reach, so that every grid point is evaluated at most once
// per section. A whole row is evaluated at its first sample, in one pass.
//
// It is prepared at the first sample, from the state as it stands then: in DrawSection that is
// after SetPlaneBounds, and nothing changes the expression, the layout or the bounds before the
// scan ends, since no events are dispatched in between. A point outside the cache is evaluated
// on its own; a point whose evaluation faults is evaluated again when it is sampled, so that the
// fault is raised there, as the text evaluator raises it.
class SectionSampler {
 public:
  SectionSampler() = default;
  SectionSampler(const SectionSampler&) = delete;
  SectionSampler& operator=(const SectionSampler&) = delete;

  // The signs of grid row b, the sign of column a at index a - Left(), Columns() of them, the row
  // evaluated now if it was not yet, a fault as PlaneEvaluator::kFaultSign (raised only when
  // the point is sampled through SignAt); null where the row lies outside the cache. For a scan
  // that looks at many signs at once; SignAt counts samples, this does not.
  const std::int8_t* RowSigns(const SectionContext& context, int b);
  int Left() const { return left_; }
  unsigned Columns() const { return columns_; }

  // +1, -1 or 0 as SignAt; throws the evaluator's ArithmeticError where it would.
  int SignAt(const SectionContext& context, int a, int b) {
    const unsigned i = static_cast<unsigned>(a) - static_cast<unsigned>(left_);
    const unsigned j = static_cast<unsigned>(b) - static_cast<unsigned>(top_);
    if (i < columns_ && j < rows_) {
      const int sign = static_cast<int>(cache_[static_cast<std::size_t>(j) * columns_ + i]);
      if (sign <= 1) return sign;
    }
    return Sample(context, a, b);
  }

 private:
  // A cached sign: -1, 0, +1, PlaneEvaluator::kFaultSign, or kUnknown (not yet evaluated; the
  // row's signs are computed at its first sample). Not a character type, so that reading the
  // cache does not make the compiler write back the sample counter first.
  enum class CachedSign : std::int8_t {};
  static constexpr std::int8_t kUnknown = 3;

  int Sample(const SectionContext& context, int a, int b);
  void Prepare(const SectionContext& context);
  int Evaluate(const SectionContext& context, int a, int b) const;

  std::optional<CompiledExpr> compiled_;
  std::optional<PlaneEvaluator> plane_;  // refers to *compiled_
  // The cache: columns_ x rows_ signs from grid point (left_, top_), row by row. The sizes are
  // not of the sample counter's type, so that counting a sample does not reload them.
  int left_ = 0;
  int top_ = 0;
  unsigned columns_ = 0;
  unsigned rows_ = 0;
  std::vector<CachedSign> signs_;
  const CachedSign* cache_ = nullptr;
};

}  // namespace sections
