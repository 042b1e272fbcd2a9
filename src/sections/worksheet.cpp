#include "sections/worksheet.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageRanges>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include "sections/flat_view.h"
#include "sections/picture_texts.h"
#include "sections/section_state.h"

namespace sections {

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kMarginMm = 15;

// Sizes on the page, in points.
constexpr int kTitlePoints = 20;
constexpr int kEquationPoints = 15;
constexpr int kTextPoints = 11;
constexpr double kGap = 10;
constexpr double kLegendSwatch = 18;  // the length of a family's line in the legend
constexpr double kViewPadding = 3;    // around each view of an atlas

// The views of an atlas across a page: upright, and on its side.
constexpr int kAtlasColumnsUpright = 4;
constexpr int kAtlasColumnsSideways = 6;

bool UsesLetter(QLocale::Territory territory) {
  switch (territory) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Belize:
    case QLocale::CostaRica:
    case QLocale::ElSalvador:
    case QLocale::Guatemala:
    case QLocale::Honduras:
    case QLocale::Nicaragua:
    case QLocale::Panama:
    case QLocale::PuertoRico:
    case QLocale::DominicanRepublic:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
    case QLocale::Philippines:
      return true;
    default:
      return false;
  }
}

QFont PageFont(int points, bool bold = false) {
  QFont font(QString::fromLatin1(kTextFamily));
  // The painter draws in points, so a pixel of the font is a point of the page.
  font.setPixelSize(points);
  font.setBold(bold);
  return font;
}

// Where a display list draws: the smallest rectangle of canvas pixels that holds every
// operation but the fill of the whole canvas; the whole size when nothing is drawn.
QRectF DrawnBounds(const DisplayList& drawing, QSize size) {
  double left = std::numeric_limits<double>::max();
  double top = left;
  double right = std::numeric_limits<double>::lowest();
  double bottom = right;
  const auto add = [&](double x, double y) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  };
  const auto addPixels = [&](const std::vector<Point>& points) {
    for (const Point& p : points) {
      add(p.X, p.Y);
      add(p.X + 1, p.Y + 1);
    }
  };
  ForEachDrawn(drawing, [&](const DisplayList::Op& op) {
    if (const auto* polygon = std::get_if<DisplayList::Polygon>(&op)) {
      addPixels(polygon->Vertices);
    } else if (const auto* line = std::get_if<DisplayList::Polyline>(&op)) {
      addPixels(line->Points);
    } else if (const auto* ellipse = std::get_if<DisplayList::Ellipse>(&op)) {
      add(ellipse->Left, ellipse->Top);
      add(ellipse->Right, ellipse->Bottom);
    } else if (const auto* text = std::get_if<DisplayList::Text>(&op)) {
      add(text->X, text->Y);
      add(text->X + text->Width, text->Y + text->Height);
    } else if (const auto* curves = std::get_if<DisplayList::Curves>(&op)) {
      for (const DisplayList::Path& path : curves->Paths) {
        for (const DisplayList::CurvePoint& p : path.Points) add(p.X, p.Y);
      }
      for (const DisplayList::CurvePoint& p : curves->Dots) add(p.X, p.Y);
    }
  });
  if (left > right) return QRectF(QPointF(0, 0), QSizeF(size));
  // A little room for the width of the lines.
  return QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-2, -2, 2, 2);
}

// Draws the part content of a display list in paper colours, as large as it fits in target and
// centred there; nothing of it outside target.
void PaintPicture(QPainter& painter, const DisplayList& drawing, const QRectF& content,
                  const QRectF& target, CurveForm curves) {
  if (content.isEmpty() || target.isEmpty()) return;
  const double scale =
      std::min(target.width() / content.width(), target.height() / content.height());
  painter.save();
  painter.setClipRect(target);
  painter.translate(target.center());
  painter.scale(scale, scale);
  painter.translate(-content.center());
  PaintDrawing(painter, drawing, Colors::Paper, curves);
  painter.restore();
}

