// Evaluation speed of the sample surface "2*z-x^2+y^2" on the grid of an X section (design
// window, N = 5: 521 x 313 grid points, y and z from -5 to 5 and -3 to 3): the text evaluator,
// the compiled form, a hand-written function with the same semantics, the compiled form
// specialised to the plane, and muparser as a peer.
//
// With --differential=N [--seed=S] (before the benchmark flags) the program instead compares the
// compiled form, the specialised form and its row signs with the text evaluator on N random
// texts from seed S (20261222 unless given), each at 9 x 3 points of a plane, and prints the
// counts and the first few differences; it exits 1 on any difference. Runs with different seeds
// cover different texts, so that a long run can be split over several processes.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "expr/compiled.h"
#include "expr/evaluator.h"
#include "expr/power.h"
#include "expr/precision.h"
#include "expr_differential.h"

#ifdef SECTIONS_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

using namespace sections;

const std::string kSample = "2*z-x^2+y^2";

// The X section at h = 1 of the design window with N = 5 (UnitPx 26, OriginX 367, OriginY 234).
struct Grid {
  double x = 1.0;
  std::vector<double> ys;
  std::vector<double> zs;
  Grid() {
    for (int a = 107; a <= 627; ++a) ys.push_back((a - 367) / 52.0);
    for (int b = 78; b <= 390; ++b) zs.push_back((234 - b) / 52.0);
  }
  std::size_t Points() const { return ys.size() * zs.size(); }
};

const Grid& TheGrid() {
  static const Grid grid;
  return grid;
}

// v^2 through the shared power rules, as every power of the evaluator goes.
double Square(double v) {
  return static_cast<double>(CombinePower({v, false}, {2.0, false}).Value);
}

// v^2 with the power rules worked out by hand for the exponent 2.
double SquareResolved(double v) {
  return v == 0 ? 0 : PowerPositive(std::fabs(v), 2.0);
}

// "2*z-x^2+y^2" written out with the evaluator's roundings, into a result record as every
// evaluation delivers it.
template <double (*Power2)(double)>
void SampleByHand(EvalResult& result, double x, double y, double z) {
  double sum = AddRounded(0.0, MultiplyRounded(MultiplyRounded(1.0, 2.0), z));
  sum = SubtractRounded(sum, Power2(x));
  result = {AddRounded(sum, Power2(y)), false};
}

template <typename Evaluate>
void SweepGrid(benchmark::State& state, Evaluate evaluate) {
  const Grid& grid = TheGrid();
  for (auto _ : state) {
    int positive = 0;
    for (double z : grid.zs)
      for (double y : grid.ys) positive += evaluate(grid.x, y, z) > 0;
    benchmark::DoNotOptimize(positive);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * grid.Points()));
}

void BM_TextEvaluator(benchmark::State& state) {
  EvalResult r;
  SweepGrid(state, [&](double x, double y, double z) {
    EvaluateExpr(kSample, r, x, y, z);
    return r.Value;
  });
}
BENCHMARK(BM_TextEvaluator)->Unit(benchmark::kMillisecond);

void BM_HandWritten(benchmark::State& state) {
  EvalResult r;
  SweepGrid(state, [&](double x, double y, double z) {
    SampleByHand<Square>(r, x, y, z);
    return r.Value;
  });
}
BENCHMARK(BM_HandWritten)->Unit(benchmark::kMillisecond);

// The same with the power rules resolved for the exponent 2: what no general form can do.
void BM_HandWrittenSquaresResolved(benchmark::State& state) {
  EvalResult r;
  SweepGrid(state, [&](double x, double y, double z) {
    SampleByHand<SquareResolved>(r, x, y, z);
    return r.Value;
  });
}
BENCHMARK(BM_HandWrittenSquaresResolved)->Unit(benchmark::kMillisecond);

void BM_Compiled(benchmark::State& state) {
  const CompiledExpr compiled(kSample);
  EvalResult r;
  SweepGrid(state, [&](double x, double y, double z) {
    compiled.Evaluate(r, x, y, z);
    return r.Value;
  });
}
BENCHMARK(BM_Compiled)->Unit(benchmark::kMillisecond);

