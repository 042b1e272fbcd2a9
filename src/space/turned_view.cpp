/*
 * Turns a box, the curves and points in it and an optional highlighted plane into a display list
 * for one camera. Lines and dots are projected, faded by depth and collected in bands; the bands
 * go into the list from far to near, so list order does the work of a depth test. Labels are
 * appended after the strokes and therefore lie over them, and two background polygons at the very
 * end mask what sticks out to the right and below. One projection, built per call, is shared by
 * reference, so strokes and labels agree on positions and depths.
 */
#include "space/turned_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>

namespace sections {

namespace {

constexpr double kEdgeWidth = 1;
constexpr double kSectionWidth = 1;
constexpr double kDotWidth = 3;
constexpr double kOverlayWidth = 3;
// Points of a curve closer than this to the last one kept are left out: the line stays within
// this of every point it passes through.
constexpr double kKeepSpacing = 0.5;
// A straight line of the box is cut into this many pieces, each faded by its own depth.
constexpr int kStraightPieces = 16;
// Used both to measure a label and to name its font in the list, so the overlap test works with
// the font that is asked for.
constexpr const char* kFontName = "Arial";
// Half an axis shorter than this on the picture has no numbers.
constexpr double kShortestNumberedAxis = 24;

// The strokes of each depth band, painted from the farthest band to the nearest.
class BandedStrokes {
 public:
  BandedStrokes(const Projection& projection, TColor background)
      : projection_(projection), background_(background) {}

  // A polyline through points of space, in color, width pixels wide; cut where its depth band
  // changes, each piece in its band's shade.
  void Polyline(std::span<const SpacePoint> points, TColor color, double width) {
    // The first point is read unconditionally below, so an empty curve has to leave here.
    if (points.empty()) return;
    std::vector<PointF> run;
    int runBand = -1;
    ScreenPoint last = projection_.Project(points.front());
    run.push_back({last.X, last.Y});
    for (std::size_t i = 1; i < points.size(); ++i) {
      const ScreenPoint next = projection_.Project(points[i]);
      const double dx = next.X - run.back().X;
      const double dy = next.Y - run.back().Y;
      // The final point is kept however close it is, so a curve reaches its true end and a closed
      // one meets its start.
      const bool isLast = i + 1 == points.size();
      if (!isLast && dx * dx + dy * dy < kKeepSpacing * kKeepSpacing) continue;
      // A segment takes the band of its mean depth: a mean of -0.05 gives band 3, one of 0.05
      // gives band 4, and the line is cut between two such segments.
      const int band = DepthBand((last.Depth + next.Depth) / 2);
      if (runBand >= 0 && band != runBand) {
        Add(runBand, std::move(run), color, width);
        // The new piece starts at the point where the old one ended; without it a gap of one
        // segment would show at each change of band.
        run = {{last.X, last.Y}};
      }
      runBand = band;
      run.push_back({next.X, next.Y});
      last = next;
    }
    // No segment was drawn, so the curve had a single point; it becomes a one-point stroke in the
    // band of its own depth.
    if (runBand < 0) runBand = DepthBand(last.Depth);
    Add(runBand, std::move(run), color, width);
  }

  // A straight line from a to b, faded along its length.
  void Straight(const SpacePoint& a, const SpacePoint& b, TColor color, double width) {
    // One more point than pieces, as both ends are included. Polyline joins neighbouring pieces of
    // the same band again, so a line at even depth stays one stroke.
    std::array<SpacePoint, kStraightPieces + 1> points;
    for (int k = 0; k <= kStraightPieces; ++k) {
      const double t = static_cast<double>(k) / kStraightPieces;
      points[k] = {a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y), a.Z + t * (b.Z - a.Z)};
    }
    Polyline(points, color, width);
  }

  // A stroke of a single point, so that dots are sorted by depth together with the lines.
  void Dot(const SpacePoint& p, TColor color, double width) {
    const ScreenPoint s = projection_.Project(p);
    Add(DepthBand(s.Depth), {{s.X, s.Y}}, color, width);
  }

  // Within a band the strokes keep the order in which they were added, so there a later one covers
  // an earlier one. The strokes are moved out and the bands left empty, so a second call would
  // append nothing.
  void AppendTo(DisplayList& list) {
    for (int band = kDepthBands - 1; band >= 0; --band) {
      for (DisplayList::Op& op : bands_[band]) list.Ops.push_back(std::move(op));
      bands_[band].clear();
    }
  }

