#pragma once

#include <vector>

#include "common/axis.h"
#include "scene/canvas.h"
#include "scene/layout.h"
#include "sections/flat_frame.h"
#include "sections/section_class.h"

namespace sections {

struct SectionState;

// The offsets of the family of axis, in pixels of the section window, as the sweep steps
// through them: -UnitPx * Count, then UnitPx div frequency further each, up to UnitPx * Count.
// Empty for a frequency outside 1 ... UnitPx.
std::vector<int> SweepOffsets(const Layout& layout, Axis axis, int frequency);

// The plane under a flat frame's section: the window's grey around the plane's rectangle in
// silver with an olive border, the two axes through (0, 0) in olive with a tick at every unit,
// and with numbers the unit numbers beside the bottom and left edges and the axis letters.
// Leaves pen black, width 1, solid; brush grey.
void DrawFlatPlane(Canvas& canvas, const FlatFrame& frame, Axis axis, bool numbers);

// The side of the explorer's square view of one section, in pixels.
inline constexpr int kFlatViewSide = 600;

// The frame of that view: the plane of axis as large as it fits with room around it for the
// numbers and the axis letters, centred.
FlatFrame FlatViewFrame(const Layout& layout, Axis axis);

// The explorer's view of one section: the canvas cleared, the plane with numbers, and the section
// of axis at offset drawn on frame in the family's colour. The layout of state is kept.
void DrawFlatView(SectionState& state, Canvas& canvas, const FlatFrame& frame, Axis axis,
                  int offset);

// What the explorer's view of the section of axis at offset shows it to consist of, as
// DrawFlatView finds it on a canvas of its own; state is not changed.
SectionResult ExplorerSection(const SectionState& state, Axis axis, int offset);

// The pixels of the section window's section of axis at offset, as DrawSection draws it on a
// canvas of the section window's size with nothing else on it; state is not changed.
std::vector<Point> ObliqueSectionPixels(const SectionState& state, Axis axis, int offset);

// The side of one view of an atlas, in pixels.
inline constexpr int kAtlasCellSide = 200;

// The columns of an atlas of count sections: the smallest number whose square holds them.
int AtlasColumns(int count);

// The atlas of the family of axis: one square cell of side cellSide pixels per offset, row by
// row from the top left, each with its heading ("z = 0.500") over the plane and its section in
// the family's colour, drawn as DrawFlatSection draws it. Reads the layout, Resolution and
// SurfaceExpr of state.
void DrawAtlas(SectionState& state, Canvas& canvas, Axis axis, const std::vector<int>& offsets,
               int cellSide);

}  // namespace sections
