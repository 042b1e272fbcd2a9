/*
 * Draws on small canvases and compares the result pixel by pixel with hand-written lists or with a
 * formula for the shape. A canvas keeps its pen, brush, font and pen position between calls, so a
 * test sets what it needs first, then draws, then reads the pixels back. PixelsOf turns a picture
 * into a list of points that can be compared in one step. Other tests push coordinates to the ends
 * of the int range, or check the saved picture and the record of changed pixels.
 */
#include "scene/canvas.h"

#include <climits>
#include <functional>
#include <vector>

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sections {
namespace {

// The pixels of one colour, row by row.
std::vector<Point> PixelsOf(const Canvas& canvas, TColor color) {
  // Points come out sorted by y and then x, and vectors compare in order, so expected lists must
  // be sorted the same way: the line from (4, 2) back to (1, 2) is still listed from column 2 to
  // 4.
  std::vector<Point> result;
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      if (canvas.Pixel(x, y) == color) result.push_back({x, y});
    }
  }
  return result;
}

TEST(Canvas, StartsInTheWindowColour) {
  const Canvas canvas(4, 3);
  EXPECT_EQ(canvas.Width(), 4);
  EXPECT_EQ(canvas.Height(), 3);
  EXPECT_EQ(PixelsOf(canvas, clGray).size(), 12u);
}

// Colours are platform values with red in the low byte at the API, converted only at the image.
TEST(Canvas, PixelsReadBackAsWrittenAndExportWithRedInTheLowByte) {
  struct Case {
    TColor color;
    QColor shown;
  };
  // In 0x123456 the low byte 0x56 is red, 0x34 green and 0x12 blue. The canvas width and both
  // loops below use 8, the number of rows here, and must change with it.
  const Case cases[] = {
      {clSilver, QColor(0xC0, 0xC0, 0xC0)},
      {clOlive, QColor(0x80, 0x80, 0)},
      {clWhite, QColor(255, 255, 255)},
      {clBlack, QColor(0, 0, 0)},
      {255, QColor(255, 0, 0)},
      {0xFFFF, QColor(255, 255, 0)},
      {0xFF0000, QColor(0, 0, 255)},
      {0x123456, QColor(0x56, 0x34, 0x12)},
  };
  Canvas canvas(8, 1);
  for (int i = 0; i < 8; ++i) canvas.SetPixel(i, 0, cases[i].color);
  // The copy and the view are both taken before pixel 0 is written again at the end, which is what
  // tells copied pixels from shared ones.
  const QImage image = canvas.ToImage();
  const QImage view = canvas.View();
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(canvas.Pixel(i, 0), cases[i].color);
    EXPECT_EQ(image.pixelColor(i, 0), cases[i].shown);
    EXPECT_EQ(view.pixelColor(i, 0), cases[i].shown);
  }
  canvas.SetPixel(0, 0, 0xAB000000u | clWhite);
  EXPECT_EQ(canvas.Pixel(0, 0), clWhite) << "bits above the 24 colour bits are not kept";
  EXPECT_EQ(view.pixelColor(0, 0), QColor(255, 255, 255)) << "the view shows later drawing";
  EXPECT_EQ(image.pixelColor(0, 0), cases[0].shown) << "the copy does not";
}