 private:
  void Add(int band, std::vector<PointF> points, TColor color, double width) {
    bands_[band].push_back(
        DisplayList::Stroke{std::move(points), Faded(color, background_, band), width});
  }

  // Held by reference: the projection must outlive this object.
  const Projection& projection_;
  TColor background_;
  std::array<std::vector<DisplayList::Op>, kDepthBands> bands_;
};

// The axes are numbered 0 for X and 1 for Y; any other number is taken as Z.
SpacePoint AxisPoint(int axis, double value) {
  SpacePoint p;
  (axis == 0 ? p.X : axis == 1 ? p.Y : p.Z) = value;
  return p;
}

// The box reaches from -count to +count along the axis, in scale units.
int CountOf(const SpaceBox& box, int axis) {
  return axis == 0 ? box.CountX : axis == 1 ? box.CountY : box.CountZ;
}

void DrawBoxAndAxes(BandedStrokes& strokes, const SpaceBox& box) {
  const double cx = box.CountX, cy = box.CountY, cz = box.CountZ;
  // The twelve edges: four along each axis.
  for (const double s : {-1.0, 1.0}) {
    for (const double t : {-1.0, 1.0}) {
      strokes.Straight({-cx, s * cy, t * cz}, {cx, s * cy, t * cz}, clOlive, kEdgeWidth);
      strokes.Straight({s * cx, -cy, t * cz}, {s * cx, cy, t * cz}, clOlive, kEdgeWidth);
      strokes.Straight({s * cx, t * cy, -cz}, {s * cx, t * cy, cz}, clOlive, kEdgeWidth);
    }
  }
  for (int axis = 0; axis < 3; ++axis) {
    const int count = CountOf(box, axis);
    strokes.Straight(AxisPoint(axis, -count), AxisPoint(axis, count), clOlive, kEdgeWidth);
    // Both ends and the origin are included: a count of 5 gives 11 dots. They are added after the
    // axis line, so in a shared band they lie on top of it.
    for (int k = -count; k <= count; ++k) strokes.Dot(AxisPoint(axis, k), clBlack, kDotWidth);
  }
}

// The numbers and letters, placed so that none overlaps another.
class Labels {
 public:
  Labels(const Projection& projection, TColor background, DisplayList& list)
      : projection_(projection), background_(background), list_(list) {}

  // Place gives way to labels already there, so the order of calls is the order of priority: all
  // three letters first, then the numbers of Y, Z and X.
  void Axes(const SpaceBox& box) {
    const QFont letterFont = FontOf(kLetterPixels);
    const QFont numberFont = FontOf(kNumberPixels);
    const QFontMetricsF letterMetrics(letterFont);
    const QFontMetricsF numberMetrics(numberFont);
    const char* const letters[3] = {"X", "Y", "Z"};
    std::array<PointF, 3> direction{};
    std::array<double, 3> unitLength{};
    for (int axis = 0; axis < 3; ++axis) {
      const PointF origin = projection_.ScreenOf({});
      const PointF unit = projection_.ScreenOf(AxisPoint(axis, 1));
      const double dx = unit.X - origin.X, dy = unit.Y - origin.Y;
      // Pixels covered by the first unit from the origin. It stands for the whole axis when the
      // spacing of the numbers is chosen.
      unitLength[axis] = std::hypot(dx, dy);
      // An axis seen end on has no direction on the picture, and dividing by its length would
      // fail; its letter then goes up and to the right.
      direction[axis] = unitLength[axis] > 1e-9
                            ? PointF{dx / unitLength[axis], dy / unitLength[axis]}
                            : PointF{std::sqrt(0.5), -std::sqrt(0.5)};
      const SpacePoint end = AxisPoint(axis, CountOf(box, axis));
      Place(letters[axis], letterMetrics, kLetterPixels, end, direction[axis]);
    }
    for (int axis : {1, 2, 0}) {
      // An axis seen nearly end on would pile its numbers on one another.
      const int count = CountOf(box, axis);
      // With 4 pixels to a unit and a count of 5 the half axis is 20 pixels long and stays without
      // numbers.
      if (unitLength[axis] * count < kShortestNumberedAxis) continue;
      const PointF d = direction[axis];
      PointF normal{-d.Y, d.X};
      // Of the two perpendiculars the one pointing down is taken, or the one to the right for a
      // vertical axis, so an axis keeps its numbers on the same side whichever way it points.
      if (normal.Y < 0 || (normal.Y == 0 && normal.X < 0)) normal = {-normal.X, -normal.Y};
      // The negative end has the most digits and the minus sign, so no other number on the axis
      // needs more room.
      const QSizeF widest = numberMetrics.size(0, QString::number(-count));
      // The extent of that label's box measured along the axis, plus a gap of 4: a box of 20 by 15
      // on direction (0.6, 0.8) needs 12 + 12 + 4 = 28 pixels.
      const double along = std::abs(d.X) * widest.width() + std::abs(d.Y) * widest.height() + 4;
      const int step = NumberStep(unitLength[axis], along);
      // Starts at step, so zero is not labelled, and a step beyond count leaves the axis without
      // numbers. Working outwards lets the numbers nearer the origin win a conflict.
      for (int k = step; k <= count; k += step) {
        for (const int value : {k, -k}) {
          Place(std::to_string(value), numberMetrics, kNumberPixels, AxisPoint(axis, value),
                normal);
        }
      }
    }
  }

