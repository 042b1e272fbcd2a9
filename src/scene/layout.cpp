#include "scene/layout.h"

#include <ostream>

namespace sections {

namespace {

// The columns left of the command buttons, and the third of the rows above the section labels.
int DrawingWidth(int clientWidth) {
  return clientWidth - 90;
}
int DrawingThird(int clientHeight) {
  return (clientHeight - 50) / 3;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Layout& layout) {
  return out << "{CountX " << layout.CountX << ", CountY " << layout.CountY << ", CountZ "
             << layout.CountZ << ", OriginX " << layout.OriginX << ", OriginY " << layout.OriginY
             << ", PlaneLeft " << layout.PlaneLeft << ", PlaneTop " << layout.PlaneTop
             << ", PlaneRight " << layout.PlaneRight << ", PlaneBottom " << layout.PlaneBottom
             << ", UnitPx " << layout.UnitPx << '}';
}

int AxisCount(const Layout& layout, Axis axis) {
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

int UnitPxFor(int n, int clientWidth, int clientHeight) {
  if (n < 1) return 0;
  const int w = DrawingWidth(clientWidth);
  const int h = DrawingThird(clientHeight);
  // 4 * n may not fit in an int for a scale far beyond any drawable one.
  return static_cast<int>((w - h) / (4LL * n));
}

int LargestDrawableScale(int clientWidth, int clientHeight) {
  const int w = DrawingWidth(clientWidth);
  const int h = DrawingThird(clientHeight);
  // A negative third would turn the box upside down.
  if (h < 0 || w - h < 4) return 0;
  return (w - h) / 4;
}

Layout ComputeLayout(int n, int clientWidth, int clientHeight) {
  const int w = DrawingWidth(clientWidth);
  const int h = DrawingThird(clientHeight);
  Layout layout;
  layout.UnitPx = (w - h) / (4 * n);
  layout.CountY = n;
  layout.CountZ = (2 * h) / (4 * layout.UnitPx);
  layout.CountX = layout.CountZ;
  layout.OriginX =
      2 * layout.UnitPx * n + (w - 4 * n * layout.UnitPx) - layout.CountZ * layout.UnitPx;
  layout.OriginY = layout.CountZ * layout.UnitPx + 2 * layout.CountZ * layout.UnitPx;
  layout.PlaneLeft = layout.OriginX - 2 * layout.UnitPx * layout.CountY;
  layout.PlaneRight = layout.OriginX + 2 * layout.UnitPx * layout.CountY;
  layout.PlaneTop = layout.OriginY - 2 * layout.UnitPx * layout.CountZ;
  layout.PlaneBottom = layout.OriginY + 2 * layout.UnitPx * layout.CountZ;
  return layout;
}

}  // namespace sections
