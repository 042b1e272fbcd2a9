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

// The subpaths of path data made of absolute moves, lines and closes ("M1,2 L3,4 Z"), as the
// SVG generator writes them.
inline std::vector<SvgSubpath> SvgSubpaths(QStringView data) {
  std::vector<SvgSubpath> subpaths;
  const QStringList words = data.toString().split(u' ', Qt::SkipEmptyParts);
  for (QString word : words) {
    const QChar command = word.front();
    if (command == u'Z' || command == u'z') {
      if (!subpaths.empty()) subpaths.back().Closed = true;
      continue;
    }
    if (command.isLetter()) word.remove(0, 1);
    const QStringList xy = word.split(u',');
    const QPointF point(xy.value(0).toDouble(), xy.value(1).toDouble());
    if (command == u'M' || subpaths.empty()) subpaths.push_back({});
    subpaths.back().Points.append(point);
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
