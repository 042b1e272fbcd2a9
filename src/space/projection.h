#pragma once

#include <QRectF>

#include "scene/display_list.h"
#include "scene/layout.h"
#include "sections/sampler.h"
#include "space/camera.h"

namespace sections {

// The box of the turned view in scale units, -CountX ... CountX along x and so on: the oblique
// view's box with the same units along all three axes.
struct SpaceBox {
  int CountX = 0;
  int CountY = 0;
  int CountZ = 0;
  // Half the box's diagonal: the sphere around it, which the view fits at every angle.
  double Radius() const;
  friend bool operator==(const SpaceBox&, const SpaceBox&) = default;
};
SpaceBox BoxOf(const Layout& layout);

// Where the section window draws its box: the client area without the command column on the
// right and the label rows at the bottom. The turned view fills it.
QRectF PictureArea(int clientWidth, int clientHeight);

// A position on the picture, pixel (c, r) being the square from (c, r) to (c + 1, r + 1).
using PointF = DisplayList::CurvePoint;

// A point of space on the picture, and its depth: -1 at the near side of the box's sphere, +1 at
// the far side.
struct ScreenPoint {
  double X = 0;
  double Y = 0;
  double Depth = 0;
};

// The camera's map from space to the picture: the box's centre at the area's centre, its sphere
// filling the area's shorter side at zoom 1 (so turning never changes the size), +z up. From
// the side (elevation 0) at azimuth 0, y runs to the right; from above, y runs to the right at
// azimuth 0 and x downwards. Perspective puts the eye five radii from the centre and shrinks the
// picture so that the sphere's near side still fits.
class Projection {
 public:
  Projection(const Camera& camera, const SpaceBox& box, const QRectF& area);

  ScreenPoint Project(const SpacePoint& p) const {
    const double across = Dot(right_, p);
    const double up = Dot(up_, p);
    const double toward = Dot(toward_, p);
    const double factor = eyeDistance_ > 0 ? eyeDistance_ / (eyeDistance_ - toward) : 1;
    return {centreX_ + scale_ * factor * across, centreY_ - scale_ * factor * up,
            -toward / radius_};
  }
  PointF ScreenOf(const SpacePoint& p) const {
    const ScreenPoint s = Project(p);
    return {s.X, s.Y};
  }
  // Pixels per unit in the plane through the centre that faces the eye.
  double UnitPx() const { return scale_; }
  // The most pixels per unit anywhere in the box's sphere: the near side's, in perspective.
  double LargestUnitPx() const {
    return eyeDistance_ > 0 ? scale_ * eyeDistance_ / (eyeDistance_ - radius_) : scale_;
  }
  // The unit vector from the centre towards the eye.
  SpacePoint Toward() const { return {toward_[0], toward_[1], toward_[2]}; }

 private:
  static double Dot(const double (&v)[3], const SpacePoint& p) {
    return v[0] * p.X + v[1] * p.Y + v[2] * p.Z;
  }
  double right_[3];
  double up_[3];
  double toward_[3];
  double scale_;
  double centreX_;
  double centreY_;
  double radius_;
  double eyeDistance_;  // 0 for the orthographic view
};

}  // namespace sections
