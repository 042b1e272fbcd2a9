#pragma once

#include <string>
#include <vector>

#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QSize>

#include "common/axis.h"
#include "expr/checker.h"
#include "scene/display_list.h"
#include "scene/picture_file.h"

class QLocale;
class QPagedPaintDevice;

namespace sections {

struct SectionState;

// The paper a locale prints on: Letter in the territories that use it (the United States,
// Canada, Mexico, most of Central America, Chile, Colombia, Venezuela, the Philippines), A4
// everywhere else.
QPageSize::PageSizeId PaperOf(const QLocale& locale);
// The locale the user's settings name for paper: the first of LC_ALL, LC_PAPER and LANG that
// is set; "C" when none is.
QLocale PaperLocale();

// The page a worksheet is printed on: that paper, upright or on its side, with margins of 15 mm.
QPageLayout WorksheetPageLayout(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation);

// A family's atlas on the pages after the picture: a heading and the atlas's strip (the
// equation, the parameters and the family) on each of its pages, then its views row by row,
// each a section in true shape on its plane as the atlas draws it, Side x Side canvas pixels.
struct WorksheetAtlas {
  std::string Heading;
  std::vector<std::string> Strip;
  int Side = 0;
  std::vector<DisplayList> Views;
};

// What a worksheet shows, in its language: the title over everything, the caption's strip (the
// equation as typed, the parameters) under it, the section window's picture in paper colours
// (the part of it that is drawn on, as large as the page allows) and the caption's legend under
// the picture; then each atlas from a new page.
struct Worksheet {
  std::string Title;
  PictureCaption Caption;
  DisplayList Picture;
  QSize PictureSize;
  std::vector<WorksheetAtlas> Atlases;
  // How the sections' curves are drawn, in the picture and the atlases.
  CurveForm Curves = CurveForm::Lines;
};

// The worksheet of a section window's picture, drawing of size, in language: the equation as
// typed, the scale, frequency and coefficient, and the families drawn since its last box.
Worksheet SectionWorksheet(MessageLanguage language, const std::string& equation, int scale,
                           int frequency, int resolution, const DisplayList& drawing, QSize size);

// The atlas of the family of axis for a worksheet of the equation as typed: one view per
// section of its sweep at the frequency of state, as the atlas command draws them. Reads the
// layout and parameters of state and keeps them. Throws ArithmeticError where a section faults.
WorksheetAtlas FamilyAtlas(MessageLanguage language, const std::string& equation,
                           SectionState& state, Axis axis);

// Paints the worksheet's pages on device, in the device's page layout, starting on its current
// page; a new page for each page after the first; only those of the device's page ranges when
// it has any (numbered from 1, as a print dialog names them). False when the device cannot be
// painted on (a printer that cannot be opened).
bool PaintWorksheet(QPagedPaintDevice& device, const Worksheet& sheet);

// The worksheet as a PDF document of vector pages in that layout, its title the equation.
QByteArray WorksheetPdf(const Worksheet& sheet, const QPageLayout& layout);

}  // namespace sections
