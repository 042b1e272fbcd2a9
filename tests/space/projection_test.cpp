#include "space/projection.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "space/camera.h"

namespace sections {
namespace {

constexpr double kDegree = std::numbers::pi / 180;

TEST(CameraTest, TurnsWrapTheAzimuthAndStopTheElevation) {
  struct Case {
    double Azimuth, Elevation, TurnAzimuth, TurnElevation, WantAzimuth, WantElevation;
  };
  const Case cases[] = {
      {30, 20, 5, 5, 35, 25}, {350, 0, 15, 0, 5, 0},        {10, 0, -15, 0, 355, 0},
      {0, 80, 0, 25, 0, 90},  {0, -80, 0, -25, 0, -90},     {0, 0, 720, 0, 0, 0},
      {0, 0, -360, 0, 0, 0},  {200, 90, 0, -180, 200, -90},
  };
  for (const Case& c : cases) {
    Camera camera{c.Azimuth, c.Elevation};
    camera.Turn(c.TurnAzimuth, c.TurnElevation);
    EXPECT_DOUBLE_EQ(camera.Azimuth, c.WantAzimuth) << c.Azimuth << " + " << c.TurnAzimuth;
    EXPECT_DOUBLE_EQ(camera.Elevation, c.WantElevation) << c.Elevation << " + " << c.TurnElevation;
    EXPECT_GE(camera.Azimuth, 0);
    EXPECT_LT(camera.Azimuth, 360);
  }
  Camera camera;
  camera.ZoomBy(100);
  EXPECT_EQ(camera.Zoom, Camera::kMaxZoom);
  camera.ZoomBy(1e-6);
  EXPECT_EQ(camera.Zoom, Camera::kMinZoom);
}

// The circle of radius rho on the plane z = h, about the Z axis.
std::vector<SpacePoint> Circle(double rho, double h) {
  std::vector<SpacePoint> points;
  for (int k = 0; k <= 360; ++k)
    points.push_back({rho * std::cos(k * kDegree), rho * std::sin(k * kDegree), h});
  return points;
}

// The circle z = h, x^2 + y^2 = rho^2 seen at any azimuth and elevation e is the ellipse with
// centre (c.x, c.y - s h cos e) and half-axes s rho across and s rho |sin e| up: from above a
// circle, from the side a segment. Every projected point lies on it, and it reaches its extent.
TEST(ProjectionTest, CirclesOfZLevelsAreEllipsesOfKnownAxes) {
  const SpaceBox box{3, 5, 3};
  const QRectF area = PictureArea(kDesignClientWidth, kDesignClientHeight);
  struct Case {
    double Azimuth, Elevation, Rho, Level;
  };
  const Case cases[] = {
      {0, 90, 2, 0},    {30, 90, 1.5, 1},   {0, 0, 2, 0},       {77, 0, 1, -1.2},
      {30, 30, 2, 0},   {30, 30, 1.2, 1.6}, {30, 20, 1.9, 0.5}, {200, -30, 1.5, -1},
      {120, -90, 1, 2}, {300, 60, 2.5, 0},
  };
  for (const Case& c : cases) {
    const Projection projection(Camera{c.Azimuth, c.Elevation}, box, area);
    const double s = projection.UnitPx();
    const double e = c.Elevation * kDegree;
    const double cx = area.center().x();
    const double cy = area.center().y() - s * c.Level * std::cos(e);
    const double across = s * c.Rho;
    const double up = s * c.Rho * std::abs(std::sin(e));
    double left = cx, right = cx, top = cy, bottom = cy;
    for (const SpacePoint& p : Circle(c.Rho, c.Level)) {
      const PointF q = projection.ScreenOf(p);
      left = std::min(left, q.X);
      right = std::max(right, q.X);
      top = std::min(top, q.Y);
      bottom = std::max(bottom, q.Y);
      // The point of the ellipse in the same direction from its centre.
      const double dx = q.X - cx, dy = q.Y - cy;
      if (up < 1e-9) {
        EXPECT_NEAR(dy, 0, 0.5) << c.Azimuth << '/' << c.Elevation;
        continue;
      }
      const double r = std::hypot(dx, dy);
      if (r < 1e-9) continue;
      const double onEllipse =
          1 / std::sqrt((dx / r) * (dx / r) / (across * across) + (dy / r) * (dy / r) / (up * up));
      EXPECT_NEAR(r, onEllipse, 0.5) << c.Azimuth << '/' << c.Elevation << " at " << p;
    }
    EXPECT_NEAR(right - left, 2 * across, 0.5) << c.Azimuth << '/' << c.Elevation;
    EXPECT_NEAR(bottom - top, 2 * up, 0.5) << c.Azimuth << '/' << c.Elevation;
    EXPECT_NEAR((left + right) / 2, cx, 0.5);
    EXPECT_NEAR((top + bottom) / 2, cy, 0.5);
  }
}

TEST(ProjectionTest, AxesPointWhereTheAnglesSay) {
  const SpaceBox box{3, 5, 3};
  const QRectF area(0, 0, 705, 498);
  struct Case {
    double Azimuth, Elevation;
    SpacePoint Axis;
    double WantX, WantY;  // the unit's direction on the picture, y downwards
  };
  const Case cases[] = {
      {0, 0, {0, 1, 0}, 1, 0},    {0, 0, {0, 0, 1}, 0, -1},  {0, 90, {1, 0, 0}, 0, 1},
      {90, 0, {1, 0, 0}, -1, 0},  {90, 90, {0, 1, 0}, 0, 1}, {0, -90, {1, 0, 0}, 0, -1},
      {180, 0, {0, 1, 0}, -1, 0},
  };
  for (const Case& c : cases) {
    const Projection projection(Camera{c.Azimuth, c.Elevation}, box, area);
    const PointF o = projection.ScreenOf({});
    const PointF q = projection.ScreenOf(c.Axis);
    EXPECT_NEAR((q.X - o.X) / projection.UnitPx(), c.WantX, 1e-12)
        << c.Azimuth << '/' << c.Elevation;
    EXPECT_NEAR((q.Y - o.Y) / projection.UnitPx(), c.WantY, 1e-12)
        << c.Azimuth << '/' << c.Elevation;
  }
}

TEST(ProjectionTest, TheBoxFitsTheAreaAtEveryAngleAndDepthRunsNearToFar) {
  const SpaceBox box{3, 5, 3};
  const QRectF area(0, 0, 705, 498);
  for (const bool perspective : {false, true}) {
    for (double azimuth = 0; azimuth < 360; azimuth += 15) {
      for (double elevation = -90; elevation <= 90; elevation += 15) {
        const Projection projection(Camera{azimuth, elevation, 1, perspective}, box, area);
        for (const double x : {-3.0, 3.0}) {
          for (const double y : {-5.0, 5.0}) {
            for (const double z : {-3.0, 3.0}) {
              const ScreenPoint p = projection.Project({x, y, z});
              EXPECT_TRUE(area.contains(p.X, p.Y)) << azimuth << '/' << elevation;
              EXPECT_GE(p.Depth, -1 - 1e-12);
              EXPECT_LE(p.Depth, 1 + 1e-12);
            }
          }
        }
        // The eye's side of the box is near.
        const SpacePoint t = projection.Toward();
        EXPECT_LT(projection.Project({t.X, t.Y, t.Z}).Depth, projection.Project({}).Depth);
      }
    }
  }
}

TEST(ProjectionTest, PerspectiveShowsNearerThingsLarger) {
  const SpaceBox box{3, 5, 3};
  const QRectF area(0, 0, 705, 498);
  const Projection flat(Camera{0, 0, 1, false}, box, area);
  const Projection deep(Camera{0, 0, 1, true}, box, area);
  const auto length = [](const Projection& p, double x) {
    return p.ScreenOf({x, 1, 0}).X - p.ScreenOf({x, -1, 0}).X;
  };
  EXPECT_DOUBLE_EQ(length(flat, 3), length(flat, -3));
  EXPECT_GT(length(deep, 3), length(deep, 0));
  EXPECT_GT(length(deep, 0), length(deep, -3));
  // The centre stays where it is, and the near side of the sphere as large as without it.
  EXPECT_DOUBLE_EQ(deep.ScreenOf({}).X, flat.ScreenOf({}).X);
  const double r = box.Radius();
  EXPECT_NEAR(length(deep, r), length(flat, r), 1e-9);
}

}  // namespace
}  // namespace sections
