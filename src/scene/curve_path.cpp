#include "scene/curve_path.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <set>
#include <utility>
#include <vector>

namespace sections {

namespace {

double Length(QPointF v) {
  return std::hypot(v.x(), v.y());
}

double DistanceToSegment(QPointF p, QPointF a, QPointF b) {
  const QPointF d = b - a;
  const double squared = d.x() * d.x() + d.y() * d.y();
  const double t =
      squared > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / squared, 0.0, 1.0) : 0.0;
  return Length(p - (a + t * d));
}

// The indices of the points of line that keep it within tolerance of every point it passes
// through (Douglas-Peucker), the first and the last kept, in order.
std::vector<qsizetype> KeptPoints(const QPolygonF& line, double tolerance) {
  if (line.size() <= 2) {
    std::vector<qsizetype> all;
    for (qsizetype i = 0; i < line.size(); ++i) all.push_back(i);
    return all;
  }
  std::vector<bool> keep(static_cast<std::size_t>(line.size()), false);
  keep.front() = keep.back() = true;
  std::vector<std::pair<qsizetype, qsizetype>> spans{{0, line.size() - 1}};
  while (!spans.empty()) {
    const auto [first, last] = spans.back();
    spans.pop_back();
    const QPointF a = line[first];
    const QPointF d = line[last] - a;
    const double length = Length(d);
    double farthest = -1;
    qsizetype at = first;
    for (qsizetype i = first + 1; i < last; ++i) {
      const QPointF v = line[i] - a;
      const double distance =
          length > 0 ? std::abs(d.x() * v.y() - d.y() * v.x()) / length : Length(v);
      if (distance > farthest) {
        farthest = distance;
        at = i;
      }
    }
    if (farthest > tolerance) {
      keep[static_cast<std::size_t>(at)] = true;
      spans.push_back({first, at});
      spans.push_back({at, last});
    }
  }
  std::vector<qsizetype> kept;
  for (qsizetype i = 0; i < line.size(); ++i) {
    if (keep[static_cast<std::size_t>(i)]) kept.push_back(i);
  }
  return kept;
}

struct Cubic {
  QPointF From, First, Second, To;
  QPointF At(double t) const {
    const double s = 1 - t;
    return s * s * s * From + 3 * s * s * t * First + 3 * s * t * t * Second + t * t * t * To;
  }
};

// A smooth curve through the kept points of line: knots are indices into line, a closed line
// ending on its first point again.
class SmoothCurve {
 public:
  SmoothCurve(const QPolygonF& line, std::vector<qsizetype> knots, bool closed, double tolerance)
      : line_(line), knots_(std::move(knots)), closed_(closed), tolerance_(tolerance) {
    // Each pass adds, to every piece that strays too far, the point of its span farthest from
    // it; a piece with no point left between its ends becomes straight.
    for (bool refined = true; refined;) {
      refined = false;
      std::vector<qsizetype> added;
      for (std::size_t k = 0; k + 1 < knots_.size(); ++k) {
        if (straight_.count(knots_[k]) != 0) continue;
        const auto [stray, farthest] = Stray(k);
        if (stray <= tolerance_) continue;
        if (farthest < 0) {
          straight_.insert(knots_[k]);
        } else {
          added.push_back(farthest);
        }
        refined = true;
      }
      knots_.insert(knots_.end(), added.begin(), added.end());
      std::sort(knots_.begin(), knots_.end());
    }
  }

  QPainterPath Path() const {
    QPainterPath path;
    path.moveTo(line_[knots_.front()]);
    for (std::size_t k = 0; k + 1 < knots_.size(); ++k) {
      if (straight_.count(knots_[k]) != 0) {
        path.lineTo(line_[knots_[k + 1]]);
        continue;
      }
      const Cubic piece = Piece(k);
      path.cubicTo(piece.First, piece.Second, piece.To);
    }
    if (closed_) path.closeSubpath();
    return path;
  }

