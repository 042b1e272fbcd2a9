#pragma once

#include <iosfwd>
#include <string>

#include "common/color.h"

namespace sections {

// A canvas pixel position, and the pen, brush and font a canvas draws with.
struct Point {
  int X = 0;
  int Y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};
std::ostream& operator<<(std::ostream& out, const Point& point);

enum class PenStyle {
  Solid,
  Clear,  // lines draw nothing; polygons and ellipses are filled without an outline
};

struct TPen {
  TColor Color = clBlack;
  int Width = 1;  // pixels; a wider pen stamps a Width x Width square at every pixel of a line
  PenStyle Style = PenStyle::Solid;
  friend bool operator==(const TPen&, const TPen&) = default;
};
std::ostream& operator<<(std::ostream& out, const TPen& pen);

struct TBrush {
  TColor Color = clWhite;
  friend bool operator==(const TBrush&, const TBrush&) = default;
};
std::ostream& operator<<(std::ostream& out, const TBrush& brush);

// The family every text is drawn in, asked for by name: Liberation Sans (fonts-liberation), with
// Arial's metrics. A font named "Arial" is drawn in it, wherever fontconfig would send Arial.
inline constexpr const char* kTextFamily = "Liberation Sans";

struct TFont {
  int Size = 8;  // points at 96 dpi
  TColor Color = clBlack;
  std::string Name = "Arial";
  friend bool operator==(const TFont&, const TFont&) = default;
};
std::ostream& operator<<(std::ostream& out, const TFont& font);

}  // namespace sections
