#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/axis.h"
#include "scene/canvas.h"
#include "scene/layout.h"

namespace sections {

// A number or letter of the axes: Text with the top-left corner of its cell at (X, Y); Value is
// the unit a number stands for.
struct AxisLabel {
  sections::Axis Axis = sections::Axis::Y;
  int Value = 0;
  int X = 0;
  int Y = 0;
  std::string Text;
  friend bool operator==(const AxisLabel&, const AxisLabel&) = default;
};

// The numbers the box and the axes write, in the canvas's font: at every unit of Y and Z and at
// the even ones of X while no two of their cells or the letters' overlap (the scales up to about
// 10); at larger scales at every 2nd, 5th, 10th... unit (never every one of X), the fewest that set
// neighbouring numbers of each axis apart, and only where a number's cell overlaps no other
// number or letter and hides no axis or box edge.
std::vector<AxisLabel> AxisNumbers(const Canvas& canvas, const Layout& layout);

// The first picture after the hand-over: the box with silver faces and olive edges, the axes,
// a dot at every unit, the numbers and the axis letters. Paints over everything inside the
// box's silhouette. Leaves pen black, width 1, solid; brush silver; font size 12.
void DrawBox(Canvas& canvas, const Layout& layout);

// The same scene without faces, drawn over the sections after each one: the twelve edges as
// lines, axes, dots, numbers and letters. Erases nothing else. Leaves the canvas as DrawBox
// does, and the text colour black.
void DrawAxes(Canvas& canvas, const Layout& layout);

// DrawAxes for the sweeps, which draw the same axes after every section: what DrawAxes writes
// depends on the layout, the canvas size and the font name alone and overwrites whatever lies
// beneath, so once it has been drawn often enough for the same ones it is recorded as pixels and
// then written again. The canvas ends with the same pixels, pen, brush, font and pen position as
// after DrawAxes.
class AxesStamp {
 public:
  void Draw(Canvas& canvas, const Layout& layout);

  // Recording costs about as much as this many DrawAxes.
  static constexpr int kDrawsBeforeRecording = 16;

 private:
  struct Key {
    sections::Layout Scene;
    int Width = 0;
    int Height = 0;
    std::string FontName;
    friend bool operator==(const Key&, const Key&) = default;
  };

  void Record(const Canvas& canvas, const Layout& layout);

  std::optional<Key> key_;
  int draws_ = 0;  // with key_ and not yet recorded
  bool recorded_ = false;
  // The written pixels as offsets into a canvas of the key's size, their colours, and the
  // rectangle around them.
  std::vector<std::uint32_t> offsets_;
  std::vector<TColor> colors_;
  QRect bounds_;
  // What drew them, when recorded from a canvas that records its drawing.
  bool drawingRecorded_ = false;
  std::shared_ptr<const DisplayList> drawing_;
  TPen pen_;
  TBrush brush_;
  TFont font_;
  Point penPos_;
};

}  // namespace sections
