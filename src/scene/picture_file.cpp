#include "scene/picture_file.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include "io/save_file.h"
#include "scene/curve_path.h"

namespace sections {

namespace {

constexpr double kPixelsPerInch = 96;

// Paper's box edges and axes, and its yellow: an amber that keeps 3:1 on white.
constexpr TColor kPaperLines = 0x404040;
constexpr TColor kPaperAmber = 0x0078B8;  // RGB 184, 120, 0
// The least contrast of a text with its cell on paper.
constexpr double kLeastContrast = 3;
// 96 / 72 is 4/3, so a scene line of 0.75 points is 1 pixel wide and a section line of 1.25 points
// about 1.67.
constexpr double kPixelsPerPoint = kPixelsPerInch / 72;

// The pixel whose top-left corner p is, by its centre.
QPointF Centre(Point p) {
  return {p.X + 0.5, p.Y + 0.5};
}

QPen ScenePen(const TPen& pen) {
  if (pen.Style == PenStyle::Clear) return Qt::NoPen;
  // The square cap reaches half a width past each end point, so a line between pixel centres
  // covers its two end pixels wholly.
  QPen result(ToQColor(pen.Color), std::max(pen.Width, 1) * kSceneLinePoints * kPixelsPerPoint);
  result.setCapStyle(Qt::SquareCap);
  result.setJoinStyle(Qt::MiterJoin);
  return result;
}

QPolygonF Centres(const std::vector<Point>& points) {
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const Point& p : points) polygon.append(Centre(p));
  return polygon;
}

// The path of a section's curve in that form.
QPainterPath CurvePath(const DisplayList::Path& curve, CurveForm form) {
  QPolygonF points;
  points.reserve(static_cast<qsizetype>(curve.Points.size()));
  for (const DisplayList::CurvePoint& p : curve.Points) points.append(QPointF(p.X, p.Y));
  return CurvePath(points, curve.Closed, form, kCurveTolerance);
}

// The family the system draws a font name with (Arial is drawn in Liberation Sans), so that the
// file names the face whose metrics placed the text.
QString DrawnFamily(const std::string& name) {
  return QFontInfo(QFont(name == "Arial" ? QString::fromLatin1(kTextFamily)
                                         : QString::fromStdString(name)))
      .family();
}

struct Painter {
  QPainter& P;
  Colors Palette = Colors::Screen;
  CurveForm Form = CurveForm::Lines;

  TColor Mapped(TColor color) const { return Palette == Colors::Paper ? PaperColor(color) : color; }
  QColor Q(TColor color) const { return ToQColor(Mapped(color)); }
  QPen ScenePen(const TPen& pen) const {
    TPen mapped = pen;
    mapped.Color = Mapped(pen.Color);
    return sections::ScenePen(mapped);
  }
  // The colour of a text on its ground: its own, unless on paper it would vanish there.
  QColor Ink(TColor color, TColor ground) const {
    const TColor ink = Mapped(color);
    if (Palette == Colors::Screen || ContrastRatio(ink, ground) >= kLeastContrast)
      return ToQColor(ink);
    return ToQColor(ContrastRatio(clBlack, ground) >= ContrastRatio(clWhite, ground) ? clBlack
                                                                                     : clWhite);
  }

