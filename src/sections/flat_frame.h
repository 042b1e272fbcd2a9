#pragma once

#include <iosfwd>
#include <string>

#include "common/axis.h"
#include "common/color.h"
#include "expr/compiled.h"
#include "scene/canvas.h"
#include "scene/layout.h"
#include "sections/frames.h"
#include "sections/section_class.h"

namespace sections {

struct SectionState;

struct FlatPoint {
  double Across = 0;
  double Up = 0;
};

// The plane coordinates of grid point (a, b); each quotient is formed in floating point from its
// integer numerator and denominator, as in the oblique frames.
inline FlatPoint FlatPointOf(const FlatFrame& frame, int a, int b) {
  const double unit = frame.UnitPx;
  return {(a - frame.OriginColumn) / unit, (frame.OriginRow - b) / unit};
}

// The box's counts along the plane's across and up coordinates.
int CountAcross(const Layout& layout, Axis axis);
int CountUp(const Layout& layout, Axis axis);

// The flat frame of the plane of axis at unit pixels per unit, its rectangle centred on the
// pixel (centreColumn, centreRow). Throws std::invalid_argument when the grid would be empty or a
// single point: unit below 1, or a layout not yet computed.
FlatFrame FlatFrameFor(const Layout& layout, Axis axis, int unit, int centreColumn, int centreRow);

// The largest unit, at most twice the section window's UnitPx (the density of its y and z
// axes), at which the plane of axis fits a square of side pixels with margin pixels left free
// on every side; at least 1.
int FlatUnitFor(const Layout& layout, Axis axis, int side, int margin);

// The steps of the scan on a flat frame: one grid step both ways, so that every sign change
// between neighbouring grid points is met, whatever the resolution coefficient. The explorer
// shows one section at a time and can afford it; its pictures and words are then the same at
// every coefficient.
inline constexpr int kFlatStep = 1;

// Draws the section of state.Parameters.SurfaceExpr by the plane of axis at offset pixels of the
// section window (h * state.Layout.UnitPx) on the frame in color, with the sampler, the scan and
// the tracer of DrawSection, every grid step (kFlatStep): no labels, no outline, no events.
// Preconditions as for DrawSection; the plane bounds of state.Layout hold the frame's grid
// afterwards. An ArithmeticError of a sample passes through.
void DrawFlatSection(SectionState& state, Canvas& canvas, const FlatFrame& frame, Axis axis,
                     int offset, TColor color);

// What a section consists of, as the explorer describes it.
using SectionShape = SectionClass;

// The plane's name and h: "z = 0.500".
std::string FlatHeading(Axis axis, double level);

}  // namespace sections
