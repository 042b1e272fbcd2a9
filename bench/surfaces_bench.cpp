// The cost of drawing sections of surfaces other than the sample, beside the sample itself: the
// surfaces whose terms depend on both grid coordinates through named functions, and every
// gallery surface. For each surface and each plane orientation:
//   Section/<surface>/<axis>/cold  the section h = 0 at N = 5, resolution 20, drawn as a sweep
//                                  draws it (sampled, scanned and traced) on a fresh state
//   Section/<surface>/<axis>/warm  the same section on a state that has drawn sections before
//   SignAt/<surface>/<axis>/cold   SignAt at every grid point of the plane h = 1 at N = 5, in a
//                                  fresh section, the text compiled afresh, as
//                                  BM_SignAtFullDensityX does for x
//   SignAt/<surface>/<axis>/warm   the same with the text's preparation kept in the state, as
//                                  every section after a sweep's first takes it
//   Sweep/<surface>/<axis>         the heaviest sweep: N = 2, frequency 67, resolution 20
// Counters: ms a section or sweep (best_ms the least of one iteration, as the contour peer's
// figures are the best of their runs), ns_per_sample, samples, check_evaluations (the crossing and
// touching checks' evaluations off the sign cache), allocations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "expr/checker.h"
#include "scene/box.h"
#include "scene/canvas.h"
#include "scene/layout.h"
#include "sections/gallery.h"
#include "sections/section.h"
#include "sections/section_observer.h"
#include "sections/section_state.h"
#include "sections/sweep.h"
#include "support.h"

namespace sections {
namespace {

struct Surface {
  std::string Key;
  std::string Expr;
};

// The named-function surfaces and the sample first, then the gallery's evaluable forms (the
// gallery's first entry is the sample again and is left out).
std::vector<Surface> Surfaces() {
  std::vector<Surface> surfaces = {
      {"sincos", "sin(x*y)+cos(z)-ln(x^2+1)"},
      {"gauss", "exp(-x^2-y^2)-z/3"},
      {"root", "r2(abs(x*y))-z"},
      {"sample", kSampleSurfaceExpr},
  };
  for (const GallerySurface& entry : Gallery()) {
    const std::string expr = CheckEquation(entry.Equation).evaluable;
    bool known = false;
    for (const Surface& surface : surfaces) known = known || surface.Expr == expr;
    if (!known) surfaces.push_back({std::string(entry.Key), expr});
  }
  return surfaces;
}

SectionState StateFor(const std::string& expr, int n, int frequency) {
  SectionState state;
  state.Parameters.ScaleN = n;
  state.Parameters.Resolution = 20;
  state.Parameters.Frequency = frequency;
  state.Parameters.SurfaceExpr = expr;
  state.Layout = ComputeLayout(n, state.ClientWidth, state.ClientHeight);
  return state;
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Times work(state, canvas) on a canvas holding the box alone, each iteration on a fresh state,
// or on kept when it is given.
template <typename Work>
void TimeOnCanvas(benchmark::State& run, const std::string& expr, int n, int frequency,
                  SectionState* kept, Work work) {
  double total = 0;
  double best = 0;
  std::size_t allocated = 0;
  std::uint64_t samples = 0;
  std::uint64_t checks = 0;
  for (auto _ : run) {
    SectionState fresh = StateFor(expr, n, frequency);
    SectionState& state = kept ? *kept : fresh;
    Canvas canvas(state.ClientWidth, state.ClientHeight);
    DrawBox(canvas, ComputeLayout(state.Parameters.ScaleN, state.ClientWidth, state.ClientHeight));
    const SectionCounters counted = state.Counters;
    const std::size_t before = AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    work(state, canvas);
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    allocated = AllocationCount() - before;
    samples = state.Counters.Samples - counted.Samples;
    checks = state.Counters.CheckEvaluations - counted.CheckEvaluations;
    run.SetIterationTime(seconds);
    total += seconds;
    best = best == 0 ? seconds : std::min(best, seconds);
  }
  run.counters["ms"] = 1e3 * total / static_cast<double>(run.iterations());
  run.counters["best_ms"] = 1e3 * best;
  run.counters["samples"] = static_cast<double>(samples);
  run.counters["check_evaluations"] = static_cast<double>(checks);
  run.counters["allocations"] = static_cast<double>(allocated);
}

void Section(benchmark::State& run, const std::string& expr, Axis axis, bool warm) {
  SectionObserver view;
  const auto draw = [&](SectionState& state, Canvas& canvas) {
    ComputeSharedLayout(state);
    DrawSection(state, canvas, view, axis, 0, SweepColor(axis));
  };
  SectionState kept = StateFor(expr, 5, 1);
  if (warm) {
    Canvas canvas(kept.ClientWidth, kept.ClientHeight);
    draw(kept, canvas);
  }
  TimeOnCanvas(run, expr, 5, 1, warm ? &kept : nullptr, draw);
}

void SignAtFullDensity(benchmark::State& run, const std::string& expr, Axis axis, bool warm) {
  SectionState state = StateFor(expr, 5, 1);
  Canvas canvas(state.ClientWidth, state.ClientHeight);
  double total = 0;
  long long points = 0;
  if (warm) SignEveryPoint(state, canvas, axis, state.Layout.UnitPx, true);
  for (auto _ : run) {
    const auto start = std::chrono::steady_clock::now();
    points = SignEveryPoint(state, canvas, axis, state.Layout.UnitPx, warm);
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    run.SetIterationTime(seconds);
    total += seconds;
  }
  run.counters["ns_per_sample"] =
      1e9 * total / (static_cast<double>(run.iterations()) * static_cast<double>(points));
}

void Sweep(benchmark::State& run, const std::string& expr, Axis axis) {
  SectionObserver view;
  TimeOnCanvas(run, expr, 2, 67, nullptr, [&](SectionState& state, Canvas& canvas) {
    SetCommandFlag(state, SweepCommand(axis));
    RunSweep(state, canvas, view, axis);
  });
}

// Registered before main runs the benchmarks; a sample that faults ends its benchmark with the
// fault as the error.
template <typename Body>
void Register(const std::string& name, Body body) {
  benchmark::RegisterBenchmark(name.c_str(),
                               [body](benchmark::State& run) {
                                 try {
                                   body(run);
                                 } catch (const ArithmeticError& fault) {
                                   run.SkipWithError(fault.what());
                                 }
                               })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

const bool registered = [] {
  const std::vector<Surface> surfaces = Surfaces();
  const Axis axes[] = {Axis::X, Axis::Y, Axis::Z};
  const auto name = [](const char* what, const Surface& surface, Axis axis) {
    return std::string(what) + "/" + surface.Key + "/" + AxisLower(axis);
  };
  for (const Surface& s : surfaces) {
    for (const Axis axis : axes) {
      for (const bool warm : {false, true}) {
        Register(name("Section", s, axis) + (warm ? "/warm" : "/cold"),
                 [=](benchmark::State& run) { Section(run, s.Expr, axis, warm); });
      }
    }
  }
  for (const Surface& s : surfaces) {
    for (const Axis axis : axes) {
      for (const bool warm : {false, true}) {
        Register(name("SignAt", s, axis) + (warm ? "/warm" : "/cold"),
                 [=](benchmark::State& run) { SignAtFullDensity(run, s.Expr, axis, warm); });
      }
    }
  }
  for (const Surface& s : surfaces) {
    for (const Axis axis : axes) {
      Register(name("Sweep", s, axis), [=](benchmark::State& run) { Sweep(run, s.Expr, axis); });
    }
  }
  return true;
}();

}  // namespace
}  // namespace sections
