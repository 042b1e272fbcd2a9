#include "scene/box.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/layout.h"

namespace sections {
namespace {

Layout DesignLayout(int n) {
  return ComputeLayout(n, kDesignClientWidth, kDesignClientHeight);
}

Canvas BoxCanvas(int n) {
  Canvas canvas(kDesignClientWidth, kDesignClientHeight);
  DrawBox(canvas, DesignLayout(n));
  return canvas;
}

struct PixelCase {
  const char* what;
  Point at;
  TColor color;
};

// N = 5 at the design size: UnitPx 26, CountX = CountZ = 3, origin (367, 234), plane bounds
// 107, 78, 627, 390; corners from (29, 156) at the front left top to (705, 312) at the back
// right bottom.
const PixelCase kBoxPixelsAtFive[] = {
    {"top face", {400, 50}, clSilver},
    {"front face", {250, 400}, clSilver},
    {"right face", {680, 300}, clSilver},
    {"front top edge", {300, 156}, clOlive},
    {"hidden back left edge", {185, 200}, clOlive},
    {"hidden back bottom edge", {400, 312}, clOlive},
    {"back right edge, right-most column", {705, 100}, clOlive},
    {"back top edge, row 0", {400, 0}, clOlive},
    {"right of the box", {706, 100}, clGray},
    {"below the box", {100, 469}, clGray},
    {"Y axis", {500, 234}, clOlive},
    {"Z axis", {367, 100}, clOlive},
    {"X axis", {300, 301}, clOlive},
    {"Y tick 1, top left", {418, 233}, clBlack},
    {"Y tick 1, bottom right", {419, 234}, clBlack},
    {"Y axis right of tick 1", {420, 234}, clOlive},
    {"Y axis left of tick 1", {417, 234}, clOlive},
    {"under tick 1", {419, 235}, clSilver},
    {"Z tick -3 at the axis end", {366, 389}, clBlack},
    {"X tick x = 3 at the axis end", {288, 311}, clBlack},
    {"X tick x = -1", {392, 207}, clBlack},
};

TEST(DrawBox, PixelsAtFive) {
  const Canvas canvas = BoxCanvas(5);
  for (const PixelCase& c : kBoxPixelsAtFive) {
    EXPECT_EQ(canvas.Pixel(c.at.X, c.at.Y), c.color) << c.what << " at " << c.at;
  }
}

// After DrawBox the origin dot is olive; DrawAxes then draws it black.
TEST(DrawBox, OriginDotIsOliveUntilDrawAxes) {
  Canvas canvas = BoxCanvas(5);
  const Point dot[] = {{366, 233}, {367, 233}, {366, 234}, {367, 234}};
  for (const Point& p : dot) EXPECT_EQ(canvas.Pixel(p.X, p.Y), clOlive) << p;
  DrawAxes(canvas, DesignLayout(5));
  for (const Point& p : dot) EXPECT_EQ(canvas.Pixel(p.X, p.Y), clBlack) << p;
}

struct TextCase {
  Point at;
  std::string text;
};

// Each number stands on a silver cell with its top-left corner at its position: the cell on
// the box must be pixel for pixel the same text written on plain silver.
void ExpectTextsAt(const Canvas& canvas, const std::vector<TextCase>& texts) {
  for (const TextCase& t : texts) {
    Canvas reference(canvas.Width(), canvas.Height());
    reference.Clear(clSilver);
    reference.Brush.Color = clSilver;
    reference.Font.Size = 12;
    reference.TextOut(t.at.X, t.at.Y, t.text);
    const Point extent = reference.TextExtent(t.text);
    int mismatches = 0;
    for (int y = t.at.Y; y < t.at.Y + extent.Y; ++y) {
      for (int x = t.at.X; x < t.at.X + extent.X; ++x) {
        if (canvas.Pixel(x, y) != reference.Pixel(x, y)) ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0) << '"' << t.text << "\" at " << t.at;
  }
}

const std::vector<TextCase> kTextsAtFive = {
    {{419, 242}, "1"},  {{311, 242}, "-1"}, {{627, 242}, "5"}, {{363, 242}, "-5"} /* -5 */,
    {{375, 182}, "1"},  {{375, 286}, "-1"}, {{375, 78}, "3"},  {{375, 390}, "-3"},
    {{419, 190}, "-2"}, {{315, 294}, "2"},  {{271, 320}, "X"}, {{645, 226}, "Y"},
    {{349, 64}, "Z"},
};

TEST(DrawBox, NumbersAndLettersAtFive) {
  // The Y axis number -5 stands 4 columns left of its tick at 107.
  std::vector<TextCase> texts = kTextsAtFive;
  texts[3].at = {103, 242};
  ExpectTextsAt(BoxCanvas(5), texts);
}

TEST(DrawBox, OddXUnitsHaveNoNumbers) {
  // N = 3: CountX is 1, so the X axis has its two dots and no number.
  const Layout layout = DesignLayout(3);
  ASSERT_EQ(layout.CountX, 1);
  const Canvas canvas = BoxCanvas(3);
  const int u = layout.UnitPx;
  const Point ends[] = {{layout.OriginX + u, layout.OriginY - u},
                        {layout.OriginX - u, layout.OriginY + u}};
  for (const Point& end : ends) {
    EXPECT_EQ(canvas.Pixel(end.X, end.Y), clBlack) << end;
    for (int y = end.Y + 2; y < end.Y + 30; ++y) {
      for (int x = end.X - 2; x < end.X + 20; ++x) {
        ASSERT_NE(canvas.Pixel(x, y), clBlack)
            << "ink near the X tick " << end << " at " << Point{x, y};
      }
    }
  }
}

TEST(DrawBoxAndDrawAxes, LeaveTheCanvasStateAsTheProgramExpects) {
  struct Case {
    const char* name;
    void (*draw)(Canvas&, const Layout&);
    TColor fontColor;  // DrawBox leaves the text colour alone
  };
  const Case cases[] = {{"DrawBox", DrawBox, 255}, {"DrawAxes", DrawAxes, clBlack}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(kDesignClientWidth, kDesignClientHeight);
    canvas.Pen = {0xFF0000, 3, PenStyle::Clear};
    canvas.Brush.Color = clWhite;
    canvas.Font.Size = 8;
    canvas.Font.Color = 255;
    c.draw(canvas, DesignLayout(5));
    EXPECT_EQ(canvas.Pen, (TPen{clBlack, 1, PenStyle::Solid}));
    EXPECT_EQ(canvas.Brush, TBrush{clSilver});
    EXPECT_EQ(canvas.Font.Size, 12);
    EXPECT_EQ(canvas.Font.Color, c.fontColor);
  }
}

// DrawAxes draws the outlines of DrawBox's polygons as twelve lines and the same axes, dots
// and texts, so on a fresh box it changes nothing but the origin dot, which turns black.
TEST(DrawAxes, RedrawsExactlyTheBoxLinesAndTexts) {
  for (const int n : {2, 5, 50, 134}) {
    SCOPED_TRACE(n);
    const Canvas box = BoxCanvas(n);
    Canvas redrawn = box;
    DrawAxes(redrawn, DesignLayout(n));
    const Layout l = DesignLayout(n);
    std::vector<Point> changed;
    for (int y = 0; y < box.Height(); ++y) {
      for (int x = 0; x < box.Width(); ++x) {
        if (box.Pixel(x, y) != redrawn.Pixel(x, y)) changed.push_back({x, y});
      }
    }
    const int ox = l.OriginX;
    const int oy = l.OriginY;
    for (const Point& p : changed) {
      EXPECT_TRUE(p.X >= ox - 1 && p.X <= ox && p.Y >= oy - 1 && p.Y <= oy) << p;
    }
    EXPECT_FALSE(changed.empty());
    for (const Point& p : {Point{ox - 1, oy - 1}, Point{ox, oy}}) {
      EXPECT_EQ(redrawn.Pixel(p.X, p.Y), clBlack) << p;
    }
  }
}

// DrawAxes restores what a section painted over edges, axes and ticks, and erases nothing else.
TEST(DrawAxes, RestoresTheSceneOverSectionsAndKeepsTheRest) {
  const Layout layout = DesignLayout(5);
  Canvas canvas = BoxCanvas(5);
  DrawAxes(canvas, layout);
  const Canvas clean = canvas;
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); x += 3) canvas.SetPixel(x, y, 255);
  }
  DrawAxes(canvas, layout);
  for (const PixelCase& c : kBoxPixelsAtFive) {
    const bool scene = c.color == clOlive || c.color == clBlack;
    const bool painted = c.at.X % 3 == 0;
    const TColor expected = scene ? clean.Pixel(c.at.X, c.at.Y) : painted ? 255 : c.color;
    EXPECT_EQ(canvas.Pixel(c.at.X, c.at.Y), expected) << c.what << " at " << c.at;
  }
  ExpectTextsAt(canvas, {{{419, 242}, "1"}, {{349, 64}, "Z"}});
}

