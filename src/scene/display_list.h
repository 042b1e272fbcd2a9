#pragma once

#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "common/axis.h"
#include "common/color.h"
#include "scene/canvas_types.h"

namespace sections {

// The drawing operations of a canvas, in the order they were drawn, in canvas pixel
// coordinates: what a vector picture of the canvas draws again. Pixel (c, r) is the unit square
// from (c, r) to (c + 1, r + 1); a point of a line or polygon stands for the pixel whose top-left
// corner it is, so a vector picture draws it at that pixel's centre.
struct DisplayList {
  // The whole canvas filled with one colour: where every picture starts.
  struct Fill {
    TColor Color;
  };
  // A filled polygon outlined with the pen (even-odd rule).
  struct Polygon {
    std::vector<Point> Vertices;
    TPen Pen;
    TColor Brush;
  };
  // Connected pen lines, from the first point through the others.
  struct Polyline {
    std::vector<Point> Points;
    TPen Pen;
  };
  // The ellipse inscribed in the pixels Left .. Right - 1, Top .. Bottom - 1.
  struct Ellipse {
    int Left, Top, Right, Bottom;
    TPen Pen;
    TColor Brush;
  };
  // Text on its opaque cell of the brush colour, Width x Height pixels from (X, Y); the
  // baseline is Ascent rows below Y.
  struct Text {
    int X, Y;
    std::string Chars;     // UTF-8
    std::string FontName;  // as the canvas asks for it; the system may map it to another face
    int PixelSize;
    TColor Color;
    TColor Brush;
    int Width, Height, Ascent;
  };
  // A drawn section's curves in its colour, in canvas coordinates that are not whole pixels:
  // pixel (c, r) is the square from (c, r) to (c + 1, r + 1), so the pixel's centre is at
  // (c + 0.5, r + 0.5). Paths through their points (a closed one back to its first point), and
  // isolated points drawn as dots.
  struct CurvePoint {
    double X = 0;
    double Y = 0;
    friend bool operator==(const CurvePoint&, const CurvePoint&) = default;
  };
  struct Path {
    std::vector<CurvePoint> Points;
    bool Closed = false;
    friend bool operator==(const Path&, const Path&) = default;
  };
  struct Curves {
    TColor Color = 0;
    std::vector<Path> Paths;
    std::vector<CurvePoint> Dots;
  };
  // An antialiased line through points that are not whole pixels (as CurvePoint), Width pixels
  // wide with round ends and joins (one device pixel for a Width of 1 or less); a single point is
  // a round dot. The turned view draws with these and Label alone.
  struct Stroke {
    std::vector<CurvePoint> Points;
    TColor Color;
    double Width;
  };
  // Text without a cell, its baseline starting at (X, Y) between pixels.
  struct Label {
    double X, Y;
    std::string Chars;     // UTF-8
    std::string FontName;  // as for Text
    int PixelSize;
    TColor Color;
  };
  // Marks, which draw nothing: a new picture of the box at scale N begins, and a section of
  // that plane at that offset (pixels) in that colour is drawn from here on.
  struct SceneMark {
    int Scale;
  };
  struct SectionMark {
    sections::Axis Axis;
    int Offset;
    TColor Color;
    friend bool operator==(const SectionMark&, const SectionMark&) = default;
  };
  // The operations of another list, drawn here in their order: a part of the picture drawn
  // again and again (the axes after every section of a sweep) is held once however often it is
  // drawn. Never a fill or a mark.
  struct Repeat {
    std::shared_ptr<const DisplayList> Drawing;
  };
  using Op = std::variant<Fill, Polygon, Polyline, Ellipse, Text, Curves, Stroke, Label, SceneMark,
                          SectionMark, Repeat>;

  std::vector<Op> Ops;
};

// Calls visit(op) for every operation of list in drawing order, those of each Repeat in its
// place: the list as it was drawn, with no Repeat in it.
template <typename Visit>
void ForEachDrawn(const DisplayList& list, Visit&& visit) {
  for (const DisplayList::Op& op : list.Ops) {
    if (const auto* repeat = std::get_if<DisplayList::Repeat>(&op)) {
      ForEachDrawn(*repeat->Drawing, visit);
    } else {
      visit(op);
    }
  }
}

// The scale of the last scene mark and the sections marked after it, in drawing order: the
// steps that draw the current picture again. Scale is 0 when nothing has marked a scene.
struct MarkedPicture {
  int Scale = 0;
  std::vector<DisplayList::SectionMark> Sections;
};
MarkedPicture LastMarkedPicture(const DisplayList& list);

std::ostream& operator<<(std::ostream& out, const DisplayList::SectionMark& mark);

}  // namespace sections