 private:
  static QFont FontOf(int pixels) {
    QFont font(QString::fromLatin1(kFontName));
    font.setPixelSize(pixels);
    return font;
  }

  // The smallest of 1, 2, 5, 10, 20, ... units that sets the numbers at least minimum pixels
  // apart.
  static int NumberStep(double unit, double minimum) {
    // With 12 pixels to a unit and a minimum of 28, steps 1 and 2 give 12 and 24, so 5 is returned
    // with 60. The bound on power also ends the search for a tiny unit.
    for (int power = 1; power < 1000000; power *= 10) {
      for (const int mantissa : {1, 2, 5}) {
        if (mantissa * power * unit >= minimum) return mantissa * power;
      }
    }
    return 1000000;
  }

  // The text beside the point at, away from it along away (a unit vector on the picture) so far
  // that its box clears the point; skipped where it would overlap a label already placed.
  void Place(const std::string& text, const QFontMetricsF& metrics, int pixels,
             const SpacePoint& at, PointF away) {
    const ScreenPoint s = projection_.Project(at);
    const QString chars = QString::fromStdString(text);
    const double width = metrics.horizontalAdvance(chars);
    const double height = metrics.ascent() + metrics.descent();
    // Half the box's extent along away, plus 6: straight down with a height of 16 the centre lies
    // 14 pixels below the point and the box's top edge 6.
    const double clear = std::abs(away.X) * width / 2 + std::abs(away.Y) * height / 2 + 6;
    const double centreX = s.X + away.X * clear;
    const double centreY = s.Y + away.Y * clear;
    const QRectF box(centreX - width / 2, centreY - height / 2, width, height);
    for (const QRectF& other : placed_) {
      // Grown by a pixel on each side, so labels also keep a small gap between them.
      if (box.adjusted(-1, -1, 1, 1).intersects(other)) return;
    }
    placed_.push_back(box);
    // The height passed is that of the baseline, the box's top plus the ascent, not the top
    // itself.
    list_.Ops.push_back(DisplayList::Label{box.left(), box.top() + metrics.ascent(), text,
                                           kFontName, pixels,
                                           Faded(clBlack, background_, DepthBand(s.Depth))});
  }