// Per section: the caches filled once, then every grid point evaluated.
void BM_PlaneSpecialised(benchmark::State& state) {
  const Grid& grid = TheGrid();
  const CompiledExpr compiled(kSample);
  PlaneEvaluator plane(compiled, Variable::Y, Variable::Z);
  EvalResult r;
  for (auto _ : state) {
    plane.Prepare(grid.x, grid.ys, grid.zs);
    int positive = 0;
    for (std::size_t j = 0; j < grid.zs.size(); ++j)
      for (std::size_t i = 0; i < grid.ys.size(); ++i) {
        plane.Evaluate(r, i, j);
        positive += r.Value > 0;
      }
    benchmark::DoNotOptimize(positive);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * grid.Points()));
}
BENCHMARK(BM_PlaneSpecialised)->Unit(benchmark::kMillisecond);

// Per section: the caches filled once, then the signs of every grid point, row by row.
void BM_PlaneSignRows(benchmark::State& state) {
  const Grid& grid = TheGrid();
  const CompiledExpr compiled(kSample);
  PlaneEvaluator plane(compiled, Variable::Y, Variable::Z);
  std::vector<std::int8_t> signs(grid.ys.size());
  for (auto _ : state) {
    plane.Prepare(grid.x, grid.ys, grid.zs);
    for (std::size_t j = 0; j < grid.zs.size(); ++j) plane.SignRow(j, signs.data());
    benchmark::DoNotOptimize(signs.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * grid.Points()));
}
BENCHMARK(BM_PlaneSignRows)->Unit(benchmark::kMicrosecond);

// The signs of one section's grid for other surfaces, on the planes x = 1 (y per column, z per
// row), y = 1 (x, z) and z = 1 (x, y), over the same 521 x 313 coordinates.
void BM_SurfaceSignRows(benchmark::State& state, const char* text, Variable fixed) {
  const Grid& grid = TheGrid();
  const CompiledExpr compiled(text);
  const Variable column = fixed == Variable::X ? Variable::Y : Variable::X;
  const Variable row = fixed == Variable::Z ? Variable::Y : Variable::Z;
  PlaneEvaluator plane(compiled, column, row);
  std::vector<std::int8_t> signs(grid.ys.size());
  for (auto _ : state) {
    plane.Prepare(1.0, grid.ys, grid.zs);
    for (std::size_t j = 0; j < grid.zs.size(); ++j) plane.SignRow(j, signs.data());
    benchmark::DoNotOptimize(signs.data());
  }
  state.counters["ns_per_sample"] = benchmark::Counter(
      static_cast<double>(state.iterations() * grid.Points()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
#define SURFACE_SIGN_ROWS(name, text)                                \
  BENCHMARK_CAPTURE(BM_SurfaceSignRows, name##_x, text, Variable::X) \
      ->Unit(benchmark::kMillisecond);                               \
  BENCHMARK_CAPTURE(BM_SurfaceSignRows, name##_y, text, Variable::Y) \
      ->Unit(benchmark::kMillisecond);                               \
  BENCHMARK_CAPTURE(BM_SurfaceSignRows, name##_z, text, Variable::Z)->Unit(benchmark::kMillisecond)
SURFACE_SIGN_ROWS(trig_log, "sin(x*y)+cos(z)-ln(x^2+1)");
SURFACE_SIGN_ROWS(bell, "exp(-x^2-y^2)-z/3");
SURFACE_SIGN_ROWS(root, "r2(abs(x*y))-z");
SURFACE_SIGN_ROWS(waves, "z-2*sin(x)*cos(y)");

#ifdef SECTIONS_HAVE_MUPARSER
void BM_Muparser(benchmark::State& state) {
  double x = 0, y = 0, z = 0;
  mu::Parser parser;
  parser.DefineVar("x", &x);
  parser.DefineVar("y", &y);
  parser.DefineVar("z", &z);
  parser.SetExpr(kSample);
  SweepGrid(state, [&](double px, double py, double pz) {
    x = px;
    y = py;
    z = pz;
    return parser.Eval();
  });
}
BENCHMARK(BM_Muparser)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  const char* const flag = "--differential=";
  if (argc > 1 && std::strncmp(argv[1], flag, std::strlen(flag)) == 0) {
    const long cases = std::atol(argv[1] + std::strlen(flag));
    const char* const seedFlag = "--seed=";
    std::uint32_t seed = 20261222u;
    if (argc > 2 && std::strncmp(argv[2], seedFlag, std::strlen(seedFlag)) == 0)
      seed = static_cast<std::uint32_t>(std::strtoul(argv[2] + std::strlen(seedFlag), nullptr, 10));
    const sections::DifferentialReport report = sections::RunDifferential(seed, cases);
    std::cout << report;
    return report.Mismatches == 0 ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
