#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>

#include "app/controls.h"
#include "app/lesson_model.h"
#include "app/picture_dialog.h"
#include "common/axis.h"
#include "scene/canvas.h"
#include "sections/flat_frame.h"
#include "sections/flat_view.h"
#include "sections/recipe.h"
#include "sections/section_state.h"

namespace sections {

struct LanguageTexts;
class TForm7;

// The explorer: one section of the surface at a time, in true shape on its own plane, with a
// slider for h over the family's offsets, linked to the section window, which shows the current
// plane's outline and section on an overlay while the explorer is open; or the whole family as
// an atlas of small views.
class TForm8 : public TForm {
 public:
  static constexpr int kViewSide = kFlatViewSide;  // the square view
  static constexpr int kViewTop = 40;

  // Linked to that section window.
  explicit TForm8(TForm7& sections);

  TLabel* const Label1;    // heading: the plane and its h, "z = 0.500"
  TBitBtn* const BitBtn1;  // the families x = h, y = h, z = h
  TBitBtn* const BitBtn2;
  TBitBtn* const BitBtn3;
  TTrackBar* const TrackBar1;  // h: the index of the section among the family's offsets
  TBitBtn* const BitBtn4;      // the atlas and back
  TLabel* const Label2;        // what the section consists of
  // The view, as screen readers know it: described by the heading and Label2.
  QWidget* const View;

  // The view, shown under the heading by paintEvent. It records its drawing, for the vector
  // pictures it can be saved as.
  sections::Canvas Canvas;

  // The explorer's own state: the section window's parameters as a sweep reads them and the
  // section window's layout. Nothing here touches the section window's state.
  SectionState State;

  // Reads the parameters from the section window and the lesson, shows the window with the
  // family of the section window's last sweep (z = h if none) at the h nearest 0, or at the
  // place given (its nearest section), and puts the overlay on the section window. Throws where
  // a sweep's checks would.
  void Open(std::optional<ExplorerPlace> at = std::nullopt);

  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void TrackBar1Change();
  void BitBtn4Click();

  // Ctrl+S and the view's context menu: asks for a file and saves the view there.
  void SavePictureClick();
  // Writes the view into path as the section window writes its picture, each file carrying the
  // sections-cli atlas command line that draws it again: the one section, or the family's atlas
  // at the command's own size of a view. Throws, with the reason in the page's language, when
  // the file cannot be written.
  void SavePictureTo(const QString& path);
  // What that command line draws.
  AtlasRecipe Recipe() const;

  Axis Family() const { return axis_; }
  // The offsets of the family, in pixels of the section window, in the slider's order.
  const std::vector<int>& Offsets() const { return offsets_; }
  // The offset of the section shown.
  int Offset() const;
  bool AtlasShown() const { return atlas_; }
  // The flat frame of the section shown.
  const FlatFrame& Frame() const { return frame_; }
  // The atlas's cell of the current section, in the view's pixels, which the window frames in
  // white; nothing while one section is shown.
  std::optional<QRect> SelectedCell() const;
  // Whether the family's marks are still being computed.
  bool MarksPending() const { return markTimer_.isActive(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Escape closes the window; Menu and Shift+F10 open the view's menu; the slider's keys move
  // it from wherever the focus is.
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // A click on a view of the atlas shows that section.
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // The first time, places the window where it hides none of the section window's commands
  // (ExplorerPosition); later, keeps it where the user left it. Either way on the screen.
  void KeepOnScreen();
  bool placed_ = false;
  // At the section nearest offset, or nearest h = 0.
  void SelectFamily(Axis axis, std::optional<int> offset = std::nullopt);
  void Redraw();
  void DrawSingle();
  void DrawFamilyAtlas();
  void UpdateOverlay();
  void StartMarks();
  void ComputeNextMark();

  TForm7& sections_;
  const LanguageTexts* texts_;
  Axis axis_ = Axis::Z;
  std::vector<int> offsets_;
  FlatFrame frame_;
  bool atlas_ = false;

  // The slider's marks, once per family: the descriptions of its sections, found one section
  // per pass of the event loop after the first move, and the positions where they change.
  QTimer markTimer_;
  std::vector<SectionShape> markShapes_;
  std::array<std::optional<std::vector<int>>, 3> marks_;

  PictureSaveCommand save_;
};

// Where a window frame should stand to lie wholly on the available part of a screen: moved left
// and up (or right and down) only as far as that takes; a frame wider or taller than it at its
// left or top edge.
QPoint PlacedOnScreen(const QRect& frame, const QRect& available);

// Where the explorer's frame of size explorer stands first: beside the section window's frame
// (right of it, below, left of it) where that lies wholly on the available screen, else over the
// picture with its right edge at the commands' column, else right of the section window as far
// as the screen allows.
QPoint ExplorerPosition(const QRect& sectionWindow, const QRect& commands, const QSize& explorer,
                        const QRect& available);

// The positions at which the description of a family's sections changes from the one before.
std::vector<int> DescriptionChanges(const std::vector<SectionShape>& shapes);

}  // namespace sections
