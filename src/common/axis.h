#pragma once

namespace sections {

// The plane family of a section: x = h, y = h or z = h. The values are the axis letters.
enum class Axis : char { X = 'X', Y = 'Y', Z = 'Z' };

constexpr char AxisLetter(Axis axis) {
  return static_cast<char>(axis);
}

}  // namespace sections
