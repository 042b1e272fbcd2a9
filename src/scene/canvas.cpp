/*
 * Rasterises lines, polygons, ellipses and text into one buffer of 32-bit pixels and, when
 * recording is on, adds the matching operation to a display list. Every drawing call clips to the
 * canvas and widens a changed rectangle, which TakeChanged hands out and resets. Lines and polygon
 * outlines share DrawLine, which stamps PenDot along positions that MulDivFloor computes exactly.
 * Text is painted by Qt into cached cells and copied from there, so it needs a running
 * QGuiApplication. Pen, Brush and Font are public state read at the moment of each call, so they
 * must be set before drawing.
 */
#include "scene/canvas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <ostream>
#include <stdexcept>

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QString>

#include "io/save_file.h"

namespace sections {

QColor ToQColor(TColor color) {
  return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

namespace {

std::ostream& PrintColor(std::ostream& out, TColor color) {
  const auto flags = out.flags();
  out << "0x" << std::hex << std::uppercase << std::setw(6) << std::setfill('0') << color;
  out.flags(flags);
  return out;
}

// A font size in points, at 96 pixels per inch, as a pixel height rounded to the nearest pixel,
// within 1 .. 1024 so that no size can ask for glyphs larger than any canvas.
int PixelSizeOf(int points) {
  // Widened before the absolute value is taken, so that even INT_MIN has a magnitude; the sign of
  // a size is ignored. The 36 is half the divisor and rounds to nearest: size 12 gives (1152 + 36)
  // / 72 = 16, size 10 gives 996 / 72 = 13, and size 0 is raised to 1.
  const long long magnitude = std::llabs(static_cast<long long>(points));
  return static_cast<int>(std::clamp((magnitude * 96 + 36) / 72, 1LL, 1024LL));
}

QFont ToQFont(const TFont& font) {
  // Only the Qt font gets the substitute family; the canvas's Font keeps the name "Arial", which
  // is also what TextOut records.
  QFont result(font.Name == "Arial" ? QString::fromLatin1(kTextFamily)
                                    : QString::fromStdString(font.Name));
  result.setPixelSize(PixelSizeOf(font.Size));
  return result;
}

void RequireGuiApplication() {
  // The cast also yields null when no application object exists, so a missing application and a
  // plain QCoreApplication are refused alike.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
    throw std::logic_error("Canvas text needs a QGuiApplication for its fonts");
  }
}

struct QuotientRemainder {
  long long Quotient;
  long long Remainder;  // 0 <= Remainder < the divisor
};

// floor(a * b / c) and its remainder, exactly, for c > 0 and |a|, |b|, c below 2^33 (any
// difference of two int coordinates), where a * b itself may not fit in 64 bits: an estimate in
// extended precision corrected by the remainder, which is small and so exact modulo 2^64.
QuotientRemainder MulDivFloor(long long a, long long b, long long c) {
  constexpr long long kSmall = 1LL << 31;
  // With both factors below 2^31 in magnitude the product stays within 2^62 and needs no estimate.
  // C++ division truncates towards zero, so a negative remainder is moved up by one divisor: -7 *
  // 1 / 2 gives q = -3, r = -1, corrected to q = -4, r = 1.
  if (a > -kSmall && a < kSmall && b > -kSmall && b < kSmall) {
    const long long product = a * b;
    long long q = product / c;
    long long r = product % c;
    if (r < 0) {
      --q;
      r += c;
    }
    return {q, r};
  }
  long long q = static_cast<long long>(
      std::floor(static_cast<long double>(a) * static_cast<long double>(b) / c));
  const auto wrapped = [](long long v) { return static_cast<unsigned long long>(v); };
  // Unsigned because these products may exceed 64 bits, and unsigned arithmetic wraps where signed
  // overflow would be undefined. The multiples of 2^64 lost on both sides cancel in the
  // difference, and the loops below then move q to the true floor.
  long long r = static_cast<long long>(wrapped(a) * wrapped(b) - wrapped(q) * wrapped(c));
  while (r < 0) {
    --q;
    r += c;
  }
  while (r >= c) {
    ++q;
    r -= c;
  }
  return {q, r};
}

// The pen width that drawing uses: at least 1, and no wider than needed to cover the canvas
// from anywhere on it, so that an absurd width cannot stall a line.
int EffectiveWidth(int width, int canvasWidth, int canvasHeight) {
  // A dot reaches (width - 1) / 2 pixels to either side of its centre, so on a 400 x 300 canvas
  // the limit of 801 reaches 400 pixels each way. Widths of zero or less draw as 1.
  const long long widest = 2LL * std::max(canvasWidth, canvasHeight) + 1;
  return static_cast<int>(std::clamp<long long>(width, 1, std::min<long long>(widest, INT_MAX)));
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Point& point) {
  return out << '(' << point.X << ", " << point.Y << ')';
}

std::ostream& operator<<(std::ostream& out, const TPen& pen) {
  out << "{Color ";
  PrintColor(out, pen.Color);
  return out << ", Width " << pen.Width << ", "
             << (pen.Style == PenStyle::Solid ? "Solid" : "Clear") << '}';
}

std::ostream& operator<<(std::ostream& out, const TBrush& brush) {
  out << "{Color ";
  PrintColor(out, brush.Color);
  return out << '}';
}

std::ostream& operator<<(std::ostream& out, const TFont& font) {
  out << "{Size " << font.Size << ", Color ";
  PrintColor(out, font.Color);
  return out << ", Name " << font.Name << '}';
}

Canvas::Canvas(int width, int height, Recording recording)
    : width_(width),
      height_(height),
      records_(recording != Recording::Off),
      recordsCurves_(recording == Recording::On) {
  // Checked before the buffer is sized, since a negative dimension would turn into a huge unsigned
  // count.
  if (width < 0 || height < 0) throw std::invalid_argument("Canvas size must not be negative");
  // Index(0, height) is the offset just past the last row, which is the number of pixels.
  pixels_.assign(Index(0, height), kBackground | kOpaque);
  MarkChanged(0, 0, width, height);
  Record(DisplayList::Fill{kBackground});
}

void Canvas::Clear(TColor color) {
  std::fill(pixels_.begin(), pixels_.end(), (color & kColorMask) | kOpaque);
  MarkChanged(0, 0, width_, height_);
  drawing_.Ops.clear();
  // The start of an open Repeat is an index into the list just emptied, so it is dropped too; an
  // EndRepeat that follows then does nothing.
  repeatStart_.reset();
  Record(DisplayList::Fill{color & kColorMask});
}

// Needs at least as many colours as offsets. The display list is not touched, so a caller that
// wants these pixels recorded adds their operations with AddToDrawing.
void Canvas::SetPixelsAt(std::span<const std::uint32_t> offsets, std::span<const TColor> colors,
                         const QRect& bounds) {
  const std::size_t size = pixels_.size();
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    if (offsets[i] < size) pixels_[offsets[i]] = (colors[i] & kColorMask) | kOpaque;
  }
  if (!bounds.isEmpty()) {
    // QRect's right and bottom are the last pixels inside it, while MarkChanged takes the ones
    // just beyond, hence the + 1. TakeChanged subtracts it again.
    MarkChanged(bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1);
  }
}

QRect Canvas::TakeChanged() {
  QRect changed;
  if (changedLeft_ < changedRight_ && changedTop_ < changedBottom_) {
    changed =
        QRect(QPoint(changedLeft_, changedTop_), QPoint(changedRight_ - 1, changedBottom_ - 1));
  }
  // Reversed extremes stand for an empty rectangle: the next MarkChanged replaces all four through
  // its min and max without a special case.
  changedLeft_ = changedTop_ = INT_MAX;
  changedRight_ = changedBottom_ = INT_MIN;
  return changed;
}

void Canvas::BeginRepeat() {
  // Kept as an index, which stays meaningful while the list grows. Repeats do not nest: a second
  // call before EndRepeat moves the start.
  if (records_) repeatStart_ = drawing_.Ops.size();
}

// Moves the operations since BeginRepeat into a list of their own and puts a single Repeat in
// their place. With a start of 3 and 8 operations, numbers 3 to 7 move out and 4 operations
// remain. Without an open Repeat, as when not recording, it does nothing.
void Canvas::EndRepeat() {
  if (!repeatStart_) return;
  const auto first = drawing_.Ops.begin() + static_cast<std::ptrdiff_t>(*repeatStart_);
  auto repeated = std::make_shared<DisplayList>();
  repeated->Ops.assign(std::make_move_iterator(first), std::make_move_iterator(drawing_.Ops.end()));
  drawing_.Ops.erase(first, drawing_.Ops.end());
  repeatStart_.reset();
  drawing_.Ops.emplace_back(DisplayList::Repeat{std::move(repeated)});
}

void Canvas::MarkScene(int n) {
  Record(DisplayList::SceneMark{n});
}

void Canvas::MarkSection(Axis axis, int offset, TColor color) {
  Record(DisplayList::SectionMark{axis, offset, color & kColorMask});
}

void Canvas::PenDot(int x, int y, int width) {
  if (width == 1) {
    SetPixel(x, y, Pen.Color);
    return;
  }
  // An even width puts its extra pixel on the right and bottom: at x = 10, width 3 covers 9 to 11
  // and width 4 covers 9 to 12. The arithmetic is 64-bit because x may lie near the limits of int.
  const long long left = static_cast<long long>(x) - (width - 1) / 2;
  const long long top = static_cast<long long>(y) - (width - 1) / 2;
  const long long lastRow = std::min<long long>(top + width, height_);
  const long long lastColumn = std::min<long long>(left + width, width_);
  for (long long row = std::max(top, 0LL); row < lastRow; ++row) {
    for (long long column = std::max(left, 0LL); column < lastColumn; ++column) {
      pixels_[Index(static_cast<int>(column), static_cast<int>(row))] =
          (Pen.Color & kColorMask) | kOpaque;
    }
  }
  // A dot wholly outside must not be marked, or the changed rectangle would stretch to places
  // where nothing was written.
  if (std::max(top, 0LL) < lastRow && std::max(left, 0LL) < lastColumn) {
    MarkChanged(static_cast<int>(std::max(left, 0LL)), static_cast<int>(std::max(top, 0LL)),
                static_cast<int>(lastColumn), static_cast<int>(lastRow));
  }
}

void Canvas::LineTo(int x, int y) {
  const Point from = penPos_;
  // Moved before the style is tested, so a clear pen still advances the position although it draws
  // and records nothing.
  penPos_ = {x, y};
  if (Pen.Style == PenStyle::Clear) return;
  if (records_) {
    // A line that goes on from the end of the last one, with the same pen, extends it.
    // Not one begun before an open Repeat.
    const bool joinable =
        !drawing_.Ops.empty() && (!repeatStart_ || drawing_.Ops.size() > *repeatStart_);
    auto* last = joinable ? std::get_if<DisplayList::Polyline>(&drawing_.Ops.back()) : nullptr;
    // MoveTo(0, 0), LineTo(5, 0), LineTo(5, 5) with one pen thus become one Polyline of three
    // points. A changed pen, a MoveTo elsewhere or another operation in between starts a new one.
    if (last != nullptr && last->Pen == Pen && last->Points.back() == from) {
      last->Points.push_back({x, y});
    } else {
      drawing_.Ops.emplace_back(DisplayList::Polyline{{from, {x, y}}, Pen});
    }
  }
  DrawLine(from, {x, y});
}

void Canvas::DrawLine(Point from, Point to) {
  const int x = to.X;
  const int y = to.Y;

  const long long dx = static_cast<long long>(x) - from.X;
  const long long dy = static_cast<long long>(y) - from.Y;
  // The axis with the larger distance is walked one pixel at a time, one dot for each step, so the
  // line has no gaps; the other coordinate is computed from the step number.
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long major = xMajor ? std::llabs(dx) : std::llabs(dy);
  const long long minor = xMajor ? std::llabs(dy) : std::llabs(dx);
  const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const long long majorStart = xMajor ? from.X : from.Y;
  const long long minorStart = xMajor ? from.Y : from.X;

  // Only the steps whose major coordinate can reach the canvas are walked, so a line reaching
  // far outside costs no more than one across the canvas.
  const int width = EffectiveWidth(Pen.Width, width_, height_);
  const long long margin = width;
  const long long majorLimit = xMajor ? width_ : height_;
  long long first = 0;
  // For a line of no length this makes last -1, so the loop does not run and major is never used
  // as a zero divisor.
  long long last = major - 1;  // the end point itself is excluded
  if (majorStep > 0) {
    // The margin of one pen width keeps dots whose centre is outside but whose edge reaches in. A
    // line to the right from x = -1000 on a canvas 400 wide, with width 1, starts at step 999 (x =
    // -1) and ends by step 1401 (x = 401).
    first = std::max(first, -margin - majorStart);
    last = std::min(last, majorLimit + margin - majorStart);
  } else {
    first = std::max(first, majorStart - majorLimit - margin);
    last = std::min(last, majorStart + margin);
  }
  for (long long i = first; i <= last; ++i) {
    // The minor coordinate of the exact line, i * minor / major, rounded; halves round towards
    // the start.
    const QuotientRemainder exact = MulDivFloor(i, minor, major);
    // From (0, 0) to (4, 2), steps 1 and 3 fall exactly on halves and stay at the lower offset,
    // giving (0, 0), (1, 0), (2, 1), (3, 1). Drawn from the other end, the halves round the other
    // way and other pixels are hit.
    const long long offset = exact.Quotient + (2 * exact.Remainder >= major + 1 ? 1 : 0);
    const long long a = majorStart + majorStep * i;
    const long long b = minorStart + minorStep * offset;
    PenDot(static_cast<int>(xMajor ? a : b), static_cast<int>(xMajor ? b : a), width);
  }
}

void Canvas::Polygon(std::span<const Point> vertices) {
  if (vertices.size() < 2) return;
  // Recorded once as a whole; the outline below therefore uses DrawLine, since LineTo would record
  // the edges again and move the pen position.
  Record(DisplayList::Polygon{{vertices.begin(), vertices.end()}, Pen, Brush.Color});

  int top = vertices.front().Y;
  int bottom = top;
  for (const Point& v : vertices) {
    top = std::min(top, v.Y);
    bottom = std::max(bottom, v.Y);
  }
  top = std::max(top, 0);
  bottom = std::min(bottom, height_);
  std::vector<long long> crossings;
  crossings.reserve(vertices.size());
  for (int row = top; row < bottom; ++row) {
    // Each edge covers the rows from its upper end to just above its lower end; a pixel is
    // filled when its top-left corner lies inside, so the right and bottom boundaries are not.
    crossings.clear();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      Point a = vertices[i];
      Point b = vertices[(i + 1) % vertices.size()];
      if (a.Y == b.Y) continue;
      if (a.Y > b.Y) std::swap(a, b);
      // Taking the upper end but not the lower counts a vertex between two descending edges once,
      // and a peak or valley twice or not at all. The crossings of a row thus always come in
      // pairs.
      if (row < a.Y || row >= b.Y) continue;
      // The first column at or right of the edge: a.X + ceil((row - a.Y) * dx / dy).
      const long long dx = static_cast<long long>(b.X) - a.X;
      const long long dy = static_cast<long long>(b.Y) - a.Y;
      const long long down = static_cast<long long>(row) - a.Y;
      // Negating before and after turns the floor into a ceiling. For the edge (0, 0) to (3, 2) at
      // row 1, floor(-3 / 2) = -2, so the crossing is column 2. The swap above keeps the divisor
      // dy positive.
      crossings.push_back(a.X - MulDivFloor(-down, dx, dy).Quotient);
    }
    std::sort(crossings.begin(), crossings.end());
    // Sorted crossings pair up into filled spans, the right one excluded: 2 and 5 fill columns 2,
    // 3 and 4.
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const long long left = std::max<long long>(crossings[i], 0);
      const long long right = std::min<long long>(crossings[i + 1], width_);
      if (left >= right) continue;
      std::uint32_t* start = &pixels_[Index(static_cast<int>(left), row)];
      std::fill(start, start + (right - left), (Brush.Color & kColorMask) | kOpaque);
      MarkChanged(static_cast<int>(left), row, static_cast<int>(right), row + 1);
    }
  }

  if (Pen.Style == PenStyle::Clear) return;
  // Drawn after the fill so that it lies on top. Each line leaves out its end point, which the
  // next one starts with.
  for (std::size_t i = 1; i < vertices.size(); ++i) DrawLine(vertices[i - 1], vertices[i]);
  DrawLine(vertices.back(), vertices.front());
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const long long w = static_cast<long long>(x2) - x1;
  const long long h = static_cast<long long>(y2) - y1;
  if (w == 0 || h == 0) return;
  Record(DisplayList::Ellipse{x1, y1, x2, y2, Pen, Brush.Color});

  // Pixel (i, j) of the box is inside when its centre lies in the inscribed ellipse:
  // ((2i + 1 - w) / w)^2 + ((2j + 1 - h) / h)^2 <= 1.
  const auto inside = [w, h](long long i, long long j) {
    if (i < 0 || j < 0 || i >= w || j >= h) return false;
    const long long u = 2 * i + 1 - w;
    const long long v = 2 * j + 1 - h;
    const auto square = [](long long t) {
      return static_cast<long double>(t) * static_cast<long double>(t);
    };
    // The inequality of the ellipse multiplied by w^2 * h^2, which avoids dividing. In a 4 x 4
    // box, pixel (0, 0) gives 144 + 144 > 256 and is outside; pixel (1, 0) gives 16 + 144 and is
    // inside.
    return square(u) * square(h) + square(v) * square(w) <= square(w) * square(h);
  };
  const long long ring =
      Pen.Style == PenStyle::Clear
          ? 0
          : std::min<long long>(EffectiveWidth(Pen.Width, width_, height_), std::max(w, h));
  const long long firstRow = std::max<long long>(y1, 0);
  const long long lastRow = std::min<long long>(y2, height_);
  const long long firstColumn = std::max<long long>(x1, 0);
  const long long lastColumn = std::min<long long>(x2, width_);
  for (long long row = firstRow; row < lastRow; ++row) {
    for (long long column = firstColumn; column < lastColumn; ++column) {
      const long long i = column - x1;
      const long long j = row - y1;
      if (!inside(i, j)) continue;
      bool outline = false;
      for (long long k = 1; k <= ring && !outline; ++k) {
        // A pixel belongs to the outline when a pixel at most ring steps away, straight along a
        // row or column, is outside. The outline thus grows inwards and never leaves the ellipse;
        // with a clear pen ring is 0 and everything inside takes the brush.
        outline = !inside(i - k, j) || !inside(i + k, j) || !inside(i, j - k) || !inside(i, j + k);
      }
      const TColor color = outline ? Pen.Color : Brush.Color;
      pixels_[Index(static_cast<int>(column), static_cast<int>(row))] =
          (color & kColorMask) | kOpaque;
    }
  }
  if (firstRow < lastRow && firstColumn < lastColumn) {
    MarkChanged(static_cast<int>(firstColumn), static_cast<int>(firstRow),
                static_cast<int>(lastColumn), static_cast<int>(lastRow));
  }
}

