#pragma once

#include <vector>

#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace sections {

// A subpath of an SVG path's data: its points in order, and whether it ends closed (Z, or back
// on its first point).
struct SvgSubpath {
  QPolygonF Points;
  bool Closed = false;
};

// The subpaths of path data made of absolute moves, lines, cubic curves and closes ("M1,2 L3,4
// C5,6 7,8 9,10 Z"), as the SVG generator writes them; a cubic curve as points along it, at
// every sixteenth of its parameter.
inline std::vector<SvgSubpath> SvgSubpaths(QStringView data) {
  std::vector<SvgSubpath> subpaths;
  const QStringList words = data.toString().split(u' ', Qt::SkipEmptyParts);
  QChar command = u'M';
  std::vector<QPointF> cubic;  // the current point and the control points read so far
  for (QString word : words) {
    if (word.front().isLetter()) {
      command = word.front();
      word.remove(0, 1);
    }
    if (command == u'Z' || command == u'z') {
      if (!subpaths.empty()) subpaths.back().Closed = true;
      continue;
    }
    const QStringList xy = word.split(u',');
    const QPointF point(xy.value(0).toDouble(), xy.value(1).toDouble());
    if (command == u'M' || subpaths.empty()) {
      subpaths.push_back({});
      command = u'L';  // further pairs after a move are lines
    }
    QPolygonF& points = subpaths.back().Points;
    if (command != u'C') {
      points.append(point);
      continue;
    }
    if (cubic.empty()) cubic.push_back(points.back());
    cubic.push_back(point);
    if (cubic.size() < 4) continue;
    for (int i = 1; i <= 16; ++i) {
      const double t = i / 16.0;
      const double u = 1 - t;
      points.append(u * u * u * cubic[0] + 3 * u * u * t * cubic[1] + 3 * u * t * t * cubic[2] +
                    t * t * t * cubic[3]);
    }
    cubic.clear();
  }
  for (SvgSubpath& subpath : subpaths) {
    if (subpath.Points.size() > 2 && subpath.Points.front() == subpath.Points.back()) {
      subpath.Closed = true;
      subpath.Points.removeLast();
    }
  }
  return subpaths;
}

inline std::vector<QPolygonF> PathPoints(QStringView data) {
  std::vector<QPolygonF> points;
  for (const SvgSubpath& subpath : SvgSubpaths(data)) points.push_back(subpath.Points);
  return points;
}

}  // namespace sections
