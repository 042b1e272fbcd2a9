// The sphere's sections as the sweeps find them, lifted into space and seen from a table of
// angles: each circle z = h lands on the ellipse the projection gives, within half a pixel.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "scene/canvas.h"
#include "scene/layout.h"
#include "sections/section_observer.h"
#include "sections/section_state.h"
#include "sections/sweep.h"
#include "space/projection.h"
#include "space/space_store.h"
#include "space/turned_view.h"

namespace sections {
namespace {

constexpr double kDegree = std::numbers::pi / 180;
constexpr double kRadius = 2;

SectionState SphereState(int frequency, int resolution) {
  SectionState state;
  state.Parameters = {5, resolution, frequency, "x^2+y^2+z^2-4"};
  ComputeSharedLayout(state);
  return state;
}

// The z family of the sphere at N 5 (UnitPx 26) and frequency 4: circles of radius
// sqrt(4 - h^2) for |h| < 2, nothing beyond.
TEST(SphereInSpaceTest, CirclesLandOnTheirEllipsesAtEveryAngle) {
  for (const int resolution : {1, 20}) {
    SectionState state = SphereState(4, resolution);
    Canvas canvas(state.ClientWidth, state.ClientHeight, Canvas::Recording::On);
    canvas.MarkScene(5);
    SpaceSectionStore store;
    SpaceKeeper keeper(state, store);
    SetCommandFlag(state, SweepCommand(Axis::Z));
    RunSweep(state, canvas, keeper, Axis::Z);
    const std::span<const SpaceSection* const> sections =
        store.Sections(LastMarkedPicture(canvas.Drawing()), state);
    ASSERT_EQ(sections.size(), 27u);  // -78 ... 78 pixels in steps of 6
    EXPECT_EQ(store.Kept(), 27u);     // all from the sweep's own scans

    const SpaceBox box = BoxOf(state.Layout);
    const QRectF area = PictureArea(state.ClientWidth, state.ClientHeight);
    struct Angle {
      double Azimuth, Elevation;
    };
    for (const Angle angle :
         {Angle{0, 90}, Angle{0, 0}, Angle{30, 30}, Angle{30, 20}, Angle{200, -45}, Angle{90, 0}}) {
      const Projection projection(Camera{angle.Azimuth, angle.Elevation}, box, area);
      const double s = projection.UnitPx();
      const double e = angle.Elevation * kDegree;
      int circles = 0;
      for (const SpaceSection* section : sections) {
        const double h = static_cast<double>(section->Offset) / state.Layout.UnitPx;
        if (std::abs(h) >= kRadius) {
          EXPECT_TRUE(section->Curves.empty()) << h;
          continue;
        }
        ASSERT_EQ(section->Curves.size(), 1u) << h;
        ++circles;
        const double rho = std::sqrt(kRadius * kRadius - h * h);
        // From above a circle of radius s rho, from the side a segment of that half-length, at
        // elevation e an ellipse of half-axes s rho across and s rho |sin e| up.
        const double cx = area.center().x();
        const double cy = area.center().y() - s * h * std::cos(e);
        const double across = s * rho;
        const double up = s * rho * std::abs(std::sin(e));
        for (const SpacePoint& p : section->Curves.front()) {
          const PointF q = projection.ScreenOf(p);
          const double dx = q.X - cx;
          const double dy = q.Y - cy;
          if (up < 1e-9) {
            EXPECT_NEAR(dy, 0, 0.5) << "h " << h;
            EXPECT_LE(std::abs(dx), across + 0.5) << "h " << h;
            continue;
          }
          // The ellipse's point in the direction of q, against q's distance from the centre.
          const double r = std::hypot(dx, dy);
          const double onEllipse = r == 0 ? 0
                                          : 1 / std::sqrt((dx / r) * (dx / r) / (across * across) +
                                                          (dy / r) * (dy / r) / (up * up));
          EXPECT_NEAR(r, onEllipse, 0.5)
              << "h " << h << " at " << angle.Azimuth << '/' << angle.Elevation;
        }
      }
      EXPECT_EQ(circles, 17);  // -48 ... 48 pixels
    }
  }
}

// A section the sweep never kept is made on its plane's grid and lands in the same place.
TEST(SphereInSpaceTest, ASectionMadeAfreshMatchesTheSweepsShape) {
  SectionState state = SphereState(1, 1);
  const SpaceSection made = MakeSpaceSection(state, Axis::Z, 13, clBlue);
  ASSERT_EQ(made.Curves.size(), 1u);
  for (const SpacePoint& p : made.Curves.front()) {
    EXPECT_NEAR(p.Z, 0.5, 1e-12);
    EXPECT_NEAR(std::hypot(p.X, p.Y), std::sqrt(4 - 0.25), 0.01);
  }
  // Closed: it ends where it began.
  EXPECT_EQ(made.Curves.front().front(), made.Curves.front().back());
}

// The straightened curve keeps its ends and its own points, and passes within the tolerance of
// every point it leaves out: a circle (closed, its ends the same point), a wave, a straight line.
TEST(SimplifiedCurveTest, StaysWithinTheToleranceOfEveryPoint) {
  std::vector<std::vector<SpacePoint>> curves(3);
  for (int k = 0; k <= 720; ++k) {
    const double t = k * kDegree / 2;
    curves[0].push_back({2 * std::cos(t), 2 * std::sin(t), 0.5});
    curves[1].push_back({t, std::sin(3 * t), std::cos(t) / 4});
    curves[2].push_back({t, 2 * t, -t});
  }
  const auto distance = [](const SpacePoint& p, const SpacePoint& a, const SpacePoint& b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y, dz = b.Z - a.Z;
    const double vx = p.X - a.X, vy = p.Y - a.Y, vz = p.Z - a.Z;
    const double length2 = dx * dx + dy * dy + dz * dz;
    const double t =
        length2 > 0 ? std::clamp((vx * dx + vy * dy + vz * dz) / length2, 0.0, 1.0) : 0;
    return std::hypot(vx - t * dx, vy - t * dy, vz - t * dz);
  };
  for (const double tolerance : {0.001, 0.01, 0.1}) {
    for (const std::vector<SpacePoint>& curve : curves) {
      const std::vector<SpacePoint> kept = SimplifiedCurve(curve, tolerance);
      ASSERT_GE(kept.size(), 2u);
      EXPECT_LT(kept.size(), curve.size());
      EXPECT_EQ(kept.front(), curve.front());
      EXPECT_EQ(kept.back(), curve.back());
      for (const SpacePoint& p : curve) {
        double nearest = 1e9;
        for (std::size_t k = 0; k + 1 < kept.size(); ++k)
          nearest = std::min(nearest, distance(p, kept[k], kept[k + 1]));
        EXPECT_LE(nearest, tolerance * (1 + 1e-9)) << tolerance << " at " << p;
      }
    }
  }
  EXPECT_EQ(SimplifiedCurve(curves[2], 1e-6).size(), 2u);
}

}  // namespace
}  // namespace sections
