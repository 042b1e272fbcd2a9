#include "sections/sweep.h"

#include "scene/box.h"
#include "scene/layout.h"
#include "sections/section.h"

namespace sections {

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
  switch (axis) {
    case Axis::X:
      return layout.CountX;
    case Axis::Y:
      return layout.CountY;
    case Axis::Z:
      break;
  }
  return layout.CountZ;
}

bool SweepSuperseded(const SectionState& state, Axis axis) {
  const bool otherSweep = (axis != Axis::X && state.SweepX) || (axis != Axis::Y && state.SweepY) ||
                          (axis != Axis::Z && state.SweepZ);
  return otherSweep || state.CoeffRequested || state.FrequencyRequested || state.ScaleRequested ||
         state.EquationRequested || state.ExitRequested;
}

void ComputeSharedLayout(SectionState& state) {
  state.Layout = ComputeLayout(state.ScaleN, state.ClientWidth, state.ClientHeight);
}

void RunSweep(SectionState& state, Canvas& canvas, SectionView& view, Axis axis) {
  const unsigned run = ++state.SweepRuns;
  ComputeSharedLayout(state);
  state.SectionColor = SweepColor(axis);
  state.SectionOffset = -state.Layout.UnitPx * SweepCount(state.Layout, axis);
  do {
    view.ProcessMessages();
    if (SweepSuperseded(state, axis) || state.SweepRuns != run) return;
    DrawSection(state, canvas, view, axis, state.SectionOffset, state.SectionColor);
    ComputeSharedLayout(state);
    DrawAxes(canvas, state.Layout);
    state.SectionOffset += state.Layout.UnitPx / state.Frequency;
  } while (state.Layout.UnitPx * SweepCount(state.Layout, axis) >= state.SectionOffset);
}

void DrawSingleSection(SectionState& state, Canvas& canvas, SectionView& view, Axis axis,
                       int offset) {
  ComputeSharedLayout(state);
  DrawSection(state, canvas, view, axis, offset, SweepColor(axis));
  ComputeSharedLayout(state);
  DrawAxes(canvas, state.Layout);
}

}  // namespace sections
