#pragma once

#include "common/axis.h"
#include "common/color.h"
#include "scene/canvas.h"
#include "scene/layout.h"
#include "sections/section_observer.h"
#include "sections/section_state.h"

namespace sections {

// The sample surface 2*z = x^2 - y^2, as an expression that is zero on the surface.
inline constexpr const char* kSampleSurfaceExpr = "2*z-x^2+y^2";

// The scales N the section window draws, for the wizard, the command lines and the sweeps: from
// kSmallestScale up to the largest with a whole pixel per unit in the client size.
inline constexpr int kSmallestScale = 2;
int LargestScale(int clientWidth = kDesignClientWidth, int clientHeight = kDesignClientHeight);
bool IsDrawableScale(int n, int clientWidth = kDesignClientWidth,
                     int clientHeight = kDesignClientHeight);

// The section frequencies of scale n: from 1 up to the layout's unit length, so that a sweep
// steps by at least one pixel. 0 where n cannot be drawn.
int LargestFrequency(int n, int clientWidth = kDesignClientWidth,
                     int clientHeight = kDesignClientHeight);

// The resolution coefficients the scan accepts, and the refusal of any other.
inline constexpr int kResolutions[] = {1, 2, 4, 5, 10, 20};
inline constexpr const char* kResolutionRefusal =
    "the resolution must be one of 1, 2, 4, 5, 10, 20";
bool IsResolution(int resolution);

// The colour of the sweep of each axis: red for x = h, yellow for y = h, blue for z = h.
TColor SweepColor(Axis axis);

// The axis count that bounds a sweep of that axis: CountX, CountY or CountZ.
int SweepCount(const Layout& layout, Axis axis);

// Whether a command other than the sweep of axis has been given since it set its flag: another
// sweep flag or any navigation flag.
bool SweepSuperseded(const SectionState& state, Axis axis);

// The section window's sweep command for axis, once the window has set the command's flag
// (SetCommandFlag with SweepCommand(axis)) and put its parameters into state.Parameters: the
// sections of axis in SweepColor(axis) at the offsets from -UnitPx * Count up to UnitPx * Count,
// UnitPx div Frequency pixels apart, each followed by the axes, with observer asked before each
// section whether to go on.
//
// Re-entrancy: a command run inside the observer may change state, so every value is read afresh
// at each section, and the sweep stops before a section once SweepSuperseded. A run beneath a
// later run of any sweep (the same button pressed again inside the observer) stops at its next
// flag test like a run superseded by another command, since its own flag cannot tell. Faults:
// throws std::invalid_argument, before anything is drawn, when ScaleN cannot be laid out in the
// client size (UnitPx would be 0), Frequency lies outside 1 ... UnitPx (a step of 0 pixels) or
// Resolution is none of kResolutions. An ArithmeticError from a sample ends the sweep in the middle
// of its section, its outline restored and the axes drawn again, and passes through.
void RunSweep(SectionState& state, Canvas& canvas, SectionObserver& observer, Axis axis);

// One section drawn as a sweep draws it, outside any sweep: computes the layout,
// DrawSection(axis, offset, SweepColor(axis)), computes the layout again, draws the axes and
// hands what the section consists of to observer.SingleSectionDrawn.
// Reads state.Parameters, with the checks of RunSweep; leaves the flags alone.
void DrawSingleSection(SectionState& state, Canvas& canvas, SectionObserver& observer, Axis axis,
                       int offset);

// Throws std::invalid_argument when the parameters cannot be swept, as RunSweep does.
void CheckSweepParameters(const SectionState& state);

// Sets the layout values from ScaleN and the client size.
void ComputeSharedLayout(SectionState& state);

}  // namespace sections
