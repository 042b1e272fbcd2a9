/*
 * Turns a section command into drawn sections: it checks the parameters, computes the layout, then
 * draws section after section with the axes on top of each. Position, colour and layout live in
 * the shared SectionState rather than in locals, so a command run from the observer can change
 * them in mid-sweep. The loop therefore tests for a takeover before each section and computes the
 * layout again after it. A single section takes the same path once, without the loop and its
 * tests.
 */
#include "sections/sweep.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

#include "expr/eval_types.h"
#include "scene/box.h"
#include "scene/layout.h"
#include "sections/section.h"

namespace sections {

// The layout divides by ScaleN and UnitPx, the sweep's step by Frequency and the scan's steps by
// Resolution; values the wizard never hands over end the command with an error instead of a
// crash or an endless loop.
void CheckSweepParameters(const SectionState& state) {
  const SectionParameters& p = state.Parameters;
  if (!IsDrawableScale(p.ScaleN, state.ClientWidth, state.ClientHeight)) {
    throw std::invalid_argument("N = " + std::to_string(p.ScaleN) +
                                " cannot be drawn in the section window");
  }
  // Comes after the scale check, since the limit is 0 for a scale that cannot be drawn and the
  // message would then read "from 1 to 0".
  const int maxFrequency = LargestFrequency(p.ScaleN, state.ClientWidth, state.ClientHeight);
  if (p.Frequency < 1 || p.Frequency > maxFrequency) {
    throw std::invalid_argument("the section frequency must be from 1 to " +
                                std::to_string(maxFrequency));
  }
  if (!IsResolution(p.Resolution)) throw std::invalid_argument(kResolutionRefusal);
}

int LargestScale(int clientWidth, int clientHeight) {
  return LargestDrawableScale(clientWidth, clientHeight);
}

bool IsDrawableScale(int n, int clientWidth, int clientHeight) {
  return n >= kSmallestScale && n <= LargestScale(clientWidth, clientHeight);
}

int LargestFrequency(int n, int clientWidth, int clientHeight) {
  return IsDrawableScale(n, clientWidth, clientHeight) ? UnitPxFor(n, clientWidth, clientHeight)
                                                       : 0;
}

bool IsResolution(int resolution) {
  return std::ranges::find(kResolutions, resolution) != std::end(kResolutions);
}

TColor SweepColor(Axis axis) {
  switch (axis) {
    case Axis::X:
      return clRed;
    case Axis::Y:
      return clYellow;
    case Axis::Z:
      break;
  }
  return clBlue;
}

int SweepCount(const Layout& layout, Axis axis) {
  return AxisCount(layout, axis);
}

bool SweepSuperseded(const SectionState& state, Axis axis) {
  const bool otherSweep = (axis != Axis::X && state.SweepX) || (axis != Axis::Y && state.SweepY) ||
                          (axis != Axis::Z && state.SweepZ);
  return otherSweep || state.CoeffRequested || state.FrequencyRequested || state.ScaleRequested ||
         state.EquationRequested || state.ExitRequested;
}

void ComputeSharedLayout(SectionState& state) {
  state.Layout = ComputeLayout(state.Parameters.ScaleN, state.ClientWidth, state.ClientHeight);
}

void RunSweep(SectionState& state, Canvas& canvas, SectionObserver& observer, Axis axis) {
  CheckSweepParameters(state);
  // Numbered only after the check, so a refused start does not count as a later run. The number is
  // compared for equality alone.
  const unsigned run = ++state.SweepRuns;
  ComputeSharedLayout(state);
  state.SectionColor = SweepColor(axis);
  state.SectionOffset = -state.Layout.UnitPx * SweepCount(state.Layout, axis);
  do {
    // GoOn comes first because it may run other commands; the two tests after it then see the
    // flags and run number those left behind.
    if (!observer.GoOn() || SweepSuperseded(state, axis) || state.SweepRuns != run) return;
    try {
      DrawSection(state, canvas, observer, axis, state.SectionOffset, state.SectionColor);
    } catch (const ArithmeticError&) {
      // The box's edges and axes that the restored outline crossed are drawn again, as after
      // every section; the picture then holds what was drawn and nothing of the fault.
      ComputeSharedLayout(state);
      state.Caches.Axes->Draw(canvas, state.Layout);
      throw;
    }
    ComputeSharedLayout(state);
    state.Caches.Axes->Draw(canvas, state.Layout);
    // The division drops the remainder, so the last section can fall short of the far end: with
    // UnitPx 50, Frequency 4 and count 2 the step is 12, and the offsets run from -100 to 92, as
    // 104 exceeds 100.
    state.SectionOffset += state.Layout.UnitPx / state.Parameters.Frequency;
  } while (state.Layout.UnitPx * SweepCount(state.Layout, axis) >= state.SectionOffset);
}

void DrawSingleSection(SectionState& state, Canvas& canvas, SectionObserver& observer, Axis axis,
                       int offset) {
  CheckSweepParameters(state);
  ComputeSharedLayout(state);
  // Offset and colour are passed directly, leaving SectionOffset, SectionColor and SweepRuns as
  // they were.
  const SectionResult result = DrawSection(state, canvas, observer, axis, offset, SweepColor(axis));
  ComputeSharedLayout(state);
  DrawAxes(canvas, state.Layout);
  observer.SingleSectionDrawn(result);
}

}  // namespace sections
