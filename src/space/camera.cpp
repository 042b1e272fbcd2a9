/*
 * Changes a camera in place: each step is added to the angles or multiplied into the zoom, and the
 * result is brought back into range.
 */
#include "space/camera.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace sections {

void Camera::Turn(double azimuthDegrees, double elevationDegrees) {
  // fmod keeps the sign, so 30 turned by -50 gives -20, which the next line makes 340.
  Azimuth = std::fmod(Azimuth + azimuthDegrees, 360.0);
  if (Azimuth < 0) Azimuth += 360;
  if (Azimuth >= 360) Azimuth = 0;  // -0.0 and a sum just below 360 rounded up
  Elevation = std::clamp(Elevation + elevationDegrees, -90.0, 90.0);
}

void Camera::ZoomBy(double factor) {
  Zoom = std::clamp(Zoom * factor, kMinZoom, kMaxZoom);
}

std::ostream& operator<<(std::ostream& out, const Camera& camera) {
  return out << "{azimuth " << camera.Azimuth << ", elevation " << camera.Elevation << ", zoom "
             << camera.Zoom << (camera.Perspective ? ", perspective}" : "}");
}

}  // namespace sections
