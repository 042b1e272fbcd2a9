#pragma once

#include <vector>

#include "common/axis.h"
#include "common/color.h"
#include "sections/sampler.h"

namespace sections {

// A drawn section as curves in space: its plane, its colour, its curves as polylines on the
// plane (a closed curve ends where it began) and its touching points.
struct SpaceSection {
  sections::Axis Axis = sections::Axis::Z;
  int Offset = 0;  // pixels of the section window, h * UnitPx
  TColor Color = 0;
  std::vector<std::vector<SpacePoint>> Curves;
  std::vector<SpacePoint> Points;
};

// The point of the plane of axis at level whose coordinates on the plane are across and up, as
// the explorer shows the plane: x = h has y across and z up, y = h has x across and z up, z = h
// has x across and y up.
constexpr SpacePoint Lift(Axis axis, double level, double across, double up) {
  switch (axis) {
    case Axis::X:
      return {level, across, up};
    case Axis::Y:
      return {across, level, up};
    case Axis::Z:
      break;
  }
  return {across, up, level};
}

}  // namespace sections
