#pragma once

#include <iosfwd>

namespace sections {

// Where the turned view looks from: the eye stands at Azimuth degrees about the Z axis (0 on the
// +x axis, 90 on the +y axis) and Elevation degrees above the xy plane (90 straight above),
// always looking at the box's centre. Zoom enlarges the picture about its centre. Orthographic
// unless Perspective.
struct Camera {
  double Azimuth = 30;
  double Elevation = 20;
  double Zoom = 1;
  bool Perspective = false;

  static constexpr double kMinZoom = 0.25;
  static constexpr double kMaxZoom = 8;

  // Turns by the given degrees: the azimuth wraps into [0, 360), the elevation stops at -90 and
  // 90.
  void Turn(double azimuthDegrees, double elevationDegrees);
  // Multiplies the zoom by factor, within kMinZoom ... kMaxZoom.
  void ZoomBy(double factor);

  friend bool operator==(const Camera&, const Camera&) = default;
};
std::ostream& operator<<(std::ostream& out, const Camera& camera);

// The view the first turn starts from: about the oblique view's direction.
inline constexpr Camera kFirstTurn{};

}  // namespace sections