// Writes text in black from the top of rect, wrapped to its width (when draw); returns the
// height it takes.
double PaintText(QPainter& painter, const QRectF& rect, const QFont& font, const std::string& text,
                 int wrap, bool draw = true) {
  painter.setFont(font);
  painter.setPen(ToQColor(clBlack));
  const QString words = QString::fromStdString(text);
  const int flags = Qt::AlignLeft | Qt::AlignTop | wrap;
  const QRectF needed =
      painter.boundingRect(QRectF(rect.left(), rect.top(), rect.width(), 1e6), flags, words);
  if (draw)
    painter.drawText(QRectF(rect.left(), rect.top(), rect.width(), needed.height()), flags, words);
  return needed.height();
}

// The legend in one row from (left, top): the heading, then each family's line in its paper
// colour and its name.
void PaintLegend(QPainter& painter, const PictureCaption& caption, double left, double top) {
  if (caption.Legend.empty()) return;
  const QFont font = PageFont(kTextPoints);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const double height = metrics.height();
  double x = left;
  const auto word = [&](const std::string& text) {
    const QString words = QString::fromStdString(text);
    painter.setPen(ToQColor(clBlack));
    painter.drawText(QPointF(x, top + metrics.ascent()), words);
    x += metrics.horizontalAdvance(words);
  };
  if (!caption.LegendHeading.empty()) {
    word(caption.LegendHeading + ':');
    x += kGap;
  }
  for (const PictureCaption::Entry& entry : caption.Legend) {
    const double middle = top + height / 2;
    painter.setPen(QPen(ToQColor(PaperColor(entry.Color)), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(x + 1, middle), QPointF(x + kLegendSwatch - 1, middle));
    x += kLegendSwatch + 5;
    word(entry.Text);
    x += 2 * kGap;
  }
}

// The page's drawing area in points, from the painter's origin at the top left of the
// printable area; the painter then draws in points.
QRectF BeginPage(QPainter& painter, const QPagedPaintDevice& device) {
  painter.resetTransform();
  const double dotsPerPoint = device.logicalDpiX() / kPointsPerInch;
  painter.scale(dotsPerPoint, device.logicalDpiY() / kPointsPerInch);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF printable = device.pageLayout().paintRect(QPageLayout::Point);
  return QRectF(QPointF(0, 0), printable.size());
}

void PaintPicturePage(QPainter& painter, const QRectF& area, const Worksheet& sheet) {
  double top = area.top();
  const auto line = [&](const QFont& font, const std::string& text, int wrap) {
    top += PaintText(painter, QRectF(area.left(), top, area.width(), 0), font, text, wrap);
  };
  line(PageFont(kTitlePoints, true), sheet.Title, Qt::TextWordWrap);
  top += kGap / 2;
  for (std::size_t i = 0; i < sheet.Caption.Strip.size(); ++i) {
    // The equation first, larger; the parameters under it.
    line(PageFont(i == 0 ? kEquationPoints : kTextPoints), sheet.Caption.Strip[i],
         i == 0 ? Qt::TextWrapAnywhere : Qt::TextWordWrap);
    top += kGap / 4;
  }
  top += kGap;
  const double legend =
      sheet.Caption.Legend.empty() ? 0 : QFontMetricsF(PageFont(kTextPoints)).height() + kGap;
  const QRectF content = DrawnBounds(sheet.Picture, sheet.PictureSize);
  const double fit = std::min(area.width() / content.width(),
                              std::max(0.0, area.bottom() - top - legend) / content.height());
  const QRectF picture(area.left() + (area.width() - content.width() * fit) / 2, top,
                       content.width() * fit, content.height() * fit);
  PaintPicture(painter, sheet.Picture, content, picture, sheet.Curves);
  PaintLegend(painter, sheet.Caption, picture.left(), picture.bottom() + kGap);
}

// The page of atlas that starts with its view first: its heading and strip, then as many rows
// of views as fit, painted when draw. Returns the view after its last.
std::size_t PaintAtlasPage(QPainter& painter, const QRectF& area, const WorksheetAtlas& atlas,
                           CurveForm curves, std::size_t first, bool draw) {
  const int columns = area.width() > area.height() ? kAtlasColumnsSideways : kAtlasColumnsUpright;
  const double side = area.width() / columns;
  double top = area.top();
  top += PaintText(painter, area, PageFont(kEquationPoints, true), atlas.Heading, Qt::TextWordWrap,
                   draw);
  top += kGap / 4;
  for (std::size_t i = 0; i < atlas.Strip.size(); ++i) {
    top += PaintText(painter, QRectF(area.left(), top, area.width(), 0), PageFont(kTextPoints),
                     atlas.Strip[i], i == 0 ? Qt::TextWrapAnywhere : Qt::TextWordWrap, draw);
  }
  top += kGap;
  const int rows = std::max(1, static_cast<int>((area.bottom() - top) / side));
  const std::size_t end =
      std::min(atlas.Views.size(), first + static_cast<std::size_t>(rows * columns));
  if (!draw) return end;
  const QRectF whole(0, 0, atlas.Side, atlas.Side);
  for (std::size_t k = 0; first + k < end; ++k) {
    const auto column = static_cast<double>(k % columns);
    const auto row = static_cast<double>(k / columns);
    const QRectF cell(area.left() + column * side, top + row * side, side, side);
    PaintPicture(painter, atlas.Views[first + k], whole,
                 cell.adjusted(kViewPadding, kViewPadding, -kViewPadding, -kViewPadding), curves);
  }
  return end;
}

}  // namespace