  void operator()(const DisplayList::Fill& fill) const {
    const QRect all = P.window();
    P.fillRect(all, Q(fill.Color));
  }
  void operator()(const DisplayList::Polygon& polygon) const {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(Centres(polygon.Vertices));
    path.closeSubpath();
    P.fillPath(path, Q(polygon.Brush));
    if (polygon.Pen.Style == PenStyle::Clear) return;
    P.setPen(ScenePen(polygon.Pen));
    P.setBrush(Qt::NoBrush);
    P.drawPath(path);
  }
  void operator()(const DisplayList::Polyline& line) const {
    P.setPen(ScenePen(line.Pen));
    P.drawPolyline(Centres(line.Points));
  }
  void operator()(const DisplayList::Ellipse& ellipse) const {
    const QRectF box(ellipse.Left, ellipse.Top, ellipse.Right - ellipse.Left,
                     ellipse.Bottom - ellipse.Top);
    const double ring = std::max(ellipse.Pen.Width, 1);
    P.setPen(Qt::NoPen);
    if (ellipse.Pen.Style == PenStyle::Solid && std::min(box.width(), box.height()) <= 2 * ring) {
      // All outline, as the pixels of a small dot are.
      P.setBrush(Q(ellipse.Pen.Color));
      P.drawEllipse(box);
      return;
    }
    P.setBrush(Q(ellipse.Brush));
    P.drawEllipse(box);
    if (ellipse.Pen.Style == PenStyle::Clear) return;
    P.setPen(QPen(Q(ellipse.Pen.Color), ring));
    P.setBrush(Qt::NoBrush);
    P.drawEllipse(box.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
  }
  void operator()(const DisplayList::Text& text) const {
    P.fillRect(QRectF(text.X, text.Y, text.Width, text.Height), Q(text.Brush));
    QFont font(DrawnFamily(text.FontName));
    font.setPixelSize(text.PixelSize);
    P.setFont(font);
    P.setPen(Ink(text.Color, Mapped(text.Brush)));
    P.drawText(QPointF(text.X, text.Y + text.Ascent), QString::fromStdString(text.Chars));
  }
  void operator()(const DisplayList::Curves& curves) const {
    const QColor color = Q(curves.Color);
    P.setPen(QPen(color, kSectionLinePoints * kPixelsPerPoint, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    P.setBrush(Qt::NoBrush);
    for (const DisplayList::Path& curve : curves.Paths) P.drawPath(CurvePath(curve, Form));
    P.setPen(Qt::NoPen);
    P.setBrush(color);
    const double radius = kSectionDotPixels / 2;
    for (const DisplayList::CurvePoint& dot : curves.Dots)
      P.drawEllipse(QPointF(dot.X, dot.Y), radius, radius);
  }
  void operator()(const DisplayList::Stroke& stroke) const {
    QPen pen(Q(stroke.Color), stroke.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // One pixel whatever the painter's scale: the raster engine draws these antialiased several
    // times faster than wider lines, which a turned view needs while it is dragged.
    pen.setCosmetic(stroke.Width <= 1);
    P.setPen(pen);
    P.setBrush(Qt::NoBrush);
    QPolygonF points;
    points.reserve(static_cast<qsizetype>(stroke.Points.size()));
    for (const DisplayList::CurvePoint& p : stroke.Points) points.append({p.X, p.Y});
    if (points.size() == 1) points.append(points.front());  // a dot, as above
    P.drawPolyline(points);
  }
  void operator()(const DisplayList::Label& label) const {
    QFont font(DrawnFamily(label.FontName));
    font.setPixelSize(label.PixelSize);
    P.setFont(font);
    P.setPen(Ink(label.Color, Mapped(Canvas::kBackground)));
    P.drawText(QPointF(label.X, label.Y), QString::fromStdString(label.Chars));
  }
  void operator()(const DisplayList::SceneMark&) const {}
  void operator()(const DisplayList::SectionMark&) const {}
  void operator()(const DisplayList::Repeat&) const {}  // ForEachDrawn takes them apart
};

bool CaptionEmpty(const PictureCaption& caption) {
  return caption.Strip.empty() && caption.LegendHeading.empty() && caption.Legend.empty() &&
         caption.Heading.empty() && caption.Description.empty();
}

void RequireDrawing(const Canvas& canvas) {
  if (!canvas.RecordsCurves()) {
    throw std::logic_error("a vector picture needs a canvas that records its drawing");
  }
}

QByteArray PngBytes(const QImage& image, const PictureInfo& info) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.setText(QStringLiteral("Title"), QString::fromStdString(info.Title));
  writer.setText(QStringLiteral("Description"), QString::fromStdString(info.Command));
  if (CaptionEmpty(info.Caption)) {
    writer.write(image);
    return bytes;
  }
  // The caption goes into the margins of a copy, or the strip added under it; the pixels of the
  // drawing stay as they are. The copy is made once, and written as it is: an opaque picture
  // gives the PNG writer the same bytes in either pixel format.
  QImage annotated;
  if (info.Caption.StripAdded) {
    annotated = QImage(CaptionedSize(image.size(), info.Caption), QImage::Format_RGB32);
    annotated.fill(ToQColor(Canvas::kBackground));
    QPainter(&annotated).drawImage(0, 0, image);
  } else {
    annotated = image.convertToFormat(QImage::Format_RGB32);
  }
  {
    QPainter painter(&annotated);
    PaintCaption(painter, info.Caption, annotated.size());
  }
  writer.write(annotated);
  return bytes;
}

// Paints the drawing of that size and the caption of info on a page of the captioned size.
void PaintCaptioned(QPainter& painter, const DisplayList& drawing, QSize size,
                    const PictureInfo& info) {
  const PictureCaption& caption = info.Caption;
  PaintDrawing(painter, drawing, Colors::Screen, info.Curves);
  const QSize page = CaptionedSize(size, caption);
  if (page != size) {
    painter.fillRect(QRect(0, size.height(), page.width(), page.height() - size.height()),
                     ToQColor(Canvas::kBackground));
  }
  PaintCaption(painter, caption, page);
}

QByteArray SvgBytes(const DisplayList& drawing, QSize drawn, const PictureInfo& info) {
  const QSize size = CaptionedSize(drawn, info.Caption);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setResolution(static_cast<int>(kPixelsPerInch));
  // The generator writes both texts into the XML as they are.
  generator.setTitle(QString::fromStdString(info.Title).toHtmlEscaped());
  generator.setDescription(QString::fromStdString(info.Command).toHtmlEscaped());
  QPainter painter(&generator);
  PaintCaptioned(painter, drawing, drawn, info);
  painter.end();
  return bytes;
}

// A PDF string of any text: UTF-16 with its byte order mark, in hexadecimal.
QByteArray PdfTextString(const QString& text) {
  QByteArray utf16 = "\xFE\xFF";
  for (const QChar c : text) {
    // High byte first, as the mark FE FF announces: the text A becomes feff0041. A character
    // outside the 16-bit range arrives as two surrogates and takes four bytes.
    utf16.append(static_cast<char>(c.unicode() >> 8));
    utf16.append(static_cast<char>(c.unicode() & 0xFF));
  }
  return '<' + utf16.toHex() + '>';
}

// Adds /Subject to the document information of a PDF as an incremental update: the information
// dictionary again with the subject, a cross-reference section for it and a trailer that points
// back to the original one. The PDF writer itself has no subject.
void AddPdfSubject(QByteArray& pdf, const QString& subject) {
  // Capture 1 is the body of the trailer dictionary, capture 2 the offset of the existing
  // cross-reference section, reused below as /Prev.
  static const QRegularExpression trailerPattern(
      QStringLiteral(R"(trailer\s*<<(.*)>>\s*startxref\s*(\d+)\s*%%EOF\s*$)"),
      QRegularExpression::DotMatchesEverythingOption);
  // Latin-1 maps each byte to one character, so binary content does not upset the conversion and
  // captured text turns back into the same bytes.
  const QString text = QString::fromLatin1(pdf);
  const QRegularExpressionMatch trailer = trailerPattern.match(text);
  const QString trailerBody = trailer.captured(1);
  const QRegularExpressionMatch size =
      QRegularExpression(QStringLiteral(R"(/Size\s+(\d+))")).match(trailerBody);
  const QRegularExpressionMatch info =
      QRegularExpression(QStringLiteral(R"(/Info\s+(\d+)\s+0\s+R)")).match(trailerBody);
  const QRegularExpressionMatch root =
      QRegularExpression(QStringLiteral(R"(/Root\s+(\d+)\s+0\s+R)")).match(trailerBody);
  // Both checks come before the first append, so pdf is unchanged when this function throws one of
  // these errors.
  if (!trailer.hasMatch() || !size.hasMatch() || !info.hasMatch() || !root.hasMatch()) {
    throw std::runtime_error("the PDF writer's output has no trailer to add the subject to");
  }
  const QString infoNumber = info.captured(1);
  // The number must start a line; otherwise looking for object 1 would also match the end of "11 0
  // obj".
  const QRegularExpressionMatch infoObject =
      QRegularExpression(QStringLiteral(R"((?:^|\n)%1 0 obj\s*<<(.*?)>>\s*endobj)").arg(infoNumber),
                         QRegularExpression::DotMatchesEverythingOption)
          .match(text);
  if (!infoObject.hasMatch()) {
    throw std::runtime_error("the PDF writer's output has no document information");
  }

  if (!pdf.endsWith('\n')) pdf.append('\n');
  // Offsets count bytes from the start of the file, so each is taken just before its part is
  // appended.
  const qsizetype objectOffset = pdf.size();
  pdf += infoNumber.toLatin1() + " 0 obj\n<<" + infoObject.captured(1).toLatin1() + "/Subject " +
         PdfTextString(subject) + "\n>>\nendobj\n";
  const qsizetype xrefOffset = pdf.size();
  // Each entry must be exactly 20 bytes, hence the padding to ten digits and the space before the
  // newline: offset 12345 is written as 0000012345.
  pdf += "xref\n0 1\n0000000000 65535 f \n" + infoNumber.toLatin1() + " 1\n" +
         QByteArray::number(objectOffset).rightJustified(10, '0') + " 00000 n \n";
  // The dictionary keeps its object number, so /Size stays as it was and the newer definition
  // replaces the older one.
  pdf += "trailer\n<<\n/Size " + size.captured(1).toLatin1() + "\n/Info " + infoNumber.toLatin1() +
         " 0 R\n/Root " + root.captured(1).toLatin1() + " 0 R\n/Prev " +
         trailer.captured(2).toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(xrefOffset) +
         "\n%%EOF\n";
}

QByteArray PdfBytes(const DisplayList& drawing, QSize drawn, const PictureInfo& info) {
  const QSize size = CaptionedSize(drawn, info.Caption);
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(static_cast<int>(kPixelsPerInch));
    writer.setPageSize(QPageSize(
        QSizeF(size.width() / kPixelsPerInch, size.height() / kPixelsPerInch), QPageSize::Inch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QString::fromStdString(info.Title));
    writer.setCreator(QStringLiteral("Surface Sections"));
    QPainter painter(&writer);
    PaintCaptioned(painter, drawing, drawn, info);
    painter.end();
  }
  AddPdfSubject(bytes, QString::fromStdString(info.Command));
  return bytes;
}

}  // namespace

void PaintCaption(QPainter& painter, const PictureCaption& caption, QSize size) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font(DrawnFamily("Arial"));
  font.setPixelSize(14);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const int line = metrics.height() + 2;
  const auto text = [&](int x, int top, TColor color, const std::string& words, int width) {
    painter.setPen(ToQColor(color));
    painter.drawText(QRect(x, top, width, line), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(QString::fromStdString(words), Qt::ElideRight, width));
  };
  const int stripTop = size.height() - kCaptionStripRows + 2;
  for (std::size_t i = 0; i < caption.Strip.size(); ++i) {
    text(8, stripTop + static_cast<int>(i) * line, clBlack, caption.Strip[i],
         size.width() - kCaptionColumnWidth - 8);
  }
  const int column = size.width() - kCaptionColumnWidth + 6;
  const int columnWidth = kCaptionColumnWidth - 8;
  int top = 8;
  if (!caption.LegendHeading.empty()) {
    text(column, top, clBlack, caption.LegendHeading, columnWidth);
    top += line;
  }
  for (const PictureCaption::Entry& entry : caption.Legend) {
    const double middle = top + line / 2.0;
    painter.setPen(QPen(ToQColor(entry.Color), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(column + 1, middle), QPointF(column + 17, middle));
    text(column + 24, top, clBlack, entry.Text, columnWidth - 24);
    top += line;
  }
  if (!caption.Heading.empty()) text(8, 4, clBlack, caption.Heading, size.width() - 16);
  if (!caption.Description.empty()) {
    text(8, size.height() - line - 2, clBlack, caption.Description, size.width() - 16);
  }
  painter.restore();
}

QSize CaptionedSize(QSize drawing, const PictureCaption& caption) {
  return caption.StripAdded ? drawing.grownBy(QMargins(0, 0, 0, kCaptionStripRows)) : drawing;
}

PictureFormat PictureFormatOf(const std::string& path) {
  // The name's bytes, which need not be UTF-8.
  const QByteArray name = QByteArray::fromStdString(path).toLower();
  if (name.endsWith(".svg")) return PictureFormat::Svg;
  if (name.endsWith(".pdf")) return PictureFormat::Pdf;
  return PictureFormat::Png;
}

TColor PaperColor(TColor screen) {
  switch (screen) {
    case clGray:
    case clSilver:
      return clWhite;
    case clOlive:
      return kPaperLines;
    case clYellow:
      return kPaperAmber;
    default:
      return screen;
  }
}

void PaintDrawing(QPainter& painter, const DisplayList& drawing, Colors colors, CurveForm curves) {
  // A vector file writes the painter's font with every group, texts or not, up to its end: the
  // same in the window program and sections-cli, whose application fonts differ.
  painter.setFont(QFont(QString::fromLatin1(kTextFamily)));
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const Painter paint{painter, colors, curves};
  // The axes are drawn once, whatever the number of sections: of the Repeats that draw them
  // only the last, with its numbers and letters beneath the sections of its picture (from its
  // first section on) and its lines where it stands, over them.
  const std::vector<DisplayList::Op>& ops = drawing.Ops;
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t lastAxes = kNone;
  std::size_t firstSection = kNone;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    if (std::holds_alternative<DisplayList::Repeat>(ops[i])) lastAxes = i;
    if (std::holds_alternative<DisplayList::SceneMark>(ops[i])) firstSection = kNone;
    if (std::holds_alternative<DisplayList::SectionMark>(ops[i]) && firstSection == kNone)
      firstSection = i;
  }
  const bool split = lastAxes != kNone && firstSection != kNone && firstSection < lastAxes;
  const auto paintAxes = [&](bool texts) {
    ForEachDrawn(*std::get<DisplayList::Repeat>(ops[lastAxes]).Drawing,
                 [&](const DisplayList::Op& op) {
                   if (std::holds_alternative<DisplayList::Text>(op) == texts)
                     std::visit(paint, op);
                 });
  };
  for (std::size_t i = 0; i < ops.size(); ++i) {
    if (split && i == firstSection) paintAxes(true);
    if (!std::holds_alternative<DisplayList::Repeat>(ops[i])) {
      std::visit(paint, ops[i]);
      continue;
    }
    if (i != lastAxes) continue;
    if (split) {
      paintAxes(false);
    } else {
      ForEachDrawn(*std::get<DisplayList::Repeat>(ops[i]).Drawing,
                   [&paint](const DisplayList::Op& op) { std::visit(paint, op); });
    }
  }
  painter.restore();
}

QByteArray PictureBytes(const Canvas& canvas, PictureFormat format, const PictureInfo& info) {
  if (format == PictureFormat::Png) return PngBytes(canvas.View(), info);
  RequireDrawing(canvas);
  return PictureBytes(canvas.Drawing(), QSize(canvas.Width(), canvas.Height()), format, info);
}

QImage DrawingImage(const DisplayList& drawing, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  PaintDrawing(painter, drawing);
  return image;
}

QByteArray PictureBytes(const DisplayList& drawing, QSize size, PictureFormat format,
                        const PictureInfo& info) {
  switch (format) {
    case PictureFormat::Svg:
      return SvgBytes(drawing, size, info);
    case PictureFormat::Pdf:
      return PdfBytes(drawing, size, info);
    case PictureFormat::Png:
      break;
  }
  return PngBytes(DrawingImage(drawing, size), info);
}

namespace {

std::string SaveBytes(const std::string& path, const QByteArray& bytes) {
  return SaveFile(path,
                  std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

std::string SavePicture(const std::string& path, const Canvas& canvas, const PictureInfo& info) {
  return SaveBytes(path, PictureBytes(canvas, PictureFormatOf(path), info));
}

std::string SavePicture(const std::string& path, const DisplayList& drawing, QSize size,
                        const PictureInfo& info) {
  return SaveBytes(path, PictureBytes(drawing, size, PictureFormatOf(path), info));
}

}  // namespace sections
