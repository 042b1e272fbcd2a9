#include "scene/box.h"

#include <string>

namespace sections {

namespace {

// The eight corners of the box and the two crossings of visible over hidden edges.
struct BoxPoints {
  Point BackLeftTop, FrontLeftTop, BackRightTop, FrontRightTop;
  Point BackLeftBottom, FrontLeftBottom, BackRightBottom, FrontRightBottom;
  Point CrossingP, CrossingQ;
};

BoxPoints BoxPointsOf(const Layout& layout) {
  const int d = layout.UnitPx * layout.CountX;
  const int l = layout.PlaneLeft;
  const int r = layout.PlaneRight;
  const int t = layout.PlaneTop;
  const int b = layout.PlaneBottom;
  return {.BackLeftTop = {l + d, t - d},
          .FrontLeftTop = {l - d, t + d},
          .BackRightTop = {r + d, t - d},
          .FrontRightTop = {r - d, t + d},
          .BackLeftBottom = {l + d, b - d},
          .FrontLeftBottom = {l - d, b + d},
          .BackRightBottom = {r + d, b - d},
          .FrontRightBottom = {r - d, b + d},
          .CrossingP = {l + d, t + d},
          .CrossingQ = {r - d, b - d}};
}

void SetPen(Canvas& canvas, TColor color) {
  canvas.Pen.Color = color;
  canvas.Pen.Width = 1;
  canvas.Pen.Style = PenStyle::Solid;
}

void Line(Canvas& canvas, Point from, Point to) {
  canvas.MoveTo(from.X, from.Y);
  canvas.LineTo(to.X, to.Y);
}

void Path(Canvas& canvas, std::initializer_list<Point> points) {
  canvas.MoveTo(points.begin()->X, points.begin()->Y);
  for (auto p = points.begin() + 1; p != points.end(); ++p) canvas.LineTo(p->X, p->Y);
}

void Dot(Canvas& canvas, int p, int q) {
  canvas.Ellipse(p - 1, q - 1, p + 1, q + 1);
}

void Number(Canvas& canvas, int x, int y, int value) {
  canvas.TextOut(x, y, std::to_string(value));
}

void DrawAxisLines(Canvas& canvas, const Layout& layout) {
  const int d = layout.UnitPx * layout.CountX;
  const int ox = layout.OriginX;
  const int oy = layout.OriginY;
  Line(canvas, {layout.PlaneLeft, oy}, {layout.PlaneRight, oy});
  Line(canvas, {ox, layout.PlaneTop}, {ox, layout.PlaneBottom});
  Line(canvas, {ox - d, oy + d}, {ox + d, oy - d});
}

void DrawTicksNumbersLetters(Canvas& canvas, const Layout& layout) {
  const int u = layout.UnitPx;
  const int d = u * layout.CountX;
  const int ox = layout.OriginX;
  const int oy = layout.OriginY;
  for (int k = 1; k <= layout.CountY; ++k) {
    Dot(canvas, ox + 2 * u * k, oy);
    Number(canvas, ox + 2 * u * k, oy + 8, k);
    Dot(canvas, ox - 2 * u * k, oy);
    Number(canvas, ox - 2 * u * k - 4, oy + 8, -k);
  }
  for (int k = 1; k <= layout.CountZ; ++k) {
    Dot(canvas, ox, oy - 2 * u * k);
    Number(canvas, ox + 8, oy - 2 * u * k, k);
    Dot(canvas, ox, oy + 2 * u * k);
    Number(canvas, ox + 8, oy + 2 * u * k, -k);
  }
  for (int k = 1; k <= layout.CountX; ++k) {
    Dot(canvas, ox + u * k, oy - u * k);
    Dot(canvas, ox - u * k, oy + u * k);
    if (k % 2 == 0) {
      Number(canvas, ox + u * k, oy - u * k + 8, -k);
      Number(canvas, ox - u * k, oy + u * k + 8, k);
    }
  }
  canvas.TextOut(ox - d - 18, oy + d + 8, "X");
  canvas.TextOut(ox + 2 * u * layout.CountY + 18, oy - 8, "Y");
  canvas.TextOut(ox - 18, layout.PlaneTop - 14, "Z");
}

}  // namespace

void DrawBox(Canvas& canvas, const Layout& layout) {
  canvas.MarkScene(layout.CountY);
  const BoxPoints p = BoxPointsOf(layout);
  canvas.Brush.Color = clSilver;
  SetPen(canvas, clOlive);
  // The seven regions into which the twelve projected edges cut the silhouette, so that their
  // outlines draw every edge, the hidden ones included.
  canvas.Polygon({p.BackLeftTop, p.FrontLeftTop, p.CrossingP});
  canvas.Polygon({p.BackLeftTop, p.CrossingP, p.FrontRightTop, p.BackRightTop});
  canvas.Polygon({p.CrossingP, p.BackLeftBottom, p.CrossingQ, p.FrontRightTop});
  canvas.Polygon({p.FrontLeftTop, p.FrontLeftBottom, p.BackLeftBottom, p.CrossingP});
  canvas.Polygon({p.FrontRightTop, p.BackRightTop, p.BackRightBottom, p.CrossingQ});
  canvas.Polygon({p.BackLeftBottom, p.FrontLeftBottom, p.FrontRightBottom, p.CrossingQ});
  canvas.Polygon({p.CrossingQ, p.FrontRightBottom, p.BackRightBottom});

  canvas.Pen.Color = clOlive;
  DrawAxisLines(canvas, layout);
  Dot(canvas, layout.OriginX, layout.OriginY);

  canvas.Font.Size = 12;
  canvas.Pen.Color = clBlack;
  DrawTicksNumbersLetters(canvas, layout);
}

void DrawAxes(Canvas& canvas, const Layout& layout) {
  const BoxPoints p = BoxPointsOf(layout);
  SetPen(canvas, clOlive);
  Path(canvas, {p.FrontLeftTop, p.BackLeftTop, p.BackRightTop, p.FrontRightTop, p.FrontLeftTop,
                p.FrontLeftBottom, p.FrontRightBottom, p.FrontRightTop});
  Path(canvas, {p.BackLeftTop, p.BackLeftBottom, p.BackRightBottom, p.BackRightTop});
  Path(canvas, {p.FrontLeftBottom, p.BackLeftBottom});
  Path(canvas, {p.FrontRightBottom, p.BackRightBottom});
  DrawAxisLines(canvas, layout);

  canvas.Font.Size = 12;
  canvas.Pen.Color = clBlack;
  canvas.Brush.Color = clSilver;
  canvas.Font.Color = clBlack;
  Dot(canvas, layout.OriginX, layout.OriginY);
  DrawTicksNumbersLetters(canvas, layout);
}

void AxesStamp::Record(const Canvas& canvas, const Layout& layout) {
  // Drawn on two blank canvases of colours that no drawing makes: a pixel is written where
  // either differs from its blank colour.
  constexpr TColor kBlankA = 0x010203;
  constexpr TColor kBlankB = 0x040506;
  // Copies share the canvas's text cells, which are then not painted again.
  Canvas a = canvas;
  Canvas b = canvas;
  for (Canvas* blank : {&a, &b}) {
    blank->Clear(blank == &a ? kBlankA : kBlankB);
    blank->TakeChanged();
    DrawAxes(*blank, layout);
  }
  const QRect area = a.TakeChanged() | b.TakeChanged();
  offsets_.clear();
  colors_.clear();
  bounds_ = QRect();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const TColor onA = a.Pixel(x, y);
      const TColor onB = b.Pixel(x, y);
      if (onA == kBlankA && onB == kBlankB) continue;
      offsets_.push_back(static_cast<std::uint32_t>(y * canvas.Width() + x));
      colors_.push_back(onA != kBlankA ? onA : onB);
      bounds_ |= QRect(x, y, 1, 1);
    }
  }
  // The operations that drew them, after the blank's fill, for a canvas's display list.
  drawingRecorded_ = a.Records();
  drawing_.reset();
  if (drawingRecorded_) {
    auto drawing = std::make_shared<DisplayList>();
    drawing->Ops.assign(a.Drawing().Ops.begin() + 1, a.Drawing().Ops.end());
    drawing_ = std::move(drawing);
  }
  pen_ = a.Pen;
  brush_ = a.Brush;
  font_ = a.Font;
  penPos_ = a.PenPos();
}

void AxesStamp::Draw(Canvas& canvas, const Layout& layout) {
  Key key{layout, canvas.Width(), canvas.Height(), canvas.Font.Name};
  if (key_ != key) {
    key_ = std::move(key);
    draws_ = 0;
    recorded_ = false;
  }
  if (!recorded_ && ++draws_ <= kDrawsBeforeRecording) {
    DrawAxes(canvas, layout);
    return;
  }
  if (!recorded_) {
    Record(canvas, layout);
    recorded_ = true;
  }
  if (canvas.Records() && !drawingRecorded_) {
    DrawAxes(canvas, layout);
    return;
  }
  canvas.SetPixelsAt(offsets_, colors_, bounds_);
  canvas.AddToDrawing(drawing_);
  canvas.Pen = pen_;
  canvas.Brush = brush_;
  canvas.Font = font_;
  canvas.MoveTo(penPos_.X, penPos_.Y);
}

}  // namespace sections
