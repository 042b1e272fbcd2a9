#include "space/projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sections {

namespace {

// The room left around the box's sphere, as a share of the area's shorter side: the numbers and
// letters beside the axes stand in it.
constexpr double kFill = 0.9;
// The eye's distance from the centre in perspective, in radii of the box's sphere.
constexpr double kEyeRadii = 5;

}  // namespace

double SpaceBox::Radius() const {
  const double r =
      std::sqrt(static_cast<double>(CountX) * CountX + static_cast<double>(CountY) * CountY +
                static_cast<double>(CountZ) * CountZ);
  return r > 0 ? r : 1;
}

SpaceBox BoxOf(const Layout& layout) {
  return {layout.CountX, layout.CountY, layout.CountZ};
}

QRectF PictureArea(int clientWidth, int clientHeight) {
  // The same strips that the layout leaves free.
  return QRectF(0, 0, std::max(clientWidth - 90, 1), std::max(clientHeight - 50, 1));
}

Projection::Projection(const Camera& camera, const SpaceBox& box, const QRectF& area) {
  constexpr double kDegree = std::numbers::pi / 180;
  const double a = camera.Azimuth * kDegree;
  const double e = camera.Elevation * kDegree;
  const double ca = std::cos(a), sa = std::sin(a), ce = std::cos(e), se = std::sin(e);
  toward_[0] = ce * ca;
  toward_[1] = ce * sa;
  toward_[2] = se;
  right_[0] = -sa;
  right_[1] = ca;
  right_[2] = 0;
  up_[0] = -se * ca;
  up_[1] = -se * sa;
  up_[2] = ce;
  radius_ = box.Radius();
  scale_ = camera.Zoom * kFill * std::min(area.width(), area.height()) / (2 * radius_);
  eyeDistance_ = 0;
  if (camera.Perspective) {
    eyeDistance_ = kEyeRadii * radius_;
    scale_ *= (eyeDistance_ - radius_) / eyeDistance_;
  }
  centreX_ = area.center().x();
  centreY_ = area.center().y();
}

}  // namespace sections