TEST(Canvas, OutsideReadsGiveTheBackgroundAndWritesAreIgnored) {
  Canvas canvas(3, 2);
  const Point outside[] = {{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {INT_MIN, INT_MIN}, {INT_MAX, 1}};
  for (const Point& p : outside) {
    SCOPED_TRACE(testing::Message() << p);
    canvas.SetPixel(p.X, p.Y, 255);
    EXPECT_EQ(canvas.Pixel(p.X, p.Y), clGray);
  }
  // Reading outside gives gray whatever was written, so only this scan would show a write that
  // landed elsewhere, for example (3, 0) stored as (0, 1) by a row-wise index.
  EXPECT_TRUE(PixelsOf(canvas, 255).empty());
}

TEST(Canvas, LineToStopsShortOfItsEndAndMovesThere) {
  struct Case {
    Point from, to;
    std::vector<Point> drawn;
  };
  // Where the exact line runs midway between two pixels, the one on the start's side is taken.
  // From (0, 0) to (4, 2), y is 0.5 at column 1 and stays 0; from (4, 4) to (0, 2), y is 3.5 at
  // column 3 and stays 4. So a line and its reverse can cover different pixels. A line of no
  // length draws nothing, as its end is left out.
  const Case cases[] = {
      {{1, 2}, {4, 2}, {{1, 2}, {2, 2}, {3, 2}}},
      {{4, 2}, {1, 2}, {{2, 2}, {3, 2}, {4, 2}}},
      {{2, 0}, {2, 3}, {{2, 0}, {2, 1}, {2, 2}}},
      {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
      {{3, 0}, {0, 3}, {{3, 0}, {2, 1}, {1, 2}}},
      {{0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {{0, 0}, {1, 4}, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
      {{4, 4}, {0, 2}, {{1, 3}, {2, 3}, {3, 4}, {4, 4}}},
      {{2, 2}, {2, 2}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    Canvas canvas(6, 6);
    canvas.Pen.Color = 255;
    canvas.MoveTo(c.from.X, c.from.Y);
    canvas.LineTo(c.to.X, c.to.Y);
    EXPECT_EQ(PixelsOf(canvas, 255), c.drawn);
    EXPECT_EQ(canvas.PenPos(), c.to);
  }
}

// Coordinates anywhere in the int range draw their visible part, and a line reaching far
// outside costs no more than one across the canvas.
TEST(Canvas, FarOutsideCoordinatesDrawTheirVisiblePart) {
  // The pixels of the top rows of the 5 x 4 canvas below.
  const auto TopRows = [](int rows) {
    std::vector<Point> result;
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < 5; ++x) result.push_back({x, y});
    }
    return result;
  };
  struct Case {
    const char* what;
    void (*draw)(Canvas&);
    std::vector<Point> drawn;
  };
  const Case cases[] = {
      {"horizontal line",
       [](Canvas& c) {
         c.MoveTo(-1'000'000'000, 1);
         c.LineTo(1'000'000'000, 1);
       },
       {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {"vertical line",
       [](Canvas& c) {
         c.MoveTo(2, INT_MAX);
         c.LineTo(2, INT_MIN);
       },
       {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
      {"diagonal line",
       [](Canvas& c) {
         // The two ends are 4,294,967,294 apart, more than an int holds, so the distance needs a
         // wider type. With 4 rows, the diagonal leaves the canvas after (3, 3).
         c.MoveTo(INT_MIN + 1, INT_MIN + 1);
         c.LineTo(INT_MAX, INT_MAX);
       },
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"slanted line",
       [](Canvas& c) {
         // The slope is 2,000,000,002 / 4,000,000,000, a little over one half. At column 0 the
         // line is at y = 1 and at column 1 at about 1.5000000005, which rounds up to 2;
         // arithmetic that lost the small excess would see a tie and pick 1.
         c.MoveTo(-2'000'000'000, -1'000'000'000);
         c.LineTo(2'000'000'000, 1'000'000'002);
       },
       {{0, 1}, {1, 2}, {2, 2}, {3, 3}, {4, 3}}},
      {"polygon",
       [](Canvas& c) {
         // The fill leaves out the bottom boundary, so row 2 comes from the outline, drawn with
         // the black pen a new canvas has.
         c.Brush.Color = clBlack;
         c.Polygon({{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, 2}, {INT_MIN, 2}});
       },
       TopRows(3)},
      {"ellipse",
       [](Canvas& c) {
         c.Brush.Color = clBlack;
         c.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
       },
       TopRows(4)},
      {"pen as wide as the int range",
       [](Canvas& c) {
         // Half of this width reaches over a billion pixels to each side of the line, so the
         // stamped square covers the whole canvas.
         c.Pen.Width = INT_MAX;
         c.MoveTo(2, 1);
         c.LineTo(3, 1);
       },
       TopRows(4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas canvas(5, 4);
    c.draw(canvas);
    EXPECT_EQ(PixelsOf(canvas, clBlack), c.drawn);
  }
}

TEST(Canvas, ClearPenDrawsNoLineButMoves) {
  Canvas canvas(4, 4);
  canvas.Pen.Style = PenStyle::Clear;
  canvas.LineTo(3, 3);
  EXPECT_TRUE(PixelsOf(canvas, clBlack).empty());
  EXPECT_EQ(canvas.PenPos(), (Point{3, 3}));
}

TEST(Canvas, PolygonIsFilledWithTheBrushAndOutlinedThroughEveryVertex) {
  Canvas canvas(8, 7);
  canvas.Brush.Color = clSilver;
  canvas.Pen.Color = clOlive;
  // Put away from the polygon's corners, so that a polygon that moved the pen would be noticed at
  // the end.
  canvas.MoveTo(7, 6);
  canvas.Polygon({{1, 1}, {5, 1}, {5, 4}, {1, 4}});
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 1 && x <= 5 && y >= 1 && y <= 4;
      const bool border = inside && (x == 1 || x == 5 || y == 1 || y == 4);
      EXPECT_EQ(canvas.Pixel(x, y), border ? clOlive : inside ? clSilver : clGray) << Point{x, y};
    }
  }
  EXPECT_EQ(canvas.PenPos(), (Point{7, 6})) << "a polygon leaves the pen position alone";
}

// The box's polygons have diagonal edges: the fill must stay inside the outline, and the
// outline must cover every pixel of the slanted side.
TEST(Canvas, DiagonalPolygonEdgesAreOutlinedExactly) {
  Canvas canvas(8, 8);
  canvas.Brush.Color = clSilver;
  canvas.Pen.Color = clOlive;
  canvas.Polygon({{1, 1}, {6, 1}, {1, 6}});
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The slanted side joins (6, 1) and (1, 6), so its pixels satisfy x + y = 7, and the
      // interior needs all three comparisons strict.
      const bool onEdge = (y == 1 && x >= 1 && x <= 6) || (x == 1 && y >= 1 && y <= 6) ||
                          (x + y == 7 && x >= 1 && y >= 1);
      const bool inside = x > 1 && y > 1 && x + y < 7;
      EXPECT_EQ(canvas.Pixel(x, y), onEdge ? clOlive : inside ? clSilver : clGray) << Point{x, y};
    }
  }
}

TEST(Canvas, PolygonWithClearPenIsOnlyFilled) {
  Canvas canvas(6, 6);
  canvas.Brush.Color = clSilver;
  canvas.Pen.Style = PenStyle::Clear;
  canvas.Polygon({{1, 1}, {4, 1}, {4, 3}, {1, 3}});
  // Fill alone covers the left and top boundary but not the right and bottom one.
  EXPECT_EQ(PixelsOf(canvas, clSilver),
            (std::vector<Point>{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}));
}

// The tick dot of the box: Ellipse(p - 1, q - 1, p + 1, q + 1) is a 2 x 2 block in the pen colour.
TEST(Canvas, EllipseBoxExcludesItsRightColumnAndBottomRow) {
  Canvas canvas(6, 6);
  canvas.Pen.Color = clBlack;
  canvas.Brush.Color = clSilver;
  // With p = q = 3 the box holds columns and rows 2 and 3, which the outline uses up, so no pixel
  // is left for the brush.
  canvas.Ellipse(2, 2, 4, 4);
  EXPECT_EQ(PixelsOf(canvas, clBlack), (std::vector<Point>{{2, 2}, {3, 2}, {2, 3}, {3, 3}}));
  EXPECT_TRUE(PixelsOf(canvas, clSilver).empty());
}

TEST(Canvas, LargerEllipseIsOutlinedAndFilledInsideItsBox) {
  Canvas canvas(9, 9);
  canvas.Pen.Color = clBlack;
  canvas.Brush.Color = clSilver;
  canvas.Ellipse(1, 1, 8, 8);  // 7 x 7 pixels, centre (4, 4)
  EXPECT_EQ(canvas.Pixel(4, 4), clSilver);
  for (const Point p : {Point{1, 4}, Point{7, 4}, Point{4, 1}, Point{4, 7}}) {
    EXPECT_EQ(canvas.Pixel(p.X, p.Y), clBlack) << p;
  }
  for (const Point p : {Point{1, 1}, Point{7, 7}, Point{8, 4}, Point{4, 8}, Point{0, 4}}) {
    EXPECT_EQ(canvas.Pixel(p.X, p.Y), clGray) << p;
  }
  // Mirror symmetry about the centre.
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) EXPECT_EQ(canvas.Pixel(x, y), canvas.Pixel(8 - x, y));
  }
}

TEST(Canvas, TextStandsOnAnOpaqueBrushCellAtItsTopLeftCorner) {
  Canvas canvas(60, 40);
  canvas.Brush.Color = clSilver;
  canvas.Font.Size = 12;
  canvas.Font.Color = 255;
  canvas.TextOut(10, 5, "-12");
  const Point extent = canvas.TextExtent("-12");
  ASSERT_GT(extent.X, 10);
  EXPECT_EQ(extent.Y, canvas.TextExtent("X").Y);
  EXPECT_EQ(canvas.PenPos(), (Point{10 + extent.X, 5}));

  bool inked = false;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 60; ++x) {
      const bool inCell = x >= 10 && x < 10 + extent.X && y >= 5 && y < 5 + extent.Y;
      const TColor color = canvas.Pixel(x, y);
      if (!inCell) {
        ASSERT_EQ(color, clGray) << Point{x, y};
      } else if (color == 255) {
        inked = true;
      }
    }
  }
  EXPECT_TRUE(inked) << "no glyph pixel in the font colour";
  // Top-left and bottom-right corners are background of the glyphs: the brush.
  EXPECT_EQ(canvas.Pixel(10, 5), clSilver);
  EXPECT_EQ(canvas.Pixel(10 + extent.X - 1, 5 + extent.Y - 1), clSilver);
}

// The same text in other colours or another size must not come out as it was drawn before.
TEST(Canvas, TextFollowsTheCurrentColoursAndSize) {
  Canvas canvas(200, 40);
  canvas.Font.Size = 12;
  struct Case {
    int x;
    TColor brush, font;
    int size;
  };
  // Columns are 40 apart, so that the pixel right of each cell is still untouched when it is
  // checked. The last row repeats the settings of the first after the others have changed them,
  // which would show a result kept from another size or colour.
  const Case cases[] = {{0, clSilver, clBlack, 12},
                        {40, clWhite, clBlack, 12},
                        {80, clSilver, 255, 12},
                        {120, clSilver, clBlack, 20},
                        {160, clSilver, clBlack, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    canvas.Brush.Color = c.brush;
    canvas.Font.Color = c.font;
    canvas.Font.Size = c.size;
    canvas.TextOut(c.x, 0, "-4");
    const Point extent = canvas.TextExtent("-4");
    EXPECT_EQ(canvas.Pixel(c.x, 0), c.brush);
    EXPECT_EQ(canvas.Pixel(c.x + extent.X - 1, extent.Y - 1), c.brush);
    EXPECT_EQ(canvas.Pixel(c.x + extent.X, 0), clGray);
    EXPECT_EQ(canvas.Pixel(c.x, extent.Y), clGray);
    int inked = 0;
    for (int y = 0; y < extent.Y; ++y) {
      for (int x = c.x; x < c.x + extent.X; ++x) inked += canvas.Pixel(x, y) == c.font;
    }
    EXPECT_GT(inked, 0);
  }
  EXPECT_GT(canvas.TextExtent("-4").Y, 0);
  canvas.Font.Size = 20;
  const Point large = canvas.TextExtent("-4");
  canvas.Font.Size = 12;
  EXPECT_GT(large.Y, canvas.TextExtent("-4").Y);
}

TEST(Canvas, TextCutAtTheCanvasBorderKeepsItsVisiblePart) {
  Canvas whole(40, 30);
  Canvas cut(40, 30);
  for (Canvas* canvas : {&whole, &cut}) {
    canvas->Font.Size = 12;
    canvas->Brush.Color = clSilver;
  }
  whole.TextOut(10, 10, "Z");
  cut.TextOut(-5, -7, "Z");
  const Point extent = whole.TextExtent("Z");
  for (int y = 0; y < extent.Y - 7; ++y) {
    for (int x = 0; x < extent.X - 5; ++x) {
      // The cut text starts 5 columns and 7 rows before the canvas, the whole one at (10, 10).
      // Pixel (0, 0) of the cut canvas thus shows cell pixel (5, 7), which the whole text has at
      // (15, 17).
      ASSERT_EQ(cut.Pixel(x, y), whole.Pixel(x + 15, y + 17)) << Point{x, y};
    }
  }
  EXPECT_EQ(cut.Pixel(extent.X - 5, 0), clGray);
}

TEST(Canvas, TextAtTheEndsOfTheIntRangeOrInAHugeFontStaysSafe) {
  Canvas canvas(5, 4);
  canvas.Font.Size = 12;
  canvas.TextOut(INT_MAX, INT_MAX, "9");
  // Adding the text's width to INT_MAX would overflow; the position stops at the end of the range
  // instead.
  EXPECT_EQ(canvas.PenPos(), (Point{INT_MAX, INT_MAX}));
  canvas.TextOut(INT_MIN, INT_MIN, "9");
  EXPECT_EQ(PixelsOf(canvas, clGray).size(), 20u);
  // INT_MIN has no positive counterpart in int, so its magnitude must be taken in a wider type.
  canvas.Font.Size = INT_MIN;
  canvas.TextOut(0, 0, "9");
  EXPECT_TRUE(PixelsOf(canvas, clGray).empty()) << "a huge cell covers the whole canvas";
}

TEST(Canvas, WidePenStampsASquareAtEveryPixel) {
  Canvas canvas(8, 6);
  canvas.Pen.Width = 3;
  canvas.MoveTo(2, 2);
  canvas.LineTo(5, 2);
  // The line visits columns 2 to 4, its end left out, and the 3 x 3 square adds one pixel on each
  // side: columns 1 to 5 and rows 1 to 3.
  std::vector<Point> expected;
  for (int y = 1; y <= 3; ++y) {
    for (int x = 1; x <= 5; ++x) expected.push_back({x, y});
  }
  EXPECT_EQ(PixelsOf(canvas, clBlack), expected);
}

TEST(Canvas, TwelvePointTextIsSixteenPixelArial) {
  Canvas canvas(10, 10);
  canvas.Font.Size = 12;
  const Point twelve = canvas.TextExtent("0");
  canvas.Font.Size = 24;
  const Point twentyFour = canvas.TextExtent("0");
  // Liberation Sans, which stands in for Arial, has digits 0.556 em wide and lines about 1.1 em.
  EXPECT_NEAR(twelve.X, 8.9, 1.0);
  // At 16 pixels per em, 1.1 em is 17.6; the tolerance leaves room for whole-pixel rounding.
  EXPECT_NEAR(twelve.Y, 17.6, 1.5);
  EXPECT_NEAR(twentyFour.Y, 2 * twelve.Y, 2.0);
}

TEST(Canvas, SavePngWritesThePicture) {
  Canvas canvas(5, 4);
  canvas.SetPixel(1, 2, 255);
  const QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath(QStringLiteral("canvas.png")).toStdString();
  // SavePng returns an empty text on success and otherwise the system's reason, as the last check
  // shows.
  ASSERT_EQ(canvas.SavePng(path), "");
  const QImage image(QString::fromStdString(path));
  ASSERT_EQ(image.size(), QSize(5, 4));
  EXPECT_EQ(image.pixelColor(1, 2), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(0, 0), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(canvas.SavePng("/nonexistent-directory/canvas.png"), "No such file or directory");
}

// A window repaints only the changed rectangle: a pixel written outside it would stay stale on
// screen. Every operation's changed pixels, partly beyond the canvas's edges too, lie inside it,
// and it fits them tightly.
TEST(Canvas, ChangedRectangleHoldsEveryWrittenPixel) {
  const struct {
    const char* name;
    std::function<void(Canvas&)> draw;
  } cases[] = {
      {"pixel", [](Canvas& c) { c.SetPixel(5, 7, clRed); }},
      {"pixel outside", [](Canvas& c) { c.SetPixel(-1, 7, clRed); }},
      {"line", [](Canvas& c) { c.MoveTo(-3, 2), c.LineTo(12, 9); }},
      {"wide line", [](Canvas& c) { c.Pen.Width = 3, c.MoveTo(1, 1), c.LineTo(1, 10); }},
      {"polygon",
       [](Canvas& c) {
         c.Polygon({{2, 2}, {25, 4}, {9, 18}});
       }},
      {"ellipse", [](Canvas& c) { c.Ellipse(3, 4, 11, 9); }},
      {"text", [](Canvas& c) { c.TextOut(14, 10, "12"); }},
      {"clear", [](Canvas& c) { c.Clear(clBlue); }},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    Canvas canvas(20, 16);
    // Taking the rectangle also resets it; this drops whatever was recorded up to here, so only
    // the operation under test counts.
    canvas.TakeChanged();
    const Canvas before = canvas;
    each.draw(canvas);
    const QRect changed = canvas.TakeChanged();
    // A default QRect is empty, and uniting it with a pixel gives just that pixel. If nothing
    // differs, as for the write outside, it stays so, and the canvas must return the same empty
    // rectangle.
    QRect written;
    for (int y = 0; y < canvas.Height(); ++y) {
      for (int x = 0; x < canvas.Width(); ++x) {
        // Only pixels whose colour changes are found, so a drawing must differ from the gray
        // canvas at its outermost pixels for the exact comparison to hold.
        if (canvas.Pixel(x, y) != before.Pixel(x, y)) written |= QRect(x, y, 1, 1);
      }
    }
    EXPECT_EQ(changed, written) << "changed " << changed.x() << ',' << changed.y() << ' '
                                << changed.width() << 'x' << changed.height();
    EXPECT_TRUE(canvas.TakeChanged().isEmpty());
  }
}

}  // namespace
}  // namespace sections
