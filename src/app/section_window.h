#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QTimer>

#include "app/controls.h"
#include "app/lesson_model.h"
#include "app/picture_dialog.h"
#include "app/window_switch.h"
#include "common/axis.h"
#include "scene/canvas.h"
#include "sections/section_observer.h"
#include "sections/section_state.h"
#include "space/camera.h"
#include "space/space_store.h"
#include "space/turned_view.h"

class QPrinter;

namespace sections {

struct LanguageTexts;

// The section window: the picture of the box and its sections, the three sweep commands, the
// four commands back into the wizard and the exit command.
class TForm7 : public TForm, public SectionObserver {
 public:
  TForm7();

  TLabel* const Label1;  // the brace of the section's system of equations
  TLabel* const Label3;  // the surface's equation
  TLabel* const Label2;  // the plane of the section being drawn
  TLabel* const Label4;  // heading "sections"
  TBitBtn* const BitBtn1;
  TBitBtn* const BitBtn2;
  TBitBtn* const BitBtn3;
  TLabel* const Label5;  // heading "new"
  TBitBtn* const BitBtn4;
  TBitBtn* const BitBtn5;
  TBitBtn* const BitBtn6;
  TBitBtn* const BitBtn7;
  TBitBtn* const BitBtn8;
  TBitBtn* const BitBtn9;  // opens the explorer of one section at a time (also the key S)
  // The drawing left of the commands, as screen readers know it: its accessible description
  // says what was drawn last and what each family drawn so far consists of.
  QWidget* const Picture;
  TLabel* const Label6;  // while a sweep runs: the section being drawn, "z = 0.500, 12 of 27"
  TLabel* const Label7;  // a save asked for during a sweep, waiting for its end

  // The picture, shown by paintEvent; drawing on it needs an update() to reach the screen.
  // Covering the window loses nothing of it. Showing the hidden window again starts a clean
  // picture in the window's colour, as the desktop the program was designed for erases a hidden
  // window: the hand-over then draws the new box alone. A sweep keeps the picture it began on,
  // so one superseded while the window was hidden finishes its section where nobody sees it.
  // It records its drawing, for the vector pictures it can be saved as.
  sections::Canvas& Canvas() { return *picture_; }
  const sections::Canvas& Canvas() const { return *picture_; }

  // The section flags, the sweep parameters and the layout values the sweeps share.
  SectionState State;

  // Shown from the summary page: the commands in the lesson's language and the box of its
  // scale on a clean picture.
  void Open(const QWidget& previous);

  // The captions of the headings and the eight commands, in the order of the controls.
  void SetCaptions(const LanguageTexts& texts);

  // The sweeps x=h, y=h, z=h: each draws its family of sections, letting events through
  // before every section; a command arriving meanwhile runs inside it, and it then stops.
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  // Back into the wizard: coefficient, frequency, scale, equation.
  void BitBtn4Click();
  void BitBtn5Click();
  void BitBtn6Click();
  void BitBtn7Click();
  // Ends the program once every running handler has returned.
  void BitBtn8Click();
  // Opens the explorer on the section window's parameters.
  void BitBtn9Click();

  // The lesson's parameters as a sweep reads them, into state.Parameters.
  void ReadSweepParameters(SectionState& state) const;

  // Drawn over the picture on screen, never into Canvas: the pixels of a plane's outline and of
  // its section, highlighted in white. Empty lists clear it.
  void SetOverlay(std::vector<Point> outline, std::vector<Point> section);
  void ClearOverlay();
  bool HasOverlay() const { return !overlayOutline_.empty() || !overlaySection_.empty(); }

  // The turned view: the sections drawn, as curves in space, seen from a camera and shown in the
  // picture area in place of the canvas, which goes on being drawn as before and is shown again,
  // unchanged, by ObliqueView. Dragging with the left button turns the box, the wheel zooms,
  // the arrow keys turn by kArrowDegrees while the picture has the focus; Home, a double click
  // or the context menu go back.
  static constexpr double kDragDegreesPerPixel = 0.5;
  static constexpr double kArrowDegrees = 5;
  static constexpr double kWheelZoom = 1.1;  // per notch
  bool Turned() const { return turned_; }
  const sections::Camera& ViewCamera() const { return camera_; }
  // Shows the turned view from camera.
  void TurnView(const sections::Camera& camera);
  void ObliqueView();
  // The turned view as it is shown now (drawn afresh when something has changed since); valid
  // while the view stays turned.
  const DisplayList& TurnedDrawing();
  // The explorer's plane of axis at offset in the turned view, with its section of state's
  // surface; cleared with the overlay.
  void SetOverlayPlane(const SectionState& state, Axis axis, int offset);