// The sweeps' stamp leaves the canvas exactly as DrawAxes does, pixels and drawing state, over
// whatever the sections painted, before and after it records, and again once the layout
// changes; a wrong blank test, a missed pixel or a stale key shows as a differing pixel.
TEST(AxesStamp, DrawsWhatDrawAxesDraws) {
  AxesStamp stamp;
  for (const int n : {5, 2, 134, 5}) {
    SCOPED_TRACE(n);
    const Layout layout = DesignLayout(n);
    Canvas stamped = BoxCanvas(n);
    Canvas drawn = stamped;
    for (int draw = 0; draw <= AxesStamp::kDrawsBeforeRecording + 2; ++draw) {
      for (Canvas* canvas : {&stamped, &drawn}) {
        for (int y = draw % 5; y < canvas->Height(); y += 5) {
          for (int x = draw % 3; x < canvas->Width(); x += 3) canvas->SetPixel(x, y, 0xFF0000);
        }
        canvas->Pen = {clRed, 2, PenStyle::Clear};
        canvas->Brush.Color = clWhite;
        canvas->Font.Color = clYellow;
        canvas->MoveTo(draw, -draw);
      }
      stamp.Draw(stamped, layout);
      DrawAxes(drawn, layout);
      int differing = 0;
      for (int y = 0; y < drawn.Height(); ++y) {
        for (int x = 0; x < drawn.Width(); ++x)
          differing += stamped.Pixel(x, y) != drawn.Pixel(x, y);
      }
      EXPECT_EQ(differing, 0) << "draw " << draw;
      EXPECT_EQ(stamped.Pen, drawn.Pen);
      EXPECT_EQ(stamped.Brush, drawn.Brush);
      EXPECT_EQ(stamped.Font, drawn.Font);
      EXPECT_EQ(stamped.PenPos(), drawn.PenPos());
    }
  }
}

