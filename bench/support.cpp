/*
 * Counts heap allocations by replacing the global operator new and delete with versions over
 * malloc and free, and samples the sign over a whole plane through a section's own context and
 * sampler. The count only grows, so a caller reads it before and after its work and takes the
 * difference.
 */
#include "support.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "sections/section.h"

namespace {
std::size_t allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  // malloc(0) may return null, which here would read as out of memory, so an empty request asks
  // for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace sections {

std::size_t AllocationCount() {
  return allocations;
}

long long SignEveryPoint(SectionState& state, Canvas& canvas, Axis axis, int offset, bool kept) {
  SectionContext context = MakeSectionContext(state, canvas, axis, offset, clRed);
  SetPlaneBounds(context);
  SectionSampler sampler =
      kept ? SectionSampler(PreparationFor(state.Caches.Preparation, state.Parameters.SurfaceExpr),
                            GridOf(context), state.Caches.SampleResult)
           : SectionSampler(state.Parameters.SurfaceExpr, GridOf(context),
                            state.Caches.SampleResult);
  context.Sampler = &sampler;
  const Layout& layout = state.Layout;
  const int left = layout.PlaneLeft, right = layout.PlaneRight;
  const int top = layout.PlaneTop, bottom = layout.PlaneBottom;
  int positive = 0;
  for (int b = top; b <= bottom; ++b) {
    for (int a = left; a <= right; ++a) positive += SignAt(context, a, b) > 0;
  }
  // Uses the sum, or the compiler could drop the loop being timed.
  benchmark::DoNotOptimize(positive);
  return static_cast<long long>(layout.PlaneRight - layout.PlaneLeft + 1) *
         (layout.PlaneBottom - layout.PlaneTop + 1);
}

}  // namespace sections
