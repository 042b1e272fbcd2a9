// A curve's path in straight lines or smooth, against the line through its points: within the
// tolerance either way, whatever the points' shape, and through the points where they turn.
#include "scene/curve_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <QPainterPath>
#include <QPolygonF>

#include <gtest/gtest.h>

namespace sections {
namespace {

double DistanceToSegment(QPointF p, QPointF a, QPointF b) {
  const QPointF d = b - a;
  const double squared = QPointF::dotProduct(d, d);
  const double t = squared > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / squared, 0.0, 1.0) : 0;
  const QPointF off = p - (a + t * d);
  return std::hypot(off.x(), off.y());
}

double DistanceToLine(QPointF p, const QPolygonF& line) {
  double nearest = std::hypot(p.x() - line.front().x(), p.y() - line.front().y());
  for (qsizetype i = 0; i + 1 < line.size(); ++i)
    nearest = std::min(nearest, DistanceToSegment(p, line[i], line[i + 1]));
  return nearest;
}

// The path's points, its cubic pieces at every 64th of their parameter, and how many pieces are
// cubic.
QPolygonF Walked(const QPainterPath& path, int* cubics) {
  QPolygonF points;
  *cubics = 0;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.type != QPainterPath::CurveToElement) {
      points.append(QPointF(e));
      continue;
    }
    ++*cubics;
    const QPointF p0 = points.back();
    const QPointF p1(e);
    const QPointF p2(path.elementAt(i + 1));
    const QPointF p3(path.elementAt(i + 2));
    for (int k = 1; k <= 64; ++k) {
      const double t = k / 64.0;
      const double u = 1 - t;
      points.append(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
    }
    i += 2;
  }
  return points;
}

struct ShapeCase {
  const char* name;
  QPolygonF points;
  bool closed;
};

std::vector<ShapeCase> Shapes() {
  QPolygonF circle;
  for (int k = 0; k < 120; ++k) {
    const double t = 2 * std::numbers::pi * k / 120;
    circle.append(QPointF(100 + 40 * std::cos(t), 100 + 40 * std::sin(t)));
  }
  QPolygonF stairs;  // a touching line's pixel steps
  for (int k = 0; k < 20; ++k) stairs << QPointF(k + 0.5, k / 2 + 0.5);
  QPolygonF zigzag;
  for (int k = 0; k < 12; ++k) zigzag << QPointF(3 * k, k % 2 == 0 ? 0 : 2.5);
  QPolygonF corner;
  for (int k = 0; k <= 10; ++k) corner << QPointF(k, 0);
  for (int k = 1; k <= 10; ++k) corner << QPointF(10, k);
  return {
      {"a circle", circle, true},
      {"an arc", circle.mid(0, 50), false},
      {"pixel stairs", stairs, false},
      {"a zigzag", zigzag, false},
      {"a right angle", corner, false},
      {"a square", QPolygonF({{0, 0}, {8, 0}, {8, 8}, {0, 8}}), true},
      {"two points", QPolygonF({{0, 0}, {3, 4}}), false},
  };
}

// Every point of the path lies within the tolerance of the points' line, and every point of that
// line within the tolerance of the path; smooth paths are cubic where the points curve.
TEST(CurvePath, StaysWithinTheToleranceOfItsPoints) {
  constexpr double kTolerance = 0.1;
  for (const ShapeCase& c : Shapes()) {
    QPolygonF line = c.points;
    if (c.closed) line.append(line.front());
    for (const CurveForm form : {CurveForm::Lines, CurveForm::Smooth}) {
      const std::string what =
          std::string(c.name) + (form == CurveForm::Smooth ? ", smooth" : ", lines");
      int cubics = 0;
      QPolygonF walked = Walked(CurvePath(c.points, c.closed, form, kTolerance), &cubics);
      ASSERT_FALSE(walked.isEmpty()) << what;
      EXPECT_EQ(walked.front(), c.points.front()) << what;
      if (c.closed) walked.append(walked.front());
      double farthest = 0;
      for (const QPointF& p : walked) farthest = std::max(farthest, DistanceToLine(p, line));
      for (const QPointF& p : line) farthest = std::max(farthest, DistanceToLine(p, walked));
      EXPECT_LE(farthest, kTolerance + 1e-9) << what;
      if (form == CurveForm::Lines) {
        EXPECT_EQ(cubics, 0) << what;
      }
    }
  }
  int cubics = 0;
  Walked(CurvePath(Shapes()[0].points, true, CurveForm::Smooth, kTolerance), &cubics);
  EXPECT_GT(cubics, 8);  // a circle is drawn in arcs, not in chords
}

}  // namespace
}  // namespace sections