// The box, axes, dots, numbers and letters stay inside the drawing area (left of the buttons'
// strip, above the labels' strip) and nothing is cut at the canvas border, for every scale the
// design size can draw. The scene is drawn shifted into a larger canvas to see beyond it.
TEST(DrawBox, SceneStaysInsideTheDrawingAreaForEveryScale) {
  constexpr int kMargin = 40;
  const int drawingWidth = kDesignClientWidth - 90;
  const int drawingHeight = kDesignClientHeight - 50;
  for (int n = 2; n <= LargestDrawableScale(kDesignClientWidth, kDesignClientHeight); ++n) {
    SCOPED_TRACE(n);
    Layout l = DesignLayout(n);
    l.OriginX += kMargin;
    l.PlaneLeft += kMargin;
    l.PlaneRight += kMargin;
    l.OriginY += kMargin;
    l.PlaneTop += kMargin;
    l.PlaneBottom += kMargin;
    Canvas canvas(kDesignClientWidth + 2 * kMargin, kDesignClientHeight + 2 * kMargin);
    DrawBox(canvas, l);
    int left = canvas.Width(), right = -1, top = canvas.Height(), bottom = -1;
    for (int y = 0; y < canvas.Height(); ++y) {
      for (int x = 0; x < canvas.Width(); ++x) {
        if (canvas.Pixel(x, y) == clGray) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    EXPECT_GE(left, kMargin);
    EXPECT_EQ(right, kMargin + drawingWidth);
    EXPECT_EQ(top, kMargin);
    EXPECT_EQ(bottom, kMargin + 6 * l.UnitPx * l.CountZ);
    EXPECT_LE(bottom, kMargin + drawingHeight);
  }
}

// At every scale no two numbers' cells overlap, nor a number's and a letter's, and each axis
// keeps numbers on both sides; where the old numbering (every unit, X at even ones) has no
// overlap it is kept as it was, so that the pictures of small scales stay as they were. Before,
// the numbers ran together from N = 15 on.
TEST(AxisNumbers, StandApartAtEveryScale) {
  Canvas canvas(kDesignClientWidth, kDesignClientHeight);
  canvas.Font.Size = 12;
  int unchanged = 0;
  for (int n = 2; n <= LargestDrawableScale(kDesignClientWidth, kDesignClientHeight); ++n) {
    SCOPED_TRACE(n);
    const Layout layout = DesignLayout(n);
    const std::vector<AxisLabel> numbers = AxisNumbers(canvas, layout);
    struct Cell {
      int left, top, right, bottom;
    };
    std::vector<Cell> cells;
    for (const AxisLabel& label : numbers) {
      const Point extent = canvas.TextExtent(label.Text);
      cells.push_back({label.X, label.Y, label.X + extent.X, label.Y + extent.Y});
    }
    const int u = layout.UnitPx;
    const int d = u * layout.CountX;
    const std::pair<Point, const char*> letters[] = {
        {{layout.OriginX - d - 18, layout.OriginY + d + 8}, "X"},
        {{layout.OriginX + 2 * u * layout.CountY + 18, layout.OriginY - 8}, "Y"},
        {{layout.OriginX - 18, layout.PlaneTop - 14}, "Z"}};
    for (const auto& [at, letter] : letters) {
      const Point extent = canvas.TextExtent(letter);
      cells.push_back({at.X, at.Y, at.X + extent.X, at.Y + extent.Y});
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
      for (std::size_t j = i + 1; j < cells.size(); ++j) {
        const Cell& a = cells[i];
        const Cell& b = cells[j];
        EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
            << (i < numbers.size() ? numbers[i].Text : "a letter") << " and "
            << (j < numbers.size() ? numbers[j].Text : "a letter");
      }
    }
    for (const Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
      if (axis == Axis::X && layout.CountX < 2) continue;
      bool negative = false;
      bool positive = false;
      for (const AxisLabel& label : numbers) {
        negative = negative || (label.Axis == axis && label.Value < 0);
        positive = positive || (label.Axis == axis && label.Value > 0);
      }
      EXPECT_TRUE(negative && positive) << AxisLetter(axis);
    }
    const std::size_t everyUnit = 2 * (layout.CountY + layout.CountZ + layout.CountX / 2);
    unchanged += numbers.size() == everyUnit ? 1 : 0;
  }
  EXPECT_GE(unchanged, 9);  // N = 2 ... 10 at least
}

// The boxes of the numbers leave the axes and the box edges visible once the numbers are spaced:
// at N = 134 the pixels of the three axes between the box edges are all olive or a tick's black.
TEST(AxisNumbers, HideNoAxisAtLargeScales) {
  for (const int n : {30, 60, 134}) {
    SCOPED_TRACE(n);
    const Layout layout = DesignLayout(n);
    Canvas canvas(kDesignClientWidth, kDesignClientHeight);
    DrawBox(canvas, layout);
    const int d = layout.UnitPx * layout.CountX;
    for (int x = layout.PlaneLeft; x < layout.PlaneRight; ++x) {
      EXPECT_NE(canvas.Pixel(x, layout.OriginY), clSilver) << "Y axis at column " << x;
    }
    for (int y = layout.PlaneTop; y < layout.PlaneBottom; ++y) {
      EXPECT_NE(canvas.Pixel(layout.OriginX, y), clSilver) << "Z axis at row " << y;
    }
    for (int t = -d + 1; t < d; ++t) {
      EXPECT_NE(canvas.Pixel(layout.OriginX - t, layout.OriginY + t), clSilver)
          << "X axis at " << t;
    }
  }
}

}  // namespace
}  // namespace sections
