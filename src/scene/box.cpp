#include "scene/box.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace sections {

namespace {

// The eight corners of the box and the two crossings of visible over hidden edges.
struct BoxPoints {
  Point BackLeftTop, FrontLeftTop, BackRightTop, FrontRightTop;
  Point BackLeftBottom, FrontLeftBottom, BackRightBottom, FrontRightBottom;
  Point CrossingP, CrossingQ;
};

// Shifts the plane's rectangle by d along the diagonal, up and right for the back face, down and
// left for the front. With UnitPx 10 and CountX 4, d is 40, so a plane corner at (100, 200) gives
// (140, 160) and (60, 240). The crossings lie on the edges only while the plane is at least 2d
// wide and high.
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

// Needs at least one point, since the first is read unconditionally. LineTo leaves out its end
// pixel, so the last point is painted only if another line covers it.
void Path(Canvas& canvas, std::initializer_list<Point> points) {
  canvas.MoveTo(points.begin()->X, points.begin()->Y);
  for (auto p = points.begin() + 1; p != points.end(); ++p) canvas.LineTo(p->X, p->Y);
}

// The box is two pixels wide and high, p - 1 .. p by q - 1 .. q. With a solid pen all four pixels
// count as outline, so a dot shows the pen colour and never the brush.
void Dot(Canvas& canvas, int p, int q) {
  canvas.Ellipse(p - 1, q - 1, p + 1, q + 1);
}

void DrawAxisLines(Canvas& canvas, const Layout& layout) {
  const int d = layout.UnitPx * layout.CountX;
  const int ox = layout.OriginX;
  const int oy = layout.OriginY;
  Line(canvas, {layout.PlaneLeft, oy}, {layout.PlaneRight, oy});
  Line(canvas, {ox, layout.PlaneTop}, {ox, layout.PlaneBottom});
  Line(canvas, {ox - d, oy + d}, {ox + d, oy - d});
}

// The letters of the axes, at their places beside the axes' ends.
std::vector<AxisLabel> LettersOf(const Layout& layout) {
  const int u = layout.UnitPx;
  const int d = u * layout.CountX;
  const int ox = layout.OriginX;
  const int oy = layout.OriginY;
  return {{Axis::X, 0, ox - d - 18, oy + d + 8, "X"},
          {Axis::Y, 0, ox + 2 * u * layout.CountY + 18, oy - 8, "Y"},
          {Axis::Z, 0, ox - 18, layout.PlaneTop - 14, "Z"}};
}

// The place of the number of unit k (negative or positive) of axis.
AxisLabel NumberAt(const Layout& layout, Axis axis, int k) {
  const int u = layout.UnitPx;
  const int ox = layout.OriginX;
  const int oy = layout.OriginY;
  const std::string text = std::to_string(k);
  switch (axis) {
    case Axis::Y:
      return {axis, k, ox + 2 * u * k - (k < 0 ? 4 : 0), oy + 8, text};
    case Axis::Z:
      return {axis, k, ox + 8, oy - 2 * u * k, text};
    case Axis::X:
      break;
  }
  return {axis, k, ox - u * k, oy + u * k + 8, text};
}

struct Cell {
  int Left, Top, Right, Bottom;  // exclusive right and bottom
};

Cell CellOf(const Canvas& canvas, const AxisLabel& label) {
  const Point extent = canvas.TextExtent(label.Text);
  return {label.X, label.Y, label.X + extent.X, label.Y + extent.Y};
}

bool Overlap(const Cell& a, const Cell& b, int gap) {
  return a.Left < b.Right + gap && b.Left < a.Right + gap && a.Top < b.Bottom + gap &&
         b.Top < a.Bottom + gap;
}

// Whether the segment from p to q passes through the cell widened by one pixel: the cell would
// hide a line drawn there.
bool Crosses(const Cell& cell, Point p, Point q) {
  const double left = cell.Left - 1.5;
  const double top = cell.Top - 1.5;
  const double right = cell.Right + 0.5;
  const double bottom = cell.Bottom + 0.5;
  // Liang-Barsky clipping of the segment against the rectangle.
  double t0 = 0;
  double t1 = 1;
  const double dx = q.X - p.X;
  const double dy = q.Y - p.Y;
  const double ps[4] = {-dx, dx, -dy, dy};
  const double qs[4] = {p.X - left, right - p.X, p.Y - top, bottom - p.Y};
  for (int i = 0; i < 4; ++i) {
    if (ps[i] == 0) {
      if (qs[i] < 0) return false;
      continue;
    }
    const double t = qs[i] / ps[i];
    if (ps[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

// The lines a number must leave visible: the three axes and the twelve box edges.
std::vector<std::pair<Point, Point>> SceneLines(const Layout& layout) {
  const BoxPoints p = BoxPointsOf(layout);
  const int d = layout.UnitPx * layout.CountX;
  const int ox = layout.OriginX;
  const int oy = layout.OriginY;
  return {{{layout.PlaneLeft, oy}, {layout.PlaneRight, oy}},
          {{ox, layout.PlaneTop}, {ox, layout.PlaneBottom}},
          {{ox - d, oy + d}, {ox + d, oy - d}},
          {p.FrontLeftTop, p.BackLeftTop},
          {p.BackLeftTop, p.BackRightTop},
          {p.BackRightTop, p.FrontRightTop},
          {p.FrontRightTop, p.FrontLeftTop},
          {p.FrontLeftTop, p.FrontLeftBottom},
          {p.FrontLeftBottom, p.FrontRightBottom},
          {p.FrontRightBottom, p.FrontRightTop},
          {p.BackLeftTop, p.BackLeftBottom},
          {p.BackLeftBottom, p.BackRightBottom},
          {p.BackRightBottom, p.BackRightTop},
          {p.FrontLeftBottom, p.BackLeftBottom},
          {p.FrontRightBottom, p.BackRightBottom}};
}

// Every unit of Y and Z and every even one of X: the numbering of a box whose numbers stand
// apart, which is all of them at small scales.
std::vector<AxisLabel> EveryUnit(const Layout& layout) {
  std::vector<AxisLabel> numbers;
  for (const Axis axis : {Axis::Y, Axis::Z, Axis::X}) {
    for (int k = 1; k <= AxisCount(layout, axis); ++k) {
      if (axis == Axis::X && k % 2 != 0) continue;
      numbers.push_back(NumberAt(layout, axis, k));
      numbers.push_back(NumberAt(layout, axis, -k));
    }
  }
  return numbers;
}

bool AnyOverlap(const Canvas& canvas, const std::vector<AxisLabel>& labels) {
  std::vector<Cell> cells;
  for (const AxisLabel& label : labels) cells.push_back(CellOf(canvas, label));
  for (std::size_t i = 0; i < cells.size(); ++i) {
    for (std::size_t j = i + 1; j < cells.size(); ++j) {
      if (Overlap(cells[i], cells[j], 0)) return true;
    }
  }
  return false;
}

// The fewest units between numbers of axis, from steps, at which the cells of its neighbouring
// numbers stand gap pixels apart.
int StepFor(const Canvas& canvas, const Layout& layout, Axis axis, std::span<const int> steps,
            int gap) {
  const int count = AxisCount(layout, axis);
  for (const int step : steps) {
    // The numbered units in order along the axis, 0 left out.
    std::vector<int> units;
    for (int k = -(count / step) * step; k <= count; k += step) {
      if (k != 0) units.push_back(k);
    }
    bool apart = true;
    for (std::size_t i = 0; i + 1 < units.size() && apart; ++i) {
      apart = !Overlap(CellOf(canvas, NumberAt(layout, axis, units[i])),
                       CellOf(canvas, NumberAt(layout, axis, units[i + 1])), gap);
    }
    if (apart) return step;
  }
  return steps.back();
}

// The dots of the three axes and their numbers, then the letters.
void DrawTicksNumbersLetters(Canvas& canvas, const Layout& layout) {
  const int u = layout.UnitPx;
  const int ox = layout.OriginX;
  const int oy = layout.OriginY;
  const std::vector<AxisLabel> numbers = AxisNumbers(canvas, layout);
  const auto number = [&](Axis axis, int k) {
    for (const AxisLabel& label : numbers) {
      if (label.Axis == axis && label.Value == k) canvas.TextOut(label.X, label.Y, label.Text);
    }
  };
  for (int k = 1; k <= layout.CountY; ++k) {
    Dot(canvas, ox + 2 * u * k, oy);
    number(Axis::Y, k);
    Dot(canvas, ox - 2 * u * k, oy);
    number(Axis::Y, -k);
  }
  for (int k = 1; k <= layout.CountZ; ++k) {
    Dot(canvas, ox, oy - 2 * u * k);
    number(Axis::Z, k);
    Dot(canvas, ox, oy + 2 * u * k);
    number(Axis::Z, -k);
  }
  for (int k = 1; k <= layout.CountX; ++k) {
    Dot(canvas, ox + u * k, oy - u * k);
    Dot(canvas, ox - u * k, oy + u * k);
    number(Axis::X, -k);
    number(Axis::X, k);
  }
  for (const AxisLabel& letter : LettersOf(layout)) canvas.TextOut(letter.X, letter.Y, letter.Text);
}

// One drawing of the axes, recorded as a Repeat of its own however the scope is left.
class AxesDrawing {
 public:
  explicit AxesDrawing(Canvas& canvas) : canvas_(canvas) { canvas_.BeginRepeat(); }
  AxesDrawing(const AxesDrawing&) = delete;
  AxesDrawing& operator=(const AxesDrawing&) = delete;
  ~AxesDrawing() { canvas_.EndRepeat(); }

 private:
  Canvas& canvas_;
};

}  // namespace

std::vector<AxisLabel> AxisNumbers(const Canvas& canvas, const Layout& layout) {
  std::vector<AxisLabel> all = EveryUnit(layout);
  const std::vector<AxisLabel> letters = LettersOf(layout);
  std::vector<AxisLabel> withLetters = all;
  withLetters.insert(withLetters.end(), letters.begin(), letters.end());
  if (!AnyOverlap(canvas, withLetters)) return all;

  // Numbers every few units, each kept only where it hides no line and no other text.
  constexpr int kGap = 3;
  constexpr int kSteps[] = {1, 2, 5, 10, 20, 50, 100};
  const std::span<const int> xSteps = std::span(kSteps).subspan(1);
  const std::vector<std::pair<Point, Point>> lines = SceneLines(layout);
  std::vector<Cell> taken;
  for (const AxisLabel& letter : letters) taken.push_back(CellOf(canvas, letter));
  std::vector<AxisLabel> numbers;
  for (const Axis axis : {Axis::Y, Axis::Z, Axis::X}) {
    const int step = StepFor(canvas, layout, axis, axis == Axis::X ? xSteps : kSteps, kGap);
    for (int k = step; k <= AxisCount(layout, axis); k += step) {
      for (const int value : {k, -k}) {
        const AxisLabel label = NumberAt(layout, axis, value);
        const Cell cell = CellOf(canvas, label);
        bool free = true;
        for (const Cell& other : taken) free = free && !Overlap(cell, other, kGap);
        for (const auto& [from, to] : lines) free = free && !Crosses(cell, from, to);
        if (!free) continue;
        taken.push_back(cell);
        numbers.push_back(label);
      }
    }
  }
  return numbers;
}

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

  const AxesDrawing axes(canvas);
  canvas.Pen.Color = clOlive;
  DrawAxisLines(canvas, layout);
  Dot(canvas, layout.OriginX, layout.OriginY);

  canvas.Font.Size = 12;
  canvas.Pen.Color = clBlack;
  DrawTicksNumbersLetters(canvas, layout);
}

void DrawAxes(Canvas& canvas, const Layout& layout) {
  const AxesDrawing axes(canvas);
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
    // DrawAxes records itself as one Repeat: its drawing is shared as it is.
    const auto& ops = a.Drawing().Ops;
    const auto* repeat = ops.size() == 2 ? std::get_if<DisplayList::Repeat>(&ops[1]) : nullptr;
    if (repeat != nullptr) {
      drawing_ = repeat->Drawing;
    } else {
      auto drawing = std::make_shared<DisplayList>();
      drawing->Ops.assign(ops.begin() + 1, ops.end());
      drawing_ = std::move(drawing);
    }
  }
  pen_ = a.Pen;
  brush_ = a.Brush;
  font_ = a.Font;
  penPos_ = a.PenPos();
}

void AxesStamp::Draw(Canvas& canvas, const Layout& layout) {
  Key key{layout, canvas.Width(), canvas.Height(), canvas.Font.Name};
  // An empty key_ compares unequal to any key, so the first call also starts a fresh count.
  if (key_ != key) {
    key_ = std::move(key);
    draws_ = 0;
    recorded_ = false;
  }
  // Calls 1 to 16 under a key draw directly; the 17th records and is itself served from the
  // recording.
  if (!recorded_ && ++draws_ <= kDrawsBeforeRecording) {
    DrawAxes(canvas, layout);
    return;
  }
  if (!recorded_) {
    Record(canvas, layout);
    recorded_ = true;
  }
  // The key does not say whether the canvas records, so pixels captured without operations may
  // meet a canvas that needs them. Drawing afresh keeps its display list complete.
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
