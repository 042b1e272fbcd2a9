#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "common/axis.h"
#include "common/color.h"
#include "scene/canvas.h"
#include "sections/frames.h"
#include "sections/section_observer.h"
#include "sections/section_state.h"

namespace sections {

// The context of a section of that axis at offset pixels, with Level taken from the current
// UnitPx. Throws std::invalid_argument when the layout has no grid to sample (UnitPx below 1 or
// empty plane bounds), as before any layout is computed.
SectionContext MakeSectionContext(SectionState& state, Canvas& canvas, Axis axis, int offset,
                                  TColor color);

// Draws the section of the surface state.Parameters.SurfaceExpr by the plane of axis at offset
// pixels (h * UnitPx) in color, onto canvas: tells observer that the section starts, lights the
// plane's outline on the box, scans the plane (ScanSection), restores the outline and tells
// observer that it is finished and what it consists of (state.LastSection as its scan left it),
// which it returns.
// Preconditions: the layout is computed into state.Layout with the layout's plane bounds, and
// state.Parameters.Resolution is one of kResolutions.
// Re-entrancy: the observer may run another sweep on the same state when told that the section
// starts; the section is still drawn with the arguments given here and with the plane bounds set
// after the observer has returned.
// Faults: an ArithmeticError from a sample ends the section where it occurs (outline restored,
// the observer not told of its end) and passes to the caller.
SectionResult DrawSection(SectionState& state, Canvas& canvas, SectionObserver& observer, Axis axis,
                          int offset, TColor color);

// The pixels of the plane's outline on the box that DrawSection lights, in its order, from the
// layout's plane bounds.
std::vector<Point> OutlinePixels(const Layout& layout, Axis axis, int offset);

// 'x', 'y' or 'z'.
char AxisLower(Axis axis);

// The caption of a section's plane: "x= ", "y= " or "z= " followed by h with three decimals.
std::string SectionCaption(Axis axis, double level);

// The coarse steps of the scan, in grid units.
struct ScanSteps {
  int Column = 0;
  int Row = 0;
  friend bool operator==(const ScanSteps&, const ScanSteps&) = default;
};
std::ostream& operator<<(std::ostream& out, const ScanSteps& steps);

// 40 / R along the axes with two pixels per unit (y, z), 20 / R along x.
ScanSteps CoarseSteps(Axis axis, int resolution);

// Steps 6 and 7 of DrawSection on a context whose plane bounds are set: the column pass, then
// the row pass, tracing every crossing whose two pixels are not yet in the context's colour and
// across which F is continuous (TrueCrossing); then the touching zeros away from the traced
// lines (DrawTouchingZeros). What the section consists of is left in state.LastSection.
// Samples through the context's sampler, or through one of its own for this section, made from
// the plane as it stands now and the state's preparation of SurfaceExpr (kept from the sections
// before while the text is the same), when the context has none.
void ScanSection(const SectionContext& context, const ScanSteps& steps);

}  // namespace sections
