// The shape of a section beside its pixels: connected curves through sub-pixel points, a closed
// one once round, and the vector picture that draws them.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <QByteArray>
#include <QXmlStreamReader>

#include "fixtures.h"
#include "scene/box.h"
#include "scene/picture_file.h"
#include "sections/flat_frame.h"
#include "sections/flat_view.h"
#include "sections/section.h"
#include "sections/section_observer.h"
#include "sections/sweep.h"
#include "svg_paths.h"

namespace sections {
namespace {

// How many times the closed polygon goes round the point c.
double Winding(const QPolygonF& polygon, QPointF c) {
  double turned = 0;
  for (qsizetype i = 0; i < polygon.size(); ++i) {
    const QPointF a = polygon[i] - c;
    const QPointF b = polygon[(i + 1) % polygon.size()] - c;
    turned += std::atan2(a.x() * b.y() - a.y() * b.x(), a.x() * b.x() + a.y() * b.y());
  }
  return std::abs(turned) / (2 * std::numbers::pi);
}

QPointF Centroid(const QPolygonF& polygon) {
  QPointF sum;
  for (const QPointF& p : polygon) sum += p;
  return sum / static_cast<double>(polygon.size());
}

// The subpaths of the SVG's paths stroked in color.
std::vector<SvgSubpath> StrokedPaths(const QByteArray& svg, TColor color) {
  const QString stroke = ToQColor(color).name();
  std::vector<SvgSubpath> paths;
  QString groupStroke;
  QXmlStreamReader xml(svg);
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"g") {
      groupStroke = xml.attributes().value(QLatin1String("stroke")).toString();
    } else if (xml.isStartElement() && xml.name() == u"path" && groupStroke == stroke) {
      for (SvgSubpath& p : SvgSubpaths(xml.attributes().value(QLatin1String("d"))))
        paths.push_back(std::move(p));
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return paths;
}

struct ClosedCase {
  const char* name;
  const char* expr;
  int scale;
  int frequency;
  Axis axis;
  int closedAtLeast;  // closed curves over the whole family
};

// Every closed curve of a family goes round once, in the section's shape and in the SVG; before,
// the tracer's two walks round the same curve made every closed line twice round.
TEST(SectionGeometry, ClosedCurvesGoRoundOnce) {
  const ClosedCase cases[] = {
      // z = 0 has the inner circle closed; the outer one meets the box's sides.
      {"torus, z = h", "(x^2+y^2+z^2+3)^2-16*(x^2+y^2)", 5, 2, Axis::Z, 5},
      {"sphere, x = h", "x^2+y^2+z^2-4", 5, 2, Axis::X, 7},
      {"ellipsoid, y = h at N 30", "x^2/4+y^2/100+z^2-1", 30, 1, Axis::Y, 19},
  };
  for (const ClosedCase& c : cases) {
    SectionState state = testing::DesignState(c.scale, c.expr);
    state.Parameters.Frequency = c.frequency;
    Canvas canvas(state.ClientWidth, state.ClientHeight, Canvas::Recording::On);
    DrawBox(canvas, state.Layout);
    SectionObserver view;
    int closed = 0;
    for (const int offset : SweepOffsets(state.Layout, c.axis, c.frequency)) {
      ComputeSharedLayout(state);
      const SectionResult result = DrawSection(state, canvas, view, c.axis, offset, clBlue);
      int geometryClosed = 0;
      for (const SectionCurve& curve : state.LastGeometry.Curves) {
        if (!curve.Closed || curve.Touching) continue;
        ++geometryClosed;
        QPolygonF polygon;
        for (const PlanePoint& p : curve.Points) polygon.append(QPointF(p.Across, p.Up));
        EXPECT_NEAR(Winding(polygon, Centroid(polygon)), 1.0, 1e-9) << c.name << " at " << offset;
      }
      // Touching zeros count as curves too, when they lie along a line; a loop round a pixel or
      // two whose crossings meet is a point of the shape.
      if (result.TouchingLines == 0) {
        EXPECT_LE(geometryClosed, result.Class.Closed) << c.name << " at " << offset;
      }
      closed += geometryClosed;
    }
    EXPECT_GE(closed, c.closedAtLeast) << c.name;
    for (const CurveForm form : {CurveForm::Lines, CurveForm::Smooth}) {
      PictureInfo info;
      info.Curves = form;
      const std::vector<SvgSubpath> paths =
          StrokedPaths(PictureBytes(canvas, PictureFormat::Svg, info), clBlue);
      int svgClosed = 0;
      for (const SvgSubpath& path : paths) {
        if (!path.Closed) continue;
        ++svgClosed;
        EXPECT_NEAR(Winding(path.Points, Centroid(path.Points)), 1.0, 1e-9) << c.name;
      }
      EXPECT_GE(svgClosed, closed) << c.name;
    }
  }
}

// The farthest that the path strays from the circle about centre of that radius, at its points and
// halfway along each of its segments.
double FarthestFromCircle(const QPolygonF& path, QPointF centre, double radius) {
  double farthest = 0;
  for (qsizetype i = 0; i < path.size(); ++i) {
    const QPointF a = path[i];
    const QPointF b = path[(i + 1) % path.size()];
    for (const QPointF p : {a, (a + b) / 2}) {
      const QPointF d = p - centre;
      farthest = std::max(farthest, std::abs(std::hypot(d.x(), d.y()) - radius));
    }
  }
  return farthest;
}

// A circle in the SVG lies within a quarter of a pixel of the true circle, at small and large
// radii, both in the explorer's view and on the section window's X plane, where y and z have the
// same number of pixels per unit, drawn in straight lines or smooth (measured along its curves).
// The pixels themselves are up to half a pixel off.
TEST(SectionGeometry, CircleInTheSvgFollowsTheTrueCircle) {
  for (const double r : {0.3, 1.0, 1.7, 2.5}) {
    const std::string expr = "x^2+y^2+z^2-" + std::to_string(r * r);
    SectionState state = testing::DesignState(5, expr);  // UnitPx 26, X plane 52 px per unit
    state.Parameters.Resolution = 20;  // coarse steps of 2 pixels, which find the smallest circle
    Canvas flat(kFlatViewSide, kFlatViewSide, Canvas::Recording::On);
    const FlatFrame frame = FlatViewFrame(state.Layout, Axis::Z);
    DrawFlatView(state, flat, frame, Axis::Z, 0);
    Canvas oblique(state.ClientWidth, state.ClientHeight, Canvas::Recording::On);
    SectionObserver view;
    DrawSection(state, oblique, view, Axis::X, 0, clRed);
    for (const CurveForm form : {CurveForm::Lines, CurveForm::Smooth}) {
      PictureInfo info;
      info.Curves = form;
      const char* formName = form == CurveForm::Smooth ? "smooth" : "lines";
      const std::vector<SvgSubpath> flatPaths =
          StrokedPaths(PictureBytes(flat, PictureFormat::Svg, info), clBlue);
      ASSERT_EQ(flatPaths.size(), 1u) << r << ' ' << formName;
      EXPECT_TRUE(flatPaths[0].Closed) << r << ' ' << formName;
      const QPointF flatCentre(frame.OriginColumn + 0.5, frame.OriginRow + 0.5);
      EXPECT_LE(FarthestFromCircle(flatPaths[0].Points, flatCentre, r * frame.UnitPx), 0.25)
          << "flat view, r " << r << ", " << frame.UnitPx << " px per unit, " << formName;
      const std::vector<SvgSubpath> paths =
          StrokedPaths(PictureBytes(oblique, PictureFormat::Svg, info), clRed);
      ASSERT_EQ(paths.size(), 1u) << r << ' ' << formName;
      const QPointF centre(state.Layout.OriginX + 0.5, state.Layout.OriginY + 0.5);
      EXPECT_LE(FarthestFromCircle(paths[0].Points, centre, r * 2 * state.Layout.UnitPx), 0.25)
          << "x = 0, r " << r << ", " << formName;
    }
  }
}

// A curve that runs into the plane's edge is one open curve from edge to edge, and the plane
// points map to space with h as the plane's own coordinate.
TEST(SectionGeometry, OpenCurvesAndPlaneCoordinates) {
  SectionState state = testing::DesignState(5, "2*z-x^2+y^2");
  Canvas canvas(state.ClientWidth, state.ClientHeight);
  SectionObserver view;
  const int offset = 26;  // y = 1: the parabola z = (x^2 - 1) / 2
  DrawSection(state, canvas, view, Axis::Y, offset, clYellow);
  const SectionGeometry& geometry = state.LastGeometry;
  EXPECT_EQ(geometry.Axis, Axis::Y);
  EXPECT_DOUBLE_EQ(geometry.Level, 1.0);
  ASSERT_EQ(geometry.Curves.size(), 1u);
  const SectionCurve& curve = geometry.Curves[0];
  EXPECT_FALSE(curve.Closed);
  EXPECT_GT(curve.Points.size(), 50u);
  for (const PlanePoint& p : curve.Points) {
    const SpacePoint s = SpaceOf(Axis::Y, geometry.Level, p);
    EXPECT_EQ(s.Y, 1.0);
    EXPECT_NEAR(2 * s.Z - s.X * s.X + s.Y * s.Y, 0, 0.02) << p;
  }
  // From where it leaves the box's top, z = 3 at x = -sqrt(7), to where it comes back.
  EXPECT_NEAR(std::abs(curve.Points.front().Across - curve.Points.back().Across),
              2 * std::sqrt(7.0), 0.05);
}

// A state that keeps no shape draws and describes every section as one that does, and leaves
// its geometry empty: traced curves, a traced lone point, touching points and lines.
TEST(SectionGeometry, WithoutTheShapeTheSamePixelsAndWords) {
  struct Case {
    const char* expr;
    Axis axis;
    int offset;
  };
  const Case cases[] = {
      {"2*z-x^2+y^2", Axis::Z, 13},           // two branches
      {"x^2+y^2+z^2-6.25", Axis::Y, 26},      // a circle
      {"x^2+y^2/4-z^2", Axis::Z, 0},          // the cone's vertex
      {"(x^2+y^2+z^2-6.25)^2", Axis::Z, 26},  // a touching circle
      {"x^2+y^2+z^2-6.25", Axis::Z, 65},      // a tangent point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expr) + " " + AxisLetter(c.axis) + " " + std::to_string(c.offset));
    SectionObserver view;
    SectionState kept = testing::DesignState(5, c.expr);
    kept.Parameters.Resolution = 20;
    Canvas shaped(kept.ClientWidth, kept.ClientHeight);
    const SectionResult withShape = DrawSection(kept, shaped, view, c.axis, c.offset, clBlue);
    EXPECT_FALSE(kept.LastGeometry.Empty());
    SectionState pixels = testing::DesignState(5, c.expr);
    pixels.Parameters.Resolution = 20;
    pixels.KeepShape = false;
    Canvas plain(pixels.ClientWidth, pixels.ClientHeight);
    EXPECT_EQ(DrawSection(pixels, plain, view, c.axis, c.offset, clBlue), withShape);
    EXPECT_TRUE(plain.ToImage() == shaped.ToImage());
    EXPECT_TRUE(pixels.LastGeometry.Empty());
  }
}

}  // namespace
}  // namespace sections