QPageSize::PageSizeId PaperOf(const QLocale& locale) {
  return UsesLetter(locale.territory()) ? QPageSize::Letter : QPageSize::A4;
}

QLocale PaperLocale() {
  for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return QLocale(QString::fromLocal8Bit(value));
  }
  return QLocale::c();
}

QPageLayout WorksheetPageLayout(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation) {
  return QPageLayout(QPageSize(paper), orientation,
                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                     QPageLayout::Millimeter);
}

Worksheet SectionWorksheet(MessageLanguage language, const std::string& equation, int scale,
                           int frequency, int resolution, const DisplayList& drawing, QSize size) {
  Worksheet sheet;
  sheet.Title = WorksheetTitle(language);
  sheet.Caption = SectionPictureCaption(language, equation, scale, frequency, resolution,
                                        FamiliesDrawn(drawing));
  sheet.Picture = drawing;
  sheet.PictureSize = size;
  return sheet;
}

WorksheetAtlas FamilyAtlas(MessageLanguage language, const std::string& equation,
                           SectionState& state, Axis axis) {
  WorksheetAtlas atlas;
  atlas.Heading = AtlasHeading(language, axis);
  const SectionParameters& parameters = state.Parameters;
  atlas.Strip = AtlasPictureCaption(language, equation, parameters.ScaleN, parameters.Frequency,
                                    parameters.Resolution, axis)
                    .Strip;
  atlas.Side = kAtlasCellSide;
  for (const int offset : SweepOffsets(state.Layout, axis, state.Parameters.Frequency)) {
    Canvas canvas(kAtlasCellSide, kAtlasCellSide, Canvas::Recording::On);
    DrawAtlas(state, canvas, axis, {offset}, kAtlasCellSide);
    atlas.Views.push_back(canvas.Drawing());
  }
  return atlas;
}

bool PaintWorksheet(QPagedPaintDevice& device, const Worksheet& sheet) {
  QPainter painter(&device);
  if (!painter.isActive()) return false;
  const QRectF area = BeginPage(painter, device);
  // The pages asked for (all when none is named), each after a new page but the first painted.
  const QPageRanges ranges = device.pageRanges();
  int number = 0;
  bool painted = false;
  const auto wanted = [&] {
    ++number;
    if (!ranges.isEmpty() && !ranges.contains(number)) return false;
    if (painted) {
      device.newPage();
      BeginPage(painter, device);
    }
    painted = true;
    return true;
  };
  if (wanted()) PaintPicturePage(painter, area, sheet);
  for (const WorksheetAtlas& atlas : sheet.Atlases) {
    for (std::size_t next = 0; next < atlas.Views.size();)
      next = PaintAtlasPage(painter, area, atlas, sheet.Curves, next, wanted());
  }
  return painter.end();
}

QByteArray WorksheetPdf(const Worksheet& sheet, const QPageLayout& layout) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setPageLayout(layout);
  writer.setTitle(QString::fromStdString(
      sheet.Caption.Strip.empty() ? sheet.Title : sheet.Caption.Strip.front()));
  writer.setCreator(QStringLiteral("Surface Sections"));
  if (!PaintWorksheet(writer, sheet)) throw std::runtime_error("the PDF writer takes no pages");
  return bytes;
}

}  // namespace sections
