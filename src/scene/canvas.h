#pragma once

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRect>

#include "common/axis.h"
#include "common/color.h"
#include "scene/canvas_types.h"
#include "scene/display_list.h"

namespace sections {

// The Qt colour of a TColor.
QColor ToQColor(TColor color);

// The section window's picture: a pixel buffer with the few drawing operations the program
// needs. Lines, polygons and ellipses are rasterised here without antialiasing, so every pixel
// they touch holds exactly the colour drawn; only glyphs of TextOut are blended.
class Canvas {
 public:
  static constexpr TColor kBackground = clGray;

  // Whether the canvas also keeps a display list of what is drawn on it, for vector pictures;
  // WithoutCurves keeps all but the sections' curves, for a picture of the pixels that says
  // what it shows (the marks of the sections drawn), with no memory spent on their shapes.
  enum class Recording { Off, On, WithoutCurves };

  Canvas(int width, int height, Recording recording = Recording::Off);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const {
    return static_cast<unsigned>(x) < static_cast<unsigned>(width_) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(height_);
  }

  // The colour at (x, y); kBackground outside the canvas.
  TColor Pixel(int x, int y) const {
    if (!Contains(x, y)) return kBackground;
    return pixels_[Index(x, y)] & kColorMask;
  }
  // Writes outside the canvas are ignored.
  void SetPixel(int x, int y, TColor color) {
    if (!Contains(x, y)) return;
    pixels_[Index(x, y)] = (color & kColorMask) | kOpaque;
    MarkChanged(x, y, x + 1, y + 1);
  }

  // Writes colors[i] to the pixel at offset offsets[i] (row * Width() + column) for every i;
  // offsets beyond the canvas are ignored. The pixels written must lie inside bounds, which is
  // marked changed.
  void SetPixelsAt(std::span<const std::uint32_t> offsets, std::span<const TColor> colors,
                   const QRect& bounds);

  // The smallest rectangle that holds every pixel written since the last call (an empty one
  // when none was), so that a window repaints no more than that; starts afresh.
  QRect TakeChanged();

  // Fills the canvas; a recorded display list starts again with this fill.
  void Clear(TColor color = kBackground);

  Point PenPos() const { return penPos_; }
  void MoveTo(int x, int y) { penPos_ = {x, y}; }
  // Draws from the pen position up to, not including, (x, y), and moves the pen position there.
  void LineTo(int x, int y);
  // Fills the polygon with the brush (even-odd rule, pixels on its right and bottom boundary
  // excluded), then outlines it with the pen through all vertices back to the first. The pen
  // position is not used or changed.
  void Polygon(std::span<const Point> vertices);
  void Polygon(std::initializer_list<Point> vertices) {
    Polygon(std::span<const Point>(vertices.begin(), vertices.size()));
  }
  // The ellipse inscribed in the pixels x1 .. x2 - 1, y1 .. y2 - 1: outlined with the pen,
  // filled with the brush.
  void Ellipse(int x1, int y1, int x2, int y2);
  // UTF-8 text with its top-left corner at (x, y), in the font's colour on an opaque cell of
  // the brush colour as large as the text's extent. Moves the pen position to the cell's
  // top-right corner.
  void TextOut(int x, int y, const std::string& text);
  // Width and height of the cell TextOut would fill for this text in the current font.
  Point TextExtent(const std::string& text) const;

  // Adds a section's curves to the display list, where they stand for the pixels the section
  // painted; nothing unless recording them.
  void AddCurves(DisplayList::Curves curves) {
    if (recordsCurves_) Record(std::move(curves));
  }

  // Marks in the display list, which draw nothing: the box of a new picture at scale n, and a
  // section of the plane of axis at offset pixels in color.
  void MarkScene(int n);
  void MarkSection(Axis axis, int offset, TColor color);

  bool Records() const { return records_; }
  bool RecordsCurves() const { return recordsCurves_; }
  // Adds the operations of drawing to the display list as if they had been drawn, for pixels
  // written from a recording of their drawing (SetPixelsAt); nothing when not recording. They
  // are shared, not copied: a Repeat of them.
  void AddToDrawing(const std::shared_ptr<const DisplayList>& drawing) {
    if (records_) drawing_.Ops.emplace_back(DisplayList::Repeat{drawing});
  }
  // What is drawn from BeginRepeat up to EndRepeat is recorded as one Repeat of its own (the
  // axes, which are drawn again and again): the vector pictures tell its drawings apart.
  void BeginRepeat();
  void EndRepeat();
  // What has been drawn since the canvas was made or last cleared; empty when not recording.
  const DisplayList& Drawing() const { return drawing_; }

  // A copy of the picture as shown on screen or written to a file.
  QImage ToImage() const;
  // The picture itself, without a copy, for painting on screen: valid while this canvas lives
  // and is not assigned to; it shows later drawing too.
  QImage View() const;
  // Writes the picture as a PNG file whole or not at all (SaveFile); returns the empty string,
  // or why it could not be written.
  std::string SavePng(const std::string& path) const;

  TPen Pen;
  TBrush Brush;
  TFont Font;

 private:
  // Each pixel holds the platform colour with 0xFF in the top byte; in memory (little-endian)
  // that is R, G, B, X, the layout of QImage::Format_RGBX8888, so QPainter and file export use
  // the buffer as it is.
  static constexpr std::uint32_t kColorMask = 0xFFFFFFu;
  static constexpr std::uint32_t kOpaque = 0xFF000000u;
  static_assert(std::endian::native == std::endian::little,
                "the pixel layout matches QImage::Format_RGBX8888 only on little-endian hosts");

  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }
  void PenDot(int x, int y, int width);
  // Adds the pixels left ... right - 1, top ... bottom - 1 to the changed rectangle.
  void MarkChanged(int left, int top, int right, int bottom) {
    changedLeft_ = std::min(changedLeft_, left);
    changedTop_ = std::min(changedTop_, top);
    changedRight_ = std::max(changedRight_, right);
    changedBottom_ = std::max(changedBottom_, bottom);
  }
  // The pen's pixels from `from` up to, not including, `to`; nothing is recorded.
  void DrawLine(Point from, Point to);
  template <typename Op>
  void Record(Op&& op) {
    if (records_) drawing_.Ops.emplace_back(std::forward<Op>(op));
  }

  // The Qt font for Font, made again only when Font has changed since the last text.
  struct TextFont {
    TFont Key;
    QFont Font;
    QFontMetrics Metrics;
  };
  const TextFont& CurrentFont() const;

  // A text painted on its brush-coloured cell, in the canvas's pixel format.
  struct TextCell {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
  };
  static constexpr std::size_t kMaxTextCells = 4096;
  const TextCell& CellOf(const std::string& text);

  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  Point penPos_;
  // The changed rectangle, empty while right <= left.
  int changedLeft_ = INT_MAX;
  int changedTop_ = INT_MAX;
  int changedRight_ = INT_MIN;
  int changedBottom_ = INT_MIN;
  bool records_ = false;
  bool recordsCurves_ = false;
  DisplayList drawing_;
  // Where the operations of an open Repeat begin in drawing_, while one is open.
  std::optional<std::size_t> repeatStart_;
  mutable std::optional<TextFont> textFont_;
  // Keyed by text, font, font colour and brush colour. A cell depends on nothing else, so
  // copies of a canvas share one cache.
  std::shared_ptr<std::unordered_map<std::string, TextCell>> textCells_ =
      std::make_shared<std::unordered_map<std::string, TextCell>>();
};

}  // namespace sections
