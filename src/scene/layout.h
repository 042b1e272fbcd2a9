#pragma once

#include <iosfwd>

#include "common/axis.h"
#include "scene/canvas.h"

namespace sections {

// Where everything of the section window is drawn, derived from the scale N and the window's
// client size. Pixels are canvas columns and rows; counts are scale units.
struct Layout {
  int CountX = 0;       // the X axis shows -CountX .. CountX; always CountZ
  int CountY = 0;       // the Y axis shows -CountY .. CountY; always N
  int CountZ = 0;       // the Z axis shows -CountZ .. CountZ
  int OriginX = 0;      // column of (0, 0, 0)
  int OriginY = 0;      // row of (0, 0, 0)
  int PlaneLeft = 0;    // column of y = -CountY on the plane x = 0
  int PlaneTop = 0;     // row of z = +CountZ
  int PlaneRight = 0;   // column of y = +CountY
  int PlaneBottom = 0;  // row of z = -CountZ
  int UnitPx = 0;       // pixels per unit along x (columns and rows); y and z take twice as many

  friend bool operator==(const Layout&, const Layout&) = default;
};
std::ostream& operator<<(std::ostream& out, const Layout& layout);

// The number of units drawn each way along axis: CountX, CountY or CountZ.
int AxisCount(const Layout& layout, Axis axis);

// The section window's client size as designed.
inline constexpr int kDesignClientWidth = 795;
inline constexpr int kDesignClientHeight = 548;

// UnitPx for scale n in a client area of this size; 0 or less when n is too large to draw,
// and 0 for n < 1.
// The frequency page's upper bound for the section frequency is this same value.
int UnitPxFor(int n, int clientWidth, int clientHeight);

// The largest scale whose UnitPx is at least 1 with a box that fits the drawing area, or 0 when
// the size can draw none.
int LargestDrawableScale(int clientWidth, int clientHeight);

// Requires 1 <= n <= LargestDrawableScale(clientWidth, clientHeight); divides by UnitPx.
Layout ComputeLayout(int n, int clientWidth, int clientHeight);

// The canvas pixel of the point (x, y, z), in scale units: y to the right and z upwards at
// 2 * UnitPx pixels per unit, x towards the viewer, one unit UnitPx columns left and rows down.
constexpr Point Project(const Layout& layout, int x, int y, int z) {
  const int u = layout.UnitPx;
  return {layout.OriginX + 2 * u * y - u * x, layout.OriginY - 2 * u * z + u * x};
}

}  // namespace sections