  const Projection& projection_;
  TColor background_;
  DisplayList& list_;
  std::vector<QRectF> placed_;
};

// Half the plane's width and height come from the two axes that lie in it: Y and Z for X, X and Z
// for Y, X and Y for Z. The first corner is repeated at the end, so consecutive pairs give all
// four sides.
std::vector<SpacePoint> PlaneOutline(const SpaceBox& box, Axis axis, double level) {
  const auto lift = [&](double across, double up) { return Lift(axis, level, across, up); };
  const double a = axis == Axis::X ? box.CountY : box.CountX;
  const double u = axis == Axis::Z ? box.CountY : box.CountZ;
  return {lift(-a, -u), lift(a, -u), lift(a, u), lift(-a, u), lift(-a, -u)};
}

// Called after the sections are added, so the highlight covers them within a band, while section
// strokes in a nearer band still pass in front of it.
void DrawOverlay(BandedStrokes& strokes, const SpaceBox& box, const SpaceOverlay& overlay) {
  const std::vector<SpacePoint> outline = PlaneOutline(box, overlay.Axis, overlay.Level);
  for (std::size_t k = 0; k + 1 < outline.size(); ++k)
    strokes.Straight(outline[k], outline[k + 1], clWhite, kEdgeWidth);
  // Where the plane meets the other two coordinate planes.
  const double a = overlay.Axis == Axis::X ? box.CountY : box.CountX;
  const double u = overlay.Axis == Axis::Z ? box.CountY : box.CountZ;
  strokes.Straight(Lift(overlay.Axis, overlay.Level, -a, 0),
                   Lift(overlay.Axis, overlay.Level, a, 0), clWhite, kEdgeWidth);
  strokes.Straight(Lift(overlay.Axis, overlay.Level, 0, -u),
                   Lift(overlay.Axis, overlay.Level, 0, u), clWhite, kEdgeWidth);
  for (const std::vector<SpacePoint>& curve : overlay.Curves)
    strokes.Polyline(curve, clWhite, kOverlayWidth);
  for (const SpacePoint& p : overlay.Points) strokes.Dot(p, clWhite, kOverlayWidth + 1);
}

}  // namespace

int DepthBand(double depth) {
  // Eight equal steps over -1 to 1: depth -1 gives 0 and depth 0 gives 4. Depth 1 gives 8, which
  // the clamp brings back to 7, as it does with depths outside the range.
  const int band = static_cast<int>(std::floor((depth + 1) / 2 * kDepthBands));
  return std::clamp(band, 0, kDepthBands - 1);
}

TColor Faded(TColor color, TColor background, int band) {
  // Band 0 keeps the pure colour and the last band reaches the full fade; the product is already a
  // double, so the division is not cut to whole numbers.
  const double fade = kFarthestFade * band / (kDepthBands - 1);
  const auto mix = [fade](unsigned c, unsigned b) {
    // The difference is taken in double because the channels are unsigned and would wrap where the
    // background is darker. At a fade of 0.6, 0 over 200 becomes 120.
    return static_cast<TColor>(std::lround(c + (static_cast<double>(b) - c) * fade));
  };
  return mix(RedOf(color), RedOf(background)) | mix(GreenOf(color), GreenOf(background)) << 8 |
         mix(BlueOf(color), BlueOf(background)) << 16;
}

double CurveTolerance(const SpaceBox& box, const Camera& camera, int width, int height) {
  const Projection projection(camera, box, PictureArea(width, height));
  // At 50 pixels to the unit at most, a quarter of a pixel is 0.005 units. The result holds only
  // for this camera, box and picture size.
  return kCurveTolerancePx / projection.LargestUnitPx();
}

DisplayList DrawTurnedView(const TurnedScene& scene, const Camera& camera) {
  const Projection projection(camera, scene.Box, PictureArea(scene.Width, scene.Height));
  DisplayList list;
  list.Ops.push_back(DisplayList::Fill{scene.Background});
  BandedStrokes strokes(projection, scene.Background);
  DrawBoxAndAxes(strokes, scene.Box);
  for (const SpaceSection* section : scene.Sections) {
    for (const std::vector<SpacePoint>& curve : section->Curves)
      strokes.Polyline(curve, section->Color, kSectionWidth);
    for (const SpacePoint& p : section->Points) strokes.Dot(p, section->Color, kDotWidth);
  }
  if (scene.Overlay) DrawOverlay(strokes, scene.Box, *scene.Overlay);
  // Must come after the last stroke is added and before the labels write to the list directly.
  strokes.AppendTo(list);
  Labels labels(projection, scene.Background, list);
  labels.Axes(scene.Box);
  // A zoomed box ends at the picture area's edge, clear of the commands and the labels beside it.
  const QRect area = PictureArea(scene.Width, scene.Height).toAlignedRect();
  // Left plus width is the first column outside the area; QRect::right() would give one less.
  const int right = area.left() + area.width(), bottom = area.top() + area.height();
  const TPen none{scene.Background, 1, PenStyle::Clear};
  list.Ops.push_back(DisplayList::Polygon{
      {{right, 0}, {scene.Width, 0}, {scene.Width, scene.Height}, {right, scene.Height}},
      none,
      scene.Background});
  list.Ops.push_back(
      DisplayList::Polygon{{{0, bottom}, {right, bottom}, {right, scene.Height}, {0, scene.Height}},
                           none,
                           scene.Background});
  return list;
}

}  // namespace sections