 private:
  // The knot before the k-th and after the (k + 1)-th, round a closed line, or mirrored at an
  // open end.
  QPointF Before(std::size_t k) const {
    if (k > 0) return line_[knots_[k - 1]];
    if (closed_ && knots_.size() > 2) return line_[knots_[knots_.size() - 2]];
    return 2 * line_[knots_[k]] - line_[knots_[k + 1]];
  }
  QPointF After(std::size_t k) const {
    if (k + 2 < knots_.size()) return line_[knots_[k + 2]];
    if (closed_ && knots_.size() > 2) return line_[knots_[1]];
    return 2 * line_[knots_[k + 1]] - line_[knots_[k]];
  }

  // The piece from the k-th knot to the next: the centripetal Catmull-Rom spline's, as a cubic
  // Bezier (alpha 1/2, so that it neither loops nor overshoots where the knots' spacing changes).
  Cubic Piece(std::size_t k) const {
    const QPointF p0 = Before(k);
    const QPointF p1 = line_[knots_[k]];
    const QPointF p2 = line_[knots_[k + 1]];
    const QPointF p3 = After(k);
    const double a = Length(p1 - p0);  // the squares of the spline's root distances
    const double b = Length(p2 - p1);
    const double c = Length(p3 - p2);
    const double ra = std::sqrt(a);
    const double rb = std::sqrt(b);
    const double rc = std::sqrt(c);
    Cubic piece{p1, p1, p2, p2};
    if (b == 0) return piece;
    if (a > 0)
      piece.First = (a * p2 - b * p0 + (2 * a + 3 * ra * rb + b) * p1) / (3 * ra * (ra + rb));
    if (c > 0)
      piece.Second = (c * p1 - b * p3 + (2 * c + 3 * rc * rb + b) * p2) / (3 * rc * (rc + rb));
    return piece;
  }

  // How far the k-th piece strays from the line through the points of its span, either way, and
  // the point between its ends farthest from it (-1 when there is none).
  std::pair<double, qsizetype> Stray(std::size_t k) const {
    constexpr int kSamples = 16;
    const Cubic piece = Piece(k);
    const qsizetype first = knots_[k];
    const qsizetype last = knots_[k + 1];
    QPolygonF samples;
    for (int i = 0; i <= kSamples; ++i) samples.append(piece.At(static_cast<double>(i) / kSamples));
    double stray = 0;
    for (const QPointF& s : samples) {
      double nearest = Length(s - line_[first]);
      for (qsizetype i = first; i < last; ++i)
        nearest = std::min(nearest, DistanceToSegment(s, line_[i], line_[i + 1]));
      stray = std::max(stray, nearest);
    }
    double farthest = -1;
    qsizetype at = -1;
    for (qsizetype i = first + 1; i < last; ++i) {
      double nearest = Length(line_[i] - samples.front());
      for (qsizetype j = 0; j + 1 < samples.size(); ++j)
        nearest = std::min(nearest, DistanceToSegment(line_[i], samples[j], samples[j + 1]));
      if (nearest > farthest) {
        farthest = nearest;
        at = i;
      }
    }
    return {std::max(stray, farthest), at};
  }

  const QPolygonF& line_;
  std::vector<qsizetype> knots_;
  bool closed_;
  double tolerance_;
  std::set<qsizetype> straight_;  // the pieces, by their first knot, drawn as straight lines
};

}  // namespace

QPainterPath CurvePath(const QPolygonF& points, bool closed, CurveForm form, double tolerance) {
  QPainterPath path;
  if (points.isEmpty()) return path;
  // A closed curve is simplified from its first point round to it again.
  QPolygonF line = points;
  if (closed) line.append(line.front());
  std::vector<qsizetype> kept = KeptPoints(line, tolerance);
  if (form == CurveForm::Smooth && kept.size() > 2) {
    return SmoothCurve(line, std::move(kept), closed, tolerance).Path();
  }
  if (closed && kept.size() > 1) kept.pop_back();
  path.moveTo(line[kept.front()]);
  for (std::size_t i = 1; i < kept.size(); ++i) path.lineTo(line[kept[i]]);
  if (closed) path.closeSubpath();
  return path;
}

}  // namespace sections
