#pragma once

#include <string>
#include <vector>

#include <QSize>

#include <QByteArray>
#include <QImage>
#include <QSize>

#include "scene/canvas.h"
#include "scene/curve_path.h"
#include "scene/display_list.h"

class QPainter;

namespace sections {

enum class PictureFormat { Png, Svg, Pdf };

// The format a file name's extension names, in any letter case: .svg and .pdf, every other
// name PNG.
PictureFormat PictureFormatOf(const std::string& path);

// What a saved picture says of itself beside what is drawn, in its language, in the margins
// that the window keeps for its commands and labels: lines in the strip under the picture (the
// equation, the parameters), a legend in the column at its right (a heading, then a line in
// each family's colour with its name), and for the explorer's view a heading over the view and
// a description under it. Texts are UTF-8.
struct PictureCaption {
  std::vector<std::string> Strip;
  // The strip's rows are added under a picture that has no margin for it (the atlas), in the
  // canvas's background colour.
  bool StripAdded = false;
  std::string LegendHeading;
  struct Entry {
    TColor Color = 0;
    std::string Text;
  };
  std::vector<Entry> Legend;
  std::string Heading;
  std::string Description;
};

// The rows at the bottom and the columns at the right of the section window's picture that hold
// the caption, as the window keeps them free for its labels and commands.
inline constexpr int kCaptionStripRows = 48;
inline constexpr int kCaptionColumnWidth = 89;

// Draws the caption on a picture of that size; nothing where it is empty.
void PaintCaption(QPainter& painter, const PictureCaption& caption, QSize size);

// The size of a file's picture of a drawing of that size with the caption: taller by the strip
// where the caption adds it.
QSize CaptionedSize(QSize drawing, const PictureCaption& caption);

// What a picture file carries besides the picture.
struct PictureInfo {
  std::string Title;
  // The sections-cli command line that draws the picture again: the PNG's Description text,
  // the SVG's <desc>, the PDF's Subject.
  std::string Command;
  PictureCaption Caption;
  // How the vector formats draw the sections' curves.
  CurveForm Curves = CurveForm::Lines;
};

// Vector pictures measure the canvas's pixels at 96 per inch, so a picture prints at the size
// it has on screen, and draw lines in these widths.
inline constexpr double kSceneLinePoints = 0.75;    // box edges, axes: one screen pixel
inline constexpr double kSectionLinePoints = 1.25;  // section curves
inline constexpr double kSectionDotPixels = 4;      // the diameter of a section's isolated point
// How far, in pixels, a section's drawn curve may stray from the points it was traced through.
inline constexpr double kCurveTolerance = 0.1;

// The colours a picture is drawn in: the window's, or paper's, where the grey and silver grounds
// are white, the olive box and axes dark, and every colour that would stand too faintly on
// white (yellow) darkened.
enum class Colors { Screen, Paper };

// The colour of paper that stands for the window's colour; each section colour keeps at least a
// 3:1 contrast on white (ContrastRatio).
TColor PaperColor(TColor screen);

// Draws the display list with painter, whose coordinates are canvas pixels: the vector form of
// the picture. Marks draw nothing. Leaves the painter's font the text family. On paper a text
// whose colour would vanish on its cell is written in black or white, whichever stands out.
// The sections' curves in the form given.
void PaintDrawing(QPainter& painter, const DisplayList& drawing, Colors colors = Colors::Screen,
                  CurveForm curves = CurveForm::Lines);

// The file's contents: the canvas's pixels exactly for PNG; for SVG and PDF its display list at
// the canvas's size. Throws std::logic_error for a vector format of a canvas that does not
// record.
QByteArray PictureBytes(const Canvas& canvas, PictureFormat format, const PictureInfo& info);

// A picture that is a display list alone, of that size (the turned view): painted antialiased on
// an image, as the window shows it and its PNG holds it; its file's contents; written to a file
// as SavePicture below writes a canvas.
QImage DrawingImage(const DisplayList& drawing, QSize size);
QByteArray PictureBytes(const DisplayList& drawing, QSize size, PictureFormat format,
                        const PictureInfo& info);
std::string SavePicture(const std::string& path, const DisplayList& drawing, QSize size,
                        const PictureInfo& info);

// Writes the picture to path (bytes of a file name, as the system takes them) in the format of
// its extension. The file is replaced only by a complete picture. Returns an empty string, or
// why the file could not be written.
std::string SavePicture(const std::string& path, const Canvas& canvas, const PictureInfo& info);

}  // namespace sections
