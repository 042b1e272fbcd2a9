#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "common/axis.h"
#include "common/color.h"
#include "scene/canvas.h"
#include "sections/section_state.h"
#include "sections/section_view.h"

namespace sections {

// Draws the section of the surface state.SurfaceExpr by the plane of axis at offset pixels
// (h * UnitPx) in color, onto canvas: shows the equation in the view's labels, lights the plane's
// outline on the box, scans the plane (ScanSection), restores the outline and hides the equation.
// Returns what the section consists of (state.LastSection as its scan left it), which it also
// hands to view.SectionDrawn last.
// Preconditions: the layout is computed into state.Layout with the layout's plane bounds, and
// state.Resolution is one of kResolutions.
// Re-entrancy: the events pumped while the equation is being shown may run another sweep on the
// same state; the section is still drawn with the arguments given here and with the plane bounds
// set after the last pump.
// Faults: an ArithmeticError from a sample ends the section where it occurs (outline still lit,
// equation still shown) and passes to the caller.
SectionResult DrawSection(SectionState& state, Canvas& canvas, SectionView& view, Axis axis,
                          int offset, TColor color);

// The pixels of the plane's outline on the box that DrawSection lights, in its order, from the
// layout's plane bounds.
std::vector<Point> OutlinePixels(const Layout& layout, Axis axis, int offset);

// 'x', 'y' or 'z'.
char AxisLower(Axis axis);

// The equation caption of Label2: "x= ", "y= " or "z= " followed by h with three decimals.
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

struct SectionContext;

// Steps 6 and 7 of DrawSection on a context whose plane bounds are set: the column pass, then
// the row pass, tracing every crossing whose two pixels are not yet in the context's colour and
// across which F is continuous (TrueCrossing); then the touching zeros away from the traced
// lines (DrawTouchingZeros). What the section consists of is left in state.LastSection.
// Samples through the context's sampler, or through one of its own for this section, made from
// the plane as it stands now and the state's preparation of SurfaceExpr (kept from the sections
// before while the text is the same), when the context has none.
void ScanSection(const SectionContext& context, const ScanSteps& steps);

}  // namespace sections
