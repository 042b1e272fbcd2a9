// The cost of one frame of the turned view while dragging: the display list of the box, the axes
// and every section in space (DrawTurnedView), painted antialiased on the window's image as the
// section window paints it; and the list alone. The sample surface with all three families drawn,
// at N 5, frequency 2 and at N 2, frequency 67, resolution 1; each frame a degree further round.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "scene/canvas.h"
#include "scene/picture_file.h"
#include "sections/section_observer.h"
#include "sections/section_state.h"
#include "sections/sweep.h"
#include "space/camera.h"
#include "space/space_store.h"
#include "space/turned_view.h"

namespace sections {
namespace {

void BM_TurnedFrame(benchmark::State& run, bool paint) {
  SectionState state;
  state.Parameters = {static_cast<int>(run.range(0)), 1, static_cast<int>(run.range(1)),
                      kSampleSurfaceExpr};
  ComputeSharedLayout(state);
  Canvas canvas(state.ClientWidth, state.ClientHeight, Canvas::Recording::On);
  canvas.MarkScene(state.Parameters.ScaleN);
  SpaceSectionStore store;
  SpaceKeeper keeper(state, store);
  for (const Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
    SetCommandFlag(state, SweepCommand(axis));
    RunSweep(state, canvas, keeper, axis);
  }
  const MarkedPicture marked = LastMarkedPicture(canvas.Drawing());
  const TurnedScene scene{
      .Box = BoxOf(state.Layout),
      .Width = state.ClientWidth,
      .Height = state.ClientHeight,
      .Background = clGray,
      .Sections = store.Sections(
          marked, state,
          CurveTolerance(BoxOf(state.Layout), kFirstTurn, state.ClientWidth, state.ClientHeight)),
      .Overlay = nullptr};
  QImage image(state.ClientWidth, state.ClientHeight, QImage::Format_RGB32);
  Camera camera = kFirstTurn;
  std::size_t points = 0;
  for (const SpaceSection* section : scene.Sections) {
    for (const auto& curve : section->Curves) points += curve.size();
  }
  for (auto _ : run) {
    camera.Turn(1, 0);
    const DisplayList drawing = DrawTurnedView(scene, camera);
    if (paint) {
      QPainter painter(&image);
      PaintDrawing(painter, drawing);
    }
    benchmark::DoNotOptimize(drawing.Ops.data());
  }
  run.counters["sections"] = static_cast<double>(scene.Sections.size());
  const DisplayList drawing = DrawTurnedView(scene, camera);
  std::size_t drawn = 0;
  for (const DisplayList::Op& op : drawing.Ops) {
    if (const auto* stroke = std::get_if<DisplayList::Stroke>(&op)) drawn += stroke->Points.size();
  }
  run.counters["ops"] = static_cast<double>(drawing.Ops.size());
  run.counters["drawn"] = static_cast<double>(drawn);
  run.counters["points"] = static_cast<double>(points);
}

void Scales(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"N", "F"})->Args({5, 2})->Args({2, 67})->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_TurnedFrame, painted, true)->Apply(Scales);
BENCHMARK_CAPTURE(BM_TurnedFrame, list_only, false)->Apply(Scales);

}  // namespace
}  // namespace sections