// Const for the sake of TextExtent, yet it may rebuild the mutable textFont_. The reference it
// returns is good until a call made after Font has changed.
const Canvas::TextFont& Canvas::CurrentFont() const {
  RequireGuiApplication();
  if (!textFont_ || !(textFont_->Key == Font)) {
    const QFont font = ToQFont(Font);
    textFont_.emplace(TextFont{Font, font, QFontMetrics(font)});
  }
  return *textFont_;
}

Point Canvas::TextExtent(const std::string& text) const {
  const QFontMetrics& metrics = CurrentFont().Metrics;
  return {metrics.horizontalAdvance(QString::fromUtf8(text)), metrics.height()};
}

void Canvas::TextOut(int x, int y, const std::string& text) {
  const TextCell& cell = CellOf(text);
  if (records_) {
    Record(DisplayList::Text{x, y, text, Font.Name, PixelSizeOf(Font.Size), Font.Color & kColorMask,
                             Brush.Color & kColorMask, cell.Width, cell.Height,
                             CurrentFont().Metrics.ascent()});
  }
  const long long right = static_cast<long long>(x) + cell.Width;
  // The position moves even when the cell lies outside the canvas, and stops at INT_MAX where the
  // sum would not fit an int.
  penPos_ = {static_cast<int>(std::min<long long>(right, INT_MAX)), y};
  const long long firstRow = std::max(y, 0);
  const long long lastRow = std::min<long long>(static_cast<long long>(y) + cell.Height, height_);
  const long long firstColumn = std::max(x, 0);
  const long long lastColumn = std::min<long long>(right, width_);
  if (firstColumn >= lastColumn) return;
  for (long long row = firstRow; row < lastRow; ++row) {
    // Skips the part of the cell cut off at the top and left: with x = -3 each row is read from
    // its fourth pixel, and with y = -2 canvas row 0 takes cell row 2.
    const std::uint32_t* source = cell.Pixels.data() +
                                  static_cast<std::size_t>(row - y) * cell.Width +
                                  static_cast<std::size_t>(firstColumn - x);
    std::copy(source, source + (lastColumn - firstColumn),
              &pixels_[Index(static_cast<int>(firstColumn), static_cast<int>(row))]);
  }
  if (firstRow < lastRow) {
    MarkChanged(static_cast<int>(firstColumn), static_cast<int>(firstRow),
                static_cast<int>(lastColumn), static_cast<int>(lastRow));
  }
}

