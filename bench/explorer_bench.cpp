// The cost of one move of the explorer's slider: the section in true shape on the 600 x 600 view
// (the plane, its numbers and the section through the flat frame) and the section window's
// section of the same plane for the overlay, as the explorer redraws them; and each part alone.
// The sample surface at N = 5, frequency 2, stepping through the whole family.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "scene/canvas.h"
#include "scene/layout.h"
#include "sections/flat_frame.h"
#include "sections/flat_view.h"
#include "sections/section.h"
#include "sections/section_state.h"
#include "sections/sweep.h"

namespace sections {
namespace {

enum class Part { Both, View, Overlay };

void BM_SliderMove(benchmark::State& run, Axis axis, Part part) {
  SectionState state;
  state.Parameters.ScaleN = 5;
  state.Parameters.Frequency = 2;
  state.Parameters.Resolution = static_cast<int>(run.range(0));
  state.Parameters.SurfaceExpr = kSampleSurfaceExpr;
  ComputeSharedLayout(state);
  const FlatFrame frame = FlatViewFrame(state.Layout, axis);
  const std::vector<int> offsets = SweepOffsets(state.Layout, axis, state.Parameters.Frequency);
  // Recording, as the explorer's view does for the vector pictures it can be saved as.
  Canvas view(kFlatViewSide, kFlatViewSide, Canvas::Recording::On);
  std::size_t k = 0;
  for (auto _ : run) {
    const int offset = offsets[k++ % offsets.size()];
    if (part != Part::Overlay) DrawFlatView(state, view, frame, axis, offset);
    if (part != Part::View) {
      benchmark::DoNotOptimize(ObliqueSectionPixels(state, axis, offset));
      benchmark::DoNotOptimize(OutlinePixels(state.Layout, axis, offset));
    }
  }
  run.counters["sections"] = static_cast<double>(offsets.size());
}

void ResolutionArgs(benchmark::internal::Benchmark* bench) {
  bench->ArgName("R")->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_SliderMove, x, Axis::X, Part::Both)->Apply(ResolutionArgs);
BENCHMARK_CAPTURE(BM_SliderMove, y, Axis::Y, Part::Both)->Apply(ResolutionArgs);
BENCHMARK_CAPTURE(BM_SliderMove, z, Axis::Z, Part::Both)->Apply(ResolutionArgs);
BENCHMARK_CAPTURE(BM_SliderMove, z_view_only, Axis::Z, Part::View)->Apply(ResolutionArgs);
BENCHMARK_CAPTURE(BM_SliderMove, z_overlay_only, Axis::Z, Part::Overlay)->Apply(ResolutionArgs);

}  // namespace
}  // namespace sections