  // Ctrl+S and the picture's context menu: asks for a file and saves the picture there. Asked
  // while a sweep runs, it asks once the sweep has ended, so that the file holds a picture the
  // command line in it draws again.
  void SavePictureClick();
  // Ctrl+P and the picture's context menu: Qt's print dialog, with the choice of each family's
  // atlas on the following pages, then the worksheet printed (PrintWorksheet). Asked while a sweep
  // runs, it asks once the sweep has ended.
  void PrintClick();
  // Prints the worksheet of the oblique picture (as the sweeps drew it, also while the view is
  // turned) on printer in its page layout, in the lesson's language: the title, the equation,
  // the parameters, the picture in paper colours and the legend; with atlas, the atlas of each
  // family drawn on the following pages. Throws, with the reason in the program's language,
  // when the printer takes no pages.
  void PrintWorksheet(QPrinter& printer, bool atlas);
  // Ctrl+Shift+S and the picture's menu: asks for a file and saves the lesson there.
  void SaveLessonClick();
  // Ctrl+O and the picture's menu: asks for a lesson file and opens it (asked while a sweep
  // runs, once it has ended).
  void OpenLessonClick();
  // Writes the lesson into path; throws, with the reason in the program's language, when the
  // file cannot be written.
  void SaveLessonTo(const QString& path);
  // Opens the lesson in path (StartLesson); throws, saying in the program's language what is
  // wrong with the file, and changes nothing, when it is not a lesson this program opens.
  void OpenLessonFrom(const QString& path);
  // The sweep command of axis, as its button gives it.
  void SweepClick(Axis axis) { Sweep(axis); }
  // Writes the picture into path in the format of its extension: PNG (the canvas exactly),
  // SVG or PDF, each carrying the sections-cli command line that draws it again; the turned view
  // while it is shown. Throws, with the reason in the program's language, when the file cannot
  // be written.
  void SavePictureTo(const QString& path);
  // That command line, writing into the file fileName.
  std::string RenderCommand(const std::string& fileName) const;

  // The section's plane under the picture while it is drawn (Label1 the brace, Label2 the plane
  // "x= 1.000" in white, then in the window's colour), with the events let through between the
  // steps and before every section of a sweep.
  bool GoOn() override;
  void SectionStarted(Axis axis, double level) override;
  void SectionFinished(const SectionResult& result) override;
  // After a single section: its equation and what it consists of, in the page's language,
  // shown in Label2.
  void SingleSectionDrawn(const SectionResult& result) override;
  // Dispatches every pending window event, what was drawn since the last time reaching the
  // screen first.
  void ProcessMessages();

 protected:
  // A lesson file dropped on the window opens it.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // Defers a repaint that comes sooner than a display frame after the last one while a sweep
  // runs (see Sweep).
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  std::vector<Point> overlayOutline_;
  std::vector<Point> overlaySection_;
  // The sections drawn on the picture, each once, in the order first drawn, and the last one
  // drawn, for its accessible description. A section drawn again is described as it was first:
  // it finds its own lines on the picture and takes nothing of them for new.
  std::vector<SectionResult> drawn_;
  SectionResult lastDrawn_;
  void DescribePicture();
  // A caption under the picture, its right end at the command strip's left.
  void SetNote(TLabel* label, const QString& caption);
  // Shows the context menu of the picture at globalPos.
  void ShowPictureMenu(const QPoint& globalPos);

  // The picture area, where the turned view is shown.
  QRect PictureRect() const;
  // Whether pos lies on the picture, not on a control standing on it.
  bool OnPicture(const QPoint& pos) const;
  // Turns the view by these degrees, first from kFirstTurn when the oblique view is shown.
  void Turn(double azimuthDegrees, double elevationDegrees);
  // The parameters the turned view's sections are made with: the window's, at the scale of the
  // box shown.
  SectionState SpaceParameters(int scale) const;
  bool turned_ = false;
  sections::Camera camera_ = kFirstTurn;
  std::optional<SpaceOverlay> spaceOverlay_;
  DisplayList turnedDrawing_;
  QImage turnedImage_;
  bool turnedStale_ = true;
  std::size_t turnedOps_ = 0;  // the canvas's operations when the turned view was drawn
  std::optional<QPoint> dragFrom_;

  void Sweep(Axis axis);

  const LanguageTexts* texts_ = nullptr;  // the page's language, from SetCaptions; English before
  const LanguageTexts& TextsOrEnglish() const;
  // The surface the picture shows: the last sweep's, or the sample before any sweep.
  std::string SurfaceExpr() const;
  // Repaints what is pending now, whatever the time since the last repaint.
  void RepaintPending();
  // Sets the command's flag, makes the lesson forget step and the steps after it, closes the
  // explorer and this window and goes back into the wizard at page.
  void ReturnToWizard(SectionCommand command, LessonStep step, ProgramWindow page);

  std::shared_ptr<sections::Canvas> picture_;

  // A sweep pumps events six times a section, and each pump would repaint the window; while a
  // sweep runs the window repaints at most once a display frame instead, and once at its end.
  int sweepsRunning_ = 0;
  bool repaintDeferred_ = false;
  QElapsedTimer sinceRepaint_;
  QTimer frameTimer_;

  PictureSaveCommand save_;
  bool savePending_ = false;  // asked for during a sweep
  bool openPending_ = false;
  bool printPending_ = false;
  QAction* const saveLesson_;
  QAction* const openLesson_;
  QAction* const print_;
  QString lastLesson_;  // where the last lesson was saved or opened
};

}  // namespace sections