// The reference returned points into the cache that copies of this canvas share. Adding other
// cells leaves it valid, but clearing the full cache destroys it, so use it before the next call.
const Canvas::TextCell& Canvas::CellOf(const std::string& text) {
  const TextFont& textFont = CurrentFont();
  std::string key = text;
  // The separators keep text, font name and numbers from running together into the key of another
  // combination.
  key.push_back('\0');
  key += Font.Name + '\0' + std::to_string(Font.Size) + ' ' + std::to_string(Font.Color) + ' ' +
         std::to_string(Brush.Color);
  if (auto found = textCells_->find(key); found != textCells_->end()) return found->second;

  // The numbers and letters of the scene are few and drawn again after every section, so each
  // cell is painted once and then copied.
  if (textCells_->size() >= kMaxTextCells) textCells_->clear();
  const QString string = QString::fromUtf8(text);
  const QFontMetrics& metrics = textFont.Metrics;
  // A negative extent would become a huge size in the conversion below. Empty text gives a cell
  // without pixels, which is cached but not painted.
  TextCell cell{std::max(0, metrics.horizontalAdvance(string)), std::max(0, metrics.height()), {}};
  cell.Pixels.assign(static_cast<std::size_t>(cell.Width) * cell.Height,
                     (Brush.Color & kColorMask) | kOpaque);
  if (!cell.Pixels.empty()) {
    // Glyphs may reach past their advance; the cell's own bounds clip them.
    QImage image(reinterpret_cast<uchar*>(cell.Pixels.data()), cell.Width, cell.Height,
                 static_cast<qsizetype>(cell.Width) * 4, QImage::Format_RGBX8888);
    // Paints straight into cell.Pixels through the image wrapped around it. Both must be gone
    // before the cell is moved into the cache, which the end of this block ensures.
    QPainter painter(&image);
    painter.setFont(textFont.Font);
    painter.setPen(ToQColor(Font.Color));
    // drawText takes the baseline, so the ascent places the top of the text at row 0.
    painter.drawText(0, metrics.ascent(), string);
  }
  return textCells_->emplace(std::move(key), std::move(cell)).first->second;
}

QImage Canvas::View() const {
  if (pixels_.empty()) return QImage();
  return QImage(reinterpret_cast<const uchar*>(pixels_.data()), width_, height_,
                static_cast<qsizetype>(width_) * 4, QImage::Format_RGBX8888);
}

QImage Canvas::ToImage() const {
  if (pixels_.empty()) return QImage(width_, height_, QImage::Format_RGB32);
  // The change of format makes new pixels, so the result does not depend on this canvas as View
  // does.
  return View().convertToFormat(QImage::Format_RGB32);
}

std::string Canvas::SavePng(const std::string& path) const {
  return SaveFile(path, [this](QIODevice& device) { return View().save(&device, "PNG"); });
}

}  // namespace sections
