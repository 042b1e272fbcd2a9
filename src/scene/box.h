#pragma once

#include "scene/canvas.h"
#include "scene/layout.h"

namespace sections {

// The first picture after the hand-over: the box with silver faces and olive edges, the axes,
// a dot at every unit, the numbers and the axis letters. Paints over everything inside the
// box's silhouette. Leaves pen black, width 1, solid; brush silver; font size 12.
void DrawBox(Canvas& canvas, const Layout& layout);

// The same scene without faces, drawn over the sections after each one: the twelve edges as
// lines, axes, dots, numbers and letters. Erases nothing else. Leaves the canvas as DrawBox
// does, and the text colour black.
void DrawAxes(Canvas& canvas, const Layout& layout);

}  // namespace sections
