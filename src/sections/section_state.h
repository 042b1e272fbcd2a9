#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "common/axis.h"
#include "common/color.h"
#include "expr/evaluator.h"
#include "scene/box.h"
#include "scene/layout.h"
#include "sections/section_class.h"
#include "sections/section_geometry.h"

namespace sections {

class SurfacePreparation;

struct SectionCounters {
  std::uint64_t Samples = 0;  // calls of SignAt
  std::uint64_t Traces = 0;   // calls of TraceFrom
  // Evaluations beyond the samples: deciding whether a sign change is a crossing, and looking
  // for touching zeros.
  std::uint64_t CheckEvaluations = 0;
};

enum class CheckScope : std::uint8_t { Auto, Always, Never };

// What the sweeps draw: the scale, the sweep's step and the scan's resolution, and the surface.
// Read afresh at the start of every sweep.
struct SectionParameters {
  int ScaleN = 0;
  int Resolution = 0;       // 1, 2, 4, 5, 10 or 20: divides the scan's coarse steps
  int Frequency = 0;        // sections per scale unit: the sweep steps by UnitPx div Frequency
  std::string SurfaceExpr;  // the text of F
};

// How sections are sampled and checked, for comparisons and measurements: every choice draws
// the same pictures, apart from Never below.
struct SamplingOptions {
  // Samples through the text evaluator at every call instead of the compiled form and the sign
  // cache.
  bool ReferenceSampling = false;

  // Where sign changes are decided (crossings) and touching zeros sought: Auto where the form
  // of F leaves room for poles, gaps or touching zeros (see ExprTraits), Always in every plane,
  // Never in none (the pictures of a scan that sees only signs). Auto and Always draw the same
  // pictures.
  CheckScope CrossingChecks = CheckScope::Auto;
  CheckScope TouchingChecks = CheckScope::Auto;

  // Whether the touching search takes its decisions from bounded Doubles where these settle
  // them: false compares it with the search from exact values alone.
  bool TouchingApproximations = true;
  // Whether the touching search passes over what bounds of F and the form of F show it cannot
  // find, and judges once what the form shows to be one judgement: false compares it with the
  // exhaustive search.
  bool TouchingBounds = true;
};

// What the renderer keeps so as not to make it again; none of it changes a picture.
struct SectionCaches {
  // The record SignAt evaluates F into; nothing outside SignAt reads it.
  EvalResult SampleResult;

  // The axes that the sweeps draw after every section, kept from sweep to sweep.
  std::shared_ptr<AxesStamp> Axes = std::make_shared<AxesStamp>();

  // SurfaceExpr compiled and specialised, kept from section to section while it stays the same
  // text (see SurfacePreparation); made by the first section that samples it.
  std::shared_ptr<SurfacePreparation> Preparation;

  // The grid of the points a section has painted (OwnPoints, frames.h), every point 0 between
  // sections, kept so that a sweep does not allocate and clear one per section; shared by the
  // state's copies (the explorer's and the turned view's sections), like the axes.
  std::shared_ptr<std::vector<int>> PaintedPoints = std::make_shared<std::vector<int>>();
};

// The section window's shared state: one set for the whole window, not one per running sweep.
// A sweep started from inside another (through the observer's pumps) overwrites it, and the
// interrupted sweep sees the new values when it resumes. All false or zero at start.
struct SectionState {
  // The eight section flags: every command of the section window sets its own and clears the
  // other seven (SetCommandFlag), so after any command exactly one is true.
  bool SweepX = false;
  bool SweepY = false;
  bool SweepZ = false;
  bool CoeffRequested = false;
  bool FrequencyRequested = false;
  bool ScaleRequested = false;
  bool EquationRequested = false;
  bool ExitRequested = false;

  SectionParameters Parameters;
  SamplingOptions Options;
  SectionCaches Caches;

  int SectionOffset = 0;  // pixels, h * UnitPx, the same scale for all three axes
  TColor SectionColor = 0;

  // The layout values. The sweep recomputes them before its first section and after every
  // section; SetPlaneBounds narrows two of the plane bounds for a Y or Z section in between.
  sections::Layout Layout;

  // The section window's client size, which the layout reads.
  int ClientWidth = kDesignClientWidth;
  int ClientHeight = kDesignClientHeight;

  // What the section drawn last consists of, and its shape, set by its scan. The shape is found
  // only where KeepShape is set: a picture of the pixels alone, which nothing draws again as
  // curves, leaves it off, and LastGeometry then stays empty.
  SectionResult LastSection;
  SectionGeometry LastGeometry;
  bool KeepShape = true;

  // What the renderer has done on this state, for tests and measurements.
  SectionCounters Counters;

  // Counts the sweeps started on this state, so that a run can tell when a later run has taken
  // over (see RunSweep).
  unsigned SweepRuns = 0;
};

// The section window's commands, one per flag.
enum class SectionCommand {
  SweepX,
  SweepY,
  SweepZ,
  CoeffRequested,
  FrequencyRequested,
  ScaleRequested,
  EquationRequested,
  ExitRequested,
};
std::ostream& operator<<(std::ostream& out, SectionCommand command);

// Sets the command's own flag and clears the other seven.
void SetCommandFlag(SectionState& state, SectionCommand command);

// The flag of the sweep of that axis.
SectionCommand SweepCommand(Axis axis);

}  // namespace sections
