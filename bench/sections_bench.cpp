// The cost of drawing sections: sign sampling at full density, one section through the compiled
// form and the sign cache and through the text evaluator, and whole sweeps. Each run starts from
// the box on a fresh canvas at the design size.
#include <benchmark/benchmark.h>

#include "scene/box.h"
#include "scene/canvas.h"
#include "scene/layout.h"
#include "scene/picture_file.h"
#include "sections/frames.h"
#include "sections/section.h"
#include "sections/section_observer.h"
#include "sections/section_state.h"
#include "sections/sweep.h"
#include "sections/worksheet.h"
#include "support.h"

namespace sections {
namespace {

SectionState BenchState(int n, int resolution, int frequency) {
  SectionState state;
  state.Parameters.ScaleN = n;
  state.Parameters.Resolution = resolution;
  state.Parameters.Frequency = frequency;
  state.Parameters.SurfaceExpr = kSampleSurfaceExpr;
  state.Layout = ComputeLayout(n, state.ClientWidth, state.ClientHeight);
  return state;
}

void ReportCounters(benchmark::State& run, const SectionState& state, std::size_t allocated) {
  run.counters["samples"] = static_cast<double>(state.Counters.Samples);
  run.counters["traces"] = static_cast<double>(state.Counters.Traces);
  run.counters["allocations"] = static_cast<double>(allocated);
}

// SignAt at every grid point of the X plane x = 1 at N = 5 (521 x 313 points), row by row, each
// point once, in a fresh section: the cost of sampling per point, caches and sign cache included.
void BM_SignAtFullDensityX(benchmark::State& run) {
  SectionState state = BenchState(5, 20, 1);
  Canvas canvas(state.ClientWidth, state.ClientHeight);
  long long points = 0;
  for (auto _ : run) points = SignEveryPoint(state, canvas, Axis::X, state.Layout.UnitPx);
  run.SetItemsProcessed(run.iterations() * points);
}
BENCHMARK(BM_SignAtFullDensityX)->Unit(benchmark::kMicrosecond);

// The section x = 0 at N = 5; args: resolution, and 1 to sample through the text evaluator.
void BM_DrawSectionX0(benchmark::State& run) {
  const int resolution = static_cast<int>(run.range(0));
  SectionState last;
  std::size_t allocated = 0;
  for (auto _ : run) {
    run.PauseTiming();
    SectionState state = BenchState(5, resolution, 1);
    state.Options.ReferenceSampling = run.range(1) != 0;
    Canvas canvas(state.ClientWidth, state.ClientHeight);
    DrawBox(canvas, state.Layout);
    SectionObserver view;
    run.ResumeTiming();
    const std::size_t before = AllocationCount();
    DrawSection(state, canvas, view, Axis::X, 0, clRed);
    allocated = AllocationCount() - before;
    last = state;
  }
  ReportCounters(run, last, allocated);
}
BENCHMARK(BM_DrawSectionX0)
    ->ArgNames({"R", "reference"})
    ->Args({1, 0})
    ->Args({20, 0})
    ->Args({1, 1})
    ->Args({20, 1})
    ->Unit(benchmark::kMillisecond);

// A whole sweep of axis; args: N, frequency, resolution. The y sweep at N = 2, frequency 67,
// resolution 20 is the heaviest the wizard admits.
void BM_Sweep(benchmark::State& run, Axis axis) {
  const int n = static_cast<int>(run.range(0));
  const int frequency = static_cast<int>(run.range(1));
  const int resolution = static_cast<int>(run.range(2));
  SectionState last;
  std::size_t allocated = 0;
  for (auto _ : run) {
    run.PauseTiming();
    SectionState state = BenchState(n, resolution, frequency);
    Canvas canvas(state.ClientWidth, state.ClientHeight);
    DrawBox(canvas, state.Layout);
    SectionObserver view;
    SetCommandFlag(state, SweepCommand(axis));
    run.ResumeTiming();
    const std::size_t before = AllocationCount();
    RunSweep(state, canvas, view, axis);
    allocated = AllocationCount() - before;
    last = state;
  }
  ReportCounters(run, last, allocated);
}

void SweepArgs(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"N", "frequency", "R"});
  for (int resolution : {1, 20}) {
    bench->Args({5, 1, resolution});
    bench->Args({2, 67, resolution});
  }
  bench->Iterations(1)->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_Sweep, x, Axis::X)->Apply(SweepArgs);
BENCHMARK_CAPTURE(BM_Sweep, y, Axis::Y)->Apply(SweepArgs);
BENCHMARK_CAPTURE(BM_Sweep, z, Axis::Z)->Apply(SweepArgs);

