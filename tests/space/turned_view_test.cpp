#include "space/turned_view.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include "scene/picture_file.h"

namespace sections {
namespace {

constexpr double kDegree = std::numbers::pi / 180;

template <typename Op>
std::vector<Op> OpsOf(const DisplayList& list) {
  std::vector<Op> ops;
  for (const DisplayList::Op& op : list.Ops) {
    if (const Op* o = std::get_if<Op>(&op)) ops.push_back(*o);
  }
  return ops;
}

QRectF BoxOf(const DisplayList::Label& label) {
  QFont font(QString::fromStdString(label.FontName));
  font.setPixelSize(label.PixelSize);
  const QFontMetricsF metrics(font);
  const QString text = QString::fromStdString(label.Chars);
  return QRectF(label.X, label.Y - metrics.ascent(), metrics.horizontalAdvance(text),
                metrics.ascent() + metrics.descent());
}

TEST(TurnedViewTest, NumbersAndLettersNeverOverlap) {
  // The boxes of the scales 2, 5, 20 and 100 at the design size.
  const SpaceBox boxes[] = {{1, 2, 1}, {3, 5, 3}, {1, 20, 1}, {1, 100, 1}};
  for (const SpaceBox& box : boxes) {
    for (double azimuth = 0; azimuth < 360; azimuth += 20) {
      for (double elevation = -90; elevation <= 90; elevation += 15) {
        for (const double zoom : {0.25, 1.0, 3.0}) {
          const DisplayList list = DrawTurnedView({.Box = box, .Sections = {}},
                                                  Camera{azimuth, elevation, zoom, zoom > 2});
          const std::vector<DisplayList::Label> labels = OpsOf<DisplayList::Label>(list);
          for (std::size_t i = 0; i < labels.size(); ++i) {
            for (std::size_t j = i + 1; j < labels.size(); ++j) {
              EXPECT_FALSE(BoxOf(labels[i]).intersects(BoxOf(labels[j])))
                  << labels[i].Chars << " and " << labels[j].Chars << " at " << azimuth << '/'
                  << elevation << " zoom " << zoom << " N " << box.CountY;
            }
          }
        }
      }
    }
  }
}

std::vector<std::string> Texts(const DisplayList& list) {
  std::vector<std::string> texts;
  for (const DisplayList::Label& label : OpsOf<DisplayList::Label>(list))
    texts.push_back(label.Chars);
  return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(TurnedViewTest, AnAxisSeenEndOnHasNoNumbersButKeepsItsLetter) {
  // From above the z axis of {1, 2, 3} is a point, from the side at azimuth 0 the x axis of
  // {3, 2, 1}; only those axes reach 3.
  for (const Camera camera : {Camera{0, 90}, Camera{0, -90}}) {
    const std::vector<std::string> texts =
        Texts(DrawTurnedView({.Box = {1, 2, 3}, .Sections = {}}, camera));
    for (const char* label : {"X", "Y", "Z", "1", "-1", "2", "-2"}) EXPECT_TRUE(Has(texts, label));
    EXPECT_FALSE(Has(texts, "-3"));
    EXPECT_FALSE(Has(texts, "3"));
  }
  const std::vector<std::string> side =
      Texts(DrawTurnedView({.Box = {3, 2, 1}, .Sections = {}}, Camera{0, 0}));
  for (const char* label : {"X", "Y", "Z", "1", "-1", "2", "-2"}) EXPECT_TRUE(Has(side, label));
  EXPECT_FALSE(Has(side, "-3"));
  for (const SpaceBox box : {SpaceBox{1, 2, 3}, SpaceBox{3, 2, 1}}) {
    EXPECT_TRUE(Has(Texts(DrawTurnedView({.Box = box, .Sections = {}}, Camera{30, 20})), "-3"));
  }
}

TEST(TurnedViewTest, FartherPartsAreFainterAndDrawnFirst) {
  EXPECT_EQ(Faded(clRed, clGray, 0), clRed);
  EXPECT_EQ(Faded(clBlack, clGray, kDepthBands - 1), 0x4D4D4Du);  // 0.6 of the way to 0x80
  EXPECT_EQ(DepthBand(-1), 0);
  EXPECT_EQ(DepthBand(1), kDepthBands - 1);
  EXPECT_EQ(DepthBand(0.01), kDepthBands / 2);
  // A line along the view: from above, z = 2 is nearer than z = -2. Its far end comes first.
  SpaceSection line{Axis::X, 0, clRed, {{}}, {}};
  for (int k = 0; k <= 600; ++k) line.Curves[0].push_back({0, k / 6000.0, -3 + k / 100.0});
  const std::vector<const SpaceSection*> sections{&line};
  const DisplayList list = DrawTurnedView({.Box = {3, 5, 3}, .Sections = sections}, Camera{0, 60});
  std::vector<TColor> reds;
  for (const DisplayList::Stroke& stroke : OpsOf<DisplayList::Stroke>(list)) {
    if (RedOf(stroke.Color) > GreenOf(stroke.Color) + 40) reds.push_back(stroke.Color);
  }
  ASSERT_GE(reds.size(), 3u);
  EXPECT_LT(RedOf(reds.front()), RedOf(reds.back()));
  for (std::size_t k = 1; k < reds.size(); ++k) EXPECT_GE(RedOf(reds[k]), RedOf(reds[k - 1]));
}

// The circle x^2 + y^2 = rho^2 of z = h drawn in the turned view: every pixel painted blue lies
// within a pixel and a quarter of the ellipse the projection gives (the line is a pixel wide,
// antialiased), and the ellipse is covered along its whole length.
TEST(TurnedViewTest, ACircleIsPaintedOnItsEllipse) {
  const SpaceBox box{3, 5, 3};
  const double rho = 1.6, h = 1.2;
  SpaceSection circle{Axis::Z, 0, clBlue, {{}}, {}};
  for (int k = 0; k <= 720; ++k)
    circle.Curves[0].push_back(
        {rho * std::cos(k * kDegree / 2), rho * std::sin(k * kDegree / 2), h});
  const std::vector<const SpaceSection*> sections{&circle};
  for (const double elevation : {90.0, 30.0, 0.0}) {
    const Camera camera{30, elevation};
    const TurnedScene scene{.Box = box, .Sections = sections};
    const QImage image = DrawingImage(DrawTurnedView(scene, camera), QSize(795, 548));
    const Projection projection(camera, box, PictureArea(795, 548));
    std::vector<PointF> ellipse;
    for (int k = 0; k < 3600; ++k)
      ellipse.push_back(projection.ScreenOf(
          {rho * std::cos(k * kDegree / 10), rho * std::sin(k * kDegree / 10), h}));
    const auto distance = [&](double x, double y) {
      double best = 1e9;
      for (const PointF& p : ellipse) best = std::min(best, std::hypot(p.X - x, p.Y - y));
      return best;
    };
    int blue = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.blue() < c.red() + 40) continue;  // a sixth of it or more the line's blue
        ++blue;
        EXPECT_LT(distance(x + 0.5, y + 0.5), 1.25) << x << ',' << y << " at " << elevation;
      }
    }
    // Nearer axes and edges may be drawn over it.
    int covered = 0, probes = 0;
    for (std::size_t k = 0; k < ellipse.size(); k += 20, ++probes) {
      const QColor c =
          image.pixelColor(static_cast<int>(ellipse[k].X), static_cast<int>(ellipse[k].Y));
      if (c.blue() > c.red() + 40) ++covered;
    }
    EXPECT_GE(covered, probes * 9 / 10) << elevation;
    EXPECT_GT(blue, 50) << elevation;
  }
}

}  // namespace
}  // namespace sections
