#pragma once

#include <QPainterPath>
#include <QPolygonF>

namespace sections {

// How a vector picture draws a section's curve: straight lines between the points kept of it, or
// smooth cubic pieces through them.
enum class CurveForm { Lines, Smooth };

// The path of a curve through points (in pixels), kept within tolerance pixels of the line
// through all of them: the fewest of its points that do so (Douglas-Peucker), joined by straight
// lines, or smooth by cubic pieces of a centripetal Catmull-Rom spline through them, with more of
// the points where a piece strays further and a straight line where no piece through a point's
// neighbours can stay within. A closed curve goes round once and is closed.
QPainterPath CurvePath(const QPolygonF& points, bool closed, CurveForm form, double tolerance);

}  // namespace sections