// A whole sweep of another surface, or with the checks forced; args: N, frequency, resolution.
// The sample's heaviest sweep with every sign change decided and every plane searched for
// touching zeros shows what the checks cost where the sample's form lets a sweep skip them;
// a surface with poles and one with touching zeros show them at work.
void BM_SweepChecked(benchmark::State& run, const char* expr, Axis axis, CheckScope scope) {
  const int n = static_cast<int>(run.range(0));
  const int frequency = static_cast<int>(run.range(1));
  const int resolution = static_cast<int>(run.range(2));
  SectionState last;
  for (auto _ : run) {
    run.PauseTiming();
    SectionState state = BenchState(n, resolution, frequency);
    state.Parameters.SurfaceExpr = expr;
    state.Options.CrossingChecks = scope;
    state.Options.TouchingChecks = scope;
    Canvas canvas(state.ClientWidth, state.ClientHeight);
    DrawBox(canvas, state.Layout);
    SectionObserver view;
    SetCommandFlag(state, SweepCommand(axis));
    run.ResumeTiming();
    RunSweep(state, canvas, view, axis);
    last = state;
  }
  run.counters["samples"] = static_cast<double>(last.Counters.Samples);
  run.counters["check_evaluations"] = static_cast<double>(last.Counters.CheckEvaluations);
}
BENCHMARK_CAPTURE(BM_SweepChecked, sample_y_always, kSampleSurfaceExpr, Axis::Y, CheckScope::Always)
    ->ArgNames({"N", "frequency", "R"})
    ->Args({2, 67, 20})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SweepChecked, sample_z, kSampleSurfaceExpr, Axis::Z, CheckScope::Auto)
    ->ArgNames({"N", "frequency", "R"})
    ->Args({2, 67, 20})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SweepChecked, tangent_y, "z-tg(x)", Axis::Y, CheckScope::Auto)
    ->ArgNames({"N", "frequency", "R"})
    ->Args({5, 2, 20})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SweepChecked, double_sphere_z, "(x^2+y^2+z^2-4)^2", Axis::Z, CheckScope::Auto)
    ->ArgNames({"N", "frequency", "R"})
    ->Args({5, 2, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The heaviest picture at scale N: the three families at the highest frequency and resolution
// 20, the sample surface.
Canvas HeaviestPicture(int n) {
  SectionState state = BenchState(n, 20, UnitPxFor(n, kDesignClientWidth, kDesignClientHeight));
  Canvas canvas(state.ClientWidth, state.ClientHeight, Canvas::Recording::On);
  DrawBox(canvas, state.Layout);
  SectionObserver observer;
  for (const Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
    SetCommandFlag(state, SweepCommand(axis));
    RunSweep(state, canvas, observer, axis);
  }
  return canvas;
}

// Writing the vector file of the heaviest picture at scale N, its curves in straight lines or
// smooth. Counts the file's bytes; a file stays under 5 MB and a second at every scale.
void BM_VectorFile(benchmark::State& run, PictureFormat format, CurveForm form) {
  const Canvas canvas = HeaviestPicture(static_cast<int>(run.range(0)));
  std::size_t bytes = 0;
  for (auto _ : run) {
    PictureInfo info;
    info.Curves = form;
    const QByteArray file = PictureBytes(canvas, format, info);
    bytes = static_cast<std::size_t>(file.size());
    benchmark::DoNotOptimize(file.data());
  }
  run.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BM_VectorFile, svg, PictureFormat::Svg, CurveForm::Lines)
    ->Arg(2)
    ->Arg(5)
    ->Arg(10)
    ->Arg(30)
    ->Arg(134)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VectorFile, pdf, PictureFormat::Pdf, CurveForm::Lines)
    ->Arg(2)
    ->Arg(5)
    ->Arg(10)
    ->Arg(30)
    ->Arg(134)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VectorFile, svg_smooth, PictureFormat::Svg, CurveForm::Smooth)
    ->Arg(2)
    ->Arg(30)
    ->Arg(134)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VectorFile, pdf_smooth, PictureFormat::Pdf, CurveForm::Smooth)
    ->Arg(2)
    ->Arg(30)
    ->Arg(134)
    ->Unit(benchmark::kMillisecond);

// The worksheet of the heaviest picture at scale N, an A4 page, written as a PDF document.
void BM_WorksheetFile(benchmark::State& run) {
  const int n = static_cast<int>(run.range(0));
  const Canvas canvas = HeaviestPicture(n);
  const Worksheet sheet =
      SectionWorksheet(MessageLanguage::English, "2*z=x^2-y^2", n,
                       UnitPxFor(n, kDesignClientWidth, kDesignClientHeight), 20, canvas.Drawing(),
                       QSize(canvas.Width(), canvas.Height()));
  const QPageLayout page = WorksheetPageLayout(QPageSize::A4, QPageLayout::Portrait);
  std::size_t bytes = 0;
  for (auto _ : run) {
    const QByteArray file = WorksheetPdf(sheet, page);
    bytes = static_cast<std::size_t>(file.size());
    benchmark::DoNotOptimize(file.data());
  }
  run.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WorksheetFile)->Arg(2)->Arg(5)->Arg(30)->Arg(134)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sections
