#include "support.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "sections/frames.h"

namespace {
std::size_t allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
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

long long SignEveryPoint(SectionState& state, Canvas& canvas, Axis axis, int offset) {
  SectionContext context = MakeSectionContext(state, canvas, axis, offset, clRed);
  SetPlaneBounds(context);
  SectionSampler sampler(state.SurfaceExpr, GridOf(context), state.SampleResult);
  context.Sampler = &sampler;
  const Layout& layout = state.Layout;
  int positive = 0;
  for (int b = layout.PlaneTop; b <= layout.PlaneBottom; ++b) {
    for (int a = layout.PlaneLeft; a <= layout.PlaneRight; ++a)
      positive += SignAt(context, a, b) > 0;
  }
  benchmark::DoNotOptimize(positive);
  return static_cast<long long>(layout.PlaneRight - layout.PlaneLeft + 1) *
         (layout.PlaneBottom - layout.PlaneTop + 1);
}

}  // namespace sections
