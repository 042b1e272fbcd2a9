/*
 * Draws families of plane sections into a recorded canvas and shows it either as drawn or as a
 * turned view in space built from the same recording. A sweep reads the lesson into State and
 * reports back through SectionStarted, SectionFinished and GoOn; these pump events, so other
 * handlers, even another sweep, can run inside it. sweepsRunning_ counts that nesting: while it is
 * above zero, repaints are paced to the screen, and saving the picture, printing and opening a
 * lesson wait for the outermost sweep to end. Each time the program shows the window, showEvent
 * starts a fresh picture.
 */
#include "app/section_window.h"

#include <algorithm>
#include <stdexcept>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

#include "app/application.h"
#include "app/lesson_commands.h"
#include "app/picture_dialog.h"
#include "app/texts.h"
#include "scene/box.h"
#include "scene/picture_file.h"
#include "sections/flat_frame.h"
#include "sections/flat_view.h"
#include "sections/picture_texts.h"
#include "sections/recipe.h"
#include "sections/section.h"
#include "sections/sweep.h"
#include "sections/worksheet.h"

namespace sections {

namespace {

// The time between two frames of the window's screen, in milliseconds.
int FrameMs(const QScreen* screen) {
  constexpr double kDefaultRate = 60;
  double rate = screen ? screen->refreshRate() : kDefaultRate;
  // The range is tested in negated form so that a rate that is not a number fails it too. At 60 Hz
  // the result is 1000 / 60 = 16 ms, cut to a whole number; the bounds keep it between 2 and 50,
  // so it is never zero.
  if (!(rate >= 20 && rate <= 500)) rate = kDefaultRate;
  return static_cast<int>(1000 / rate);
}

}  // namespace

// The canvas takes its size from the client area the base class has just set up. It records its
// drawing operations because the turned view, the saved picture's legend and the worksheet are
// made from them.
TForm7::TForm7()
    : TForm(0, 0, 795, 548),
      Label1(new TLabel(this, 8, 512, 24, clWhite)),
      Label3(new TLabel(this, 24, 504, 19, clWhite)),
      Label2(new TLabel(this, 24, 528, 19, clWhite)),
      Label4(new TLabel(this, 720, 56, 16, clWhite, kEnglishTexts.SectionsHeading.toString())),
      BitBtn1(new TBitBtn(this, 712, 80, 81, 25, 19)),
      BitBtn2(new TBitBtn(this, 712, 112, 81, 25, 19)),
      BitBtn3(new TBitBtn(this, 712, 144, 81, 25, 19)),
      Label5(new TLabel(this, 728, 224, 16, clWhite, kRussianTexts.NewHeading.toString())),
      BitBtn4(new TBitBtn(this, 712, 248, 81, 25, 13, kRussianTexts.CoefficientCommand.toString())),
      BitBtn5(new TBitBtn(this, 712, 280, 83, 25, 13)),
      BitBtn6(new TBitBtn(this, 712, 312, 81, 25, 13)),
      BitBtn7(new TBitBtn(this, 712, 344, 81, 25, 13)),
      BitBtn8(new TBitBtn(this, 712, 432, 81, 25, 19)),
      BitBtn9(new TBitBtn(this, 712, 176, 81, 25, 13)),
      Picture(new QWidget(this)),
      Label6(new TLabel(this, 400, 506, 16, clWhite)),
      Label7(new TLabel(this, 400, 527, 16, clYellow)),
      picture_(std::make_shared<sections::Canvas>(ClientWidth(), ClientHeight(),
                                                  sections::Canvas::Recording::On)),
      save_(this, QStringLiteral("sections.png"), [this] { SavePictureClick(); }),
      saveLesson_(new QAction(this)),
      openLesson_(new QAction(this)),
      print_(new QAction(this)) {
  saveLesson_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  openLesson_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  print_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  // addAction makes the shortcuts work in the window itself, without the menu being open;
  // ShowPictureMenu later shows these same three actions.
  for (QAction* action : {saveLesson_, openLesson_, print_}) {
    action->setShortcutVisibleInContextMenu(true);
    addAction(action);
  }
  QObject::connect(saveLesson_, &QAction::triggered, this,
                   [this] { Application.Dispatch([this] { SaveLessonClick(); }); });
  QObject::connect(print_, &QAction::triggered, this,
                   [this] { Application.Dispatch([this] { PrintClick(); }); });
  QObject::connect(openLesson_, &QAction::triggered, this,
                   [this] { Application.Dispatch([this] { OpenLessonClick(); }); });
  setAcceptDrops(true);
  // The canvas covers the whole client area; the controls lie on it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  for (TLabel* label : {Label1, Label2, Label3, Label4, Label5, Label6, Label7})
    label->SetPlate(Color());
  Picture->setGeometry(0, 0, BitBtn1->x(), ClientHeight());
  // Mouse events pass through to the window, and childAt skips a widget with this attribute.
  // Without it OnPicture would find Picture under the pointer and no drag could begin.
  Picture->setAttribute(Qt::WA_TransparentForMouseEvents);
  Picture->lower();
  DescribePicture();
  // A click on the picture gives it the focus, for the arrow keys that turn the box.
  setFocusPolicy(Qt::ClickFocus);
  // The equation ends before the command strip.
  Label3->SetElideWidth(BitBtn1->x() - Label3->x() - 8);
  State.ClientWidth = ClientWidth();
  State.ClientHeight = ClientHeight();
  BitBtn1->OnClick = [this] { BitBtn1Click(); };
  BitBtn2->OnClick = [this] { BitBtn2Click(); };
  BitBtn3->OnClick = [this] { BitBtn3Click(); };
  BitBtn4->OnClick = [this] { BitBtn4Click(); };
  BitBtn5->OnClick = [this] { BitBtn5Click(); };
  BitBtn6->OnClick = [this] { BitBtn6Click(); };
  BitBtn7->OnClick = [this] { BitBtn7Click(); };
  BitBtn8->OnClick = [this] { BitBtn8Click(); };
  BitBtn9->OnClick = [this] { BitBtn9Click(); };
  // Tab follows the column from top to bottom.
  setTabOrder(BitBtn3, BitBtn9);
  // BitBtn9 is created after the other buttons but stands at 176, between BitBtn3 at 144 and
  // BitBtn4 at 248, so both its neighbours have to be named.
  setTabOrder(BitBtn9, BitBtn4);
  // Changed also comes for changes that leave the equation alone; comparing first spares the label
  // a needless update.
  QObject::connect(TheLesson, &LessonModel::Changed, this, [this] {
    const QString shown = QString::fromStdString(TheLesson->Get().Shown);
    if (Label3->Caption() != shown) Label3->SetCaption(shown);
  });
  frameTimer_.setSingleShot(true);
  frameTimer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&frameTimer_, &QTimer::timeout, this, [this] { RepaintPending(); });
}

// Paces repaints while a sweep runs. If the last one was less than a frame ago, the request is
// held back and frameTimer_ serves it later: at 16 ms a frame, 5 ms after a repaint, the wait is
// 11 ms. With no sweep, or with the clock not started, the wait is zero.
bool TForm7::event(QEvent* event) {
  if (event->type() == QEvent::UpdateRequest) {
    // Qt asks for no further repaint until this request has been served, and collects what
    // changes meanwhile; serving it later loses nothing.
    const qint64 wait = sweepsRunning_ > 0 && sinceRepaint_.isValid()
                            ? FrameMs(screen()) - sinceRepaint_.elapsed()
                            : 0;
    if (wait > 0) {
      repaintDeferred_ = true;
      if (!frameTimer_.isActive()) frameTimer_.start(static_cast<int>(wait));
      return true;
    }
    repaintDeferred_ = false;
    // The clock starts before the painting, so the time spent painting counts towards the frame.
    sinceRepaint_.start();
  }
  return TForm::event(event);
}

// Serves a held-back repaint at once, and does nothing if there is none. Invalidating the clock
// makes the wait in event() zero, so the request sent here gets through even within a frame and
// with a sweep still running.
void TForm7::RepaintPending() {
  if (!repaintDeferred_) return;
  sinceRepaint_.invalidate();
  QEvent request(QEvent::UpdateRequest);
  QCoreApplication::sendEvent(this, &request);
}

// Copies only the rectangle that needs painting. In the turned view TurnedDrawing must come first,
// as it brings turnedImage_ up to date. In the oblique view the overlay is painted over the copy
// and not into the canvas, so removing it takes no more than a repaint.
void TForm7::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (turned_) {
    TurnedDrawing();
    painter.drawImage(event->rect().topLeft(), turnedImage_, event->rect());
    return;
  }
  painter.drawImage(event->rect().topLeft(), picture_->View(), event->rect());
  if (!HasOverlay()) return;
  painter.setPen(ToQColor(clWhite));
  for (const Point& p : overlayOutline_) painter.drawPoint(p.X, p.Y);
  for (const Point& p : overlaySection_)
    painter.fillRect(p.X - 1, p.Y - 1, 3, 3, ToQColor(clWhite));
}

void TForm7::SetOverlay(std::vector<Point> outline, std::vector<Point> section) {
  overlayOutline_ = std::move(outline);
  overlaySection_ = std::move(section);
  update();
}

// Removes both forms of the overlay, the points on the oblique picture and the section in space,
// whichever view is showing.
void TForm7::ClearOverlay() {
  spaceOverlay_.reset();
  turnedStale_ = true;
  SetOverlay({}, {});
}

// Sets the overlay's form for the turned view. state must already carry its layout, since the
// plane's level is offset divided by UnitPx: 30 pixels at 20 pixels per unit give level 1.5. The
// oblique view does not use this form, so nothing is repainted there.
void TForm7::SetOverlayPlane(const SectionState& state, Axis axis, int offset) {
  const SpaceSection section = MakeSpaceSection(state, axis, offset, clWhite);
  spaceOverlay_ = SpaceOverlay{axis, static_cast<double>(offset) / state.Layout.UnitPx,
                               section.Curves, section.Points};
  turnedStale_ = true;
  if (turned_) update(PictureRect());
}

// Describes the surface for sections in space at the scale the picture was drawn with, which is
// passed in because it is read from the recording and not from the lesson. The other parameters
// and the preparation cache come from State.
SectionState TForm7::SpaceParameters(int scale) const {
  SectionState parameters;
  parameters.Parameters = State.Parameters;
  parameters.Parameters.ScaleN = scale;
  parameters.Parameters.SurfaceExpr = SurfaceExpr();
  parameters.ClientWidth = ClientWidth();
  parameters.ClientHeight = ClientHeight();
  parameters.Caches.Preparation = State.Caches.Preparation;
  return parameters;
}

// Rebuilds the drawing and its image only if turnedStale_ is set or the canvas has recorded a
// different number of operations since. New sections therefore show up by themselves, while a
// change of camera or overlay must set turnedStale_. The returned reference is to a member that
// the next rebuild overwrites.
const DisplayList& TForm7::TurnedDrawing() {
  const std::size_t ops = picture_->Drawing().Ops.size();
  if (!turnedStale_ && ops == turnedOps_) return turnedDrawing_;
  const MarkedPicture marked = LastMarkedPicture(picture_->Drawing());
  TurnedScene scene;
  scene.Width = ClientWidth();
  scene.Height = ClientHeight();
  scene.Background = Color();
  // The scale comes from the mark in the recording. If it is not one that can be drawn in this
  // window, Box and Sections keep their defaults and no layout is computed.
  if (marked.Scale >= 1 && marked.Scale <= LargestDrawableScale(ClientWidth(), ClientHeight())) {
    scene.Box = BoxOf(ComputeLayout(marked.Scale, ClientWidth(), ClientHeight()));
    scene.Sections = TheLesson->SpaceSections().Sections(
        marked, SpaceParameters(marked.Scale),
        CurveTolerance(scene.Box, camera_, ClientWidth(), ClientHeight()));
  }
  if (spaceOverlay_) scene.Overlay = &*spaceOverlay_;
  turnedDrawing_ = DrawTurnedView(scene, camera_);
  // A null image measures 0 x 0, so the first call allocates it as well; later calls reuse it
  // until the window's size changes.
  if (turnedImage_.size() != size()) turnedImage_ = QImage(size(), QImage::Format_RGB32);
  QPainter painter(&turnedImage_);
  PaintDrawing(painter, turnedDrawing_);
  turnedStale_ = false;
  turnedOps_ = ops;
  return turnedDrawing_;
}

void TForm7::TurnView(const sections::Camera& camera) {
  camera_ = camera;
  // Once turned, the picture changes only in the picture area: turning repaints no command.
  if (turned_) {
    update(PictureRect());
  } else {
    update();
  }
  // turned_ is set after the test above, which needs its old value. update() only schedules
  // painting, so both flags are in place before paintEvent reads them.
  turned_ = true;
  turnedStale_ = true;
}

void TForm7::ObliqueView() {
  if (!turned_) return;
  turned_ = false;
  update();
}

QRect TForm7::PictureRect() const {
  // toAlignedRect rounds outwards, so pixels only partly inside the area are repainted too.
  return PictureArea(ClientWidth(), ClientHeight()).toAlignedRect();
}

// From the oblique view a turn starts at kFirstTurn and not at the angles used last; only the
// choice of perspective is carried over from camera_.
void TForm7::Turn(double azimuthDegrees, double elevationDegrees) {
  sections::Camera camera = turned_ ? camera_ : kFirstTurn;
  if (!turned_) camera.Perspective = camera_.Perspective;
  camera.Turn(azimuthDegrees, elevationDegrees);
  TurnView(camera);
}

// childAt returns the visible child under the point, so a command button lying on the area does
// not count as picture.
bool TForm7::OnPicture(const QPoint& pos) const {
  return PictureArea(ClientWidth(), ClientHeight()).contains(pos) && childAt(pos) == nullptr;
}

void TForm7::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::LeftButton && OnPicture(pos)) {
    setFocus(Qt::MouseFocusReason);
    dragFrom_ = pos;
    return;
  }
  TForm::mousePressEvent(event);
}

void TForm7::mouseMoveEvent(QMouseEvent* event) {
  // The button state is tested as well as dragFrom_, so the box does not go on turning if the
  // release never reached this window.
  if (!dragFrom_ || !(event->buttons() & Qt::LeftButton)) {
    TForm::mouseMoveEvent(event);
    return;
  }
  const QPoint pos = event->position().toPoint();
  const QPoint delta = pos - *dragFrom_;
  // The start moves along with the pointer, so each event turns the box by its own step: moves of
  // 4 and 6 pixels add up to a drag of 10.
  dragFrom_ = pos;
  // The box follows the pointer: its front moves the way the pointer does.
  if (!delta.isNull()) Turn(-delta.x() * kDragDegreesPerPixel, delta.y() * kDragDegreesPerPixel);
}

void TForm7::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragFrom_.reset();
  TForm::mouseReleaseEvent(event);
}

void TForm7::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnPicture(event->position().toPoint())) {
    ObliqueView();
    return;
  }
  TForm::mouseDoubleClickEvent(event);
}

void TForm7::wheelEvent(QWheelEvent* event) {
  // Qt reports 120 for one notch of a common wheel. Finer devices send parts of it: 60 is half a
  // notch and zooms by the square root of kWheelZoom, so two such events equal one notch.
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0 || !OnPicture(event->position().toPoint())) {
    TForm::wheelEvent(event);
    return;
  }
  sections::Camera camera = turned_ ? camera_ : kFirstTurn;
  if (!turned_) camera.Perspective = camera_.Perspective;
  camera.ZoomBy(std::pow(kWheelZoom, notches));
  TurnView(camera);
}

void TForm7::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Menu ||
      (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
    ShowPictureMenu(Picture->mapToGlobal(Picture->rect().center()));
    return;
  }
  // The arrows turn the box as dragging that way would, Home goes back to the oblique view.
  if (focusWidget() == this || focusWidget() == nullptr) {
    // Reached only while no child control has the focus. Keys that a focused button ignores also
    // travel up to the window, and for those the arrows and Home are left to the base class.
    switch (event->key()) {
      case Qt::Key_Left:
        Turn(kArrowDegrees, 0);
        return;
      case Qt::Key_Right:
        Turn(-kArrowDegrees, 0);
        return;
      case Qt::Key_Up:
        Turn(0, -kArrowDegrees);
        return;
      case Qt::Key_Down:
        Turn(0, kArrowDegrees);
        return;
      case Qt::Key_Home:
        ObliqueView();
        return;
      default:
        break;
    }
  }
  // S on either keyboard layout: the Russian one types "ы" there.
  const QString text = event->text().toLower();
  if (event->key() == Qt::Key_S || text == u"s" || text == u"ы") {
    Application.Dispatch([this] { BitBtn9Click(); });
    return;
  }
  TForm::keyPressEvent(event);
}

void TForm7::BitBtn9Click() {
  Windows->Open(ProgramWindow::Explorer, *this);
}

void TForm7::Open(const QWidget& previous) {
  const Lesson& lesson = TheLesson->Get();
  if (lesson.Language) SetCaptions(TextsFor(*lesson.Language));
  // Showing comes before drawing, because showEvent replaces picture_ with an empty canvas and a
  // box drawn earlier would be lost with the old one.
  ShowInPlaceOf(previous);
  // The new canvas holds no sections yet, so the lesson's list of drawn families starts empty too.
  TheLesson->ClearFamilies();
  // The section window is shown, so its client size is the one the layout reads. These values
  // are the handler's own; the sweeps keep theirs.
  const Layout layout = ComputeLayout(lesson.ScaleN, ClientWidth(), ClientHeight());
  DrawBox(Canvas(), layout);
  update();
}

void TForm7::showEvent(QShowEvent* event) {
  // Shown by the program, not restored by the desktop.
  if (!event->spontaneous()) {
    // The canvas is replaced, not cleared: a sweep still running beneath holds its own pointer to
    // the old one and goes on drawing there without touching the new picture.
    picture_ = std::make_shared<sections::Canvas>(ClientWidth(), ClientHeight(),
                                                  sections::Canvas::Recording::On);
    picture_->Clear(Color());
    drawn_.clear();
    DescribePicture();
    // The new box is shown as the hand-over draws it.
    turned_ = false;
    camera_ = kFirstTurn;
    // The operation count alone would not do here, as the new recording can reach the same count
    // as the old one.
    turnedStale_ = true;
  }
  TForm::showEvent(event);
}

void TForm7::contextMenuEvent(QContextMenuEvent* event) {
  // The Menu key opens it over the picture, whichever command has the focus.
  if (event->reason() == QContextMenuEvent::Keyboard) {
    ShowPictureMenu(Picture->mapToGlobal(Picture->rect().center()));
    return;
  }
  // The menu belongs to the picture, not to the command buttons that stand on it.
  if (qobject_cast<QAbstractButton*>(childAt(event->pos())) != nullptr) return;
  ShowPictureMenu(event->globalPos());
}

// Builds the menu anew each time, so its entries follow the current language. The print and lesson
// actions need no branch after exec, because the constructor connected their triggered signals;
// the entries made here are told apart by the returned action.
void TForm7::ShowPictureMenu(const QPoint& globalPos) {
  const LanguageTexts& texts = TextsOrEnglish();
  QMenu menu(this);
  QAction* save = save_.AddTo(menu, texts);
  print_->setText(texts.PrintCommand.toString());
  menu.addAction(print_);
  saveLesson_->setText(texts.SaveLessonCommand.toString());
  openLesson_->setText(texts.OpenLessonCommand.toString());
  menu.addAction(saveLesson_);
  menu.addAction(openLesson_);
  menu.addSeparator();
  QAction* oblique = menu.addAction(texts.ObliqueViewCommand.toString());
  // keyPressEvent is what handles Home in the window; this action lives only as long as the menu.
  oblique->setShortcut(QKeySequence(Qt::Key_Home));
  oblique->setShortcutVisibleInContextMenu(true);
  oblique->setEnabled(turned_);
  QAction* perspective = menu.addAction(texts.PerspectiveCommand.toString());
  perspective->setCheckable(true);
  perspective->setChecked(camera_.Perspective);
  QAction* chosen = menu.exec(globalPos);
  if (chosen == oblique) {
    ObliqueView();
  } else if (chosen == perspective) {
    sections::Camera camera = turned_ ? camera_ : kFirstTurn;
    // Choosing a checkable action toggles it before exec returns, so isChecked() is already the
    // new state. From the oblique view this choice also switches to the turned one.
    camera.Perspective = perspective->isChecked();
    TurnView(camera);
  } else if (chosen == save) {
    save_.Run();
  }
}

// Sets the text and aligns it right, 8 pixels before the command strip. The caption comes first
// because the position depends on the label's width: with the strip at 712, a label 200 wide goes
// to 504.
void TForm7::SetNote(TLabel* label, const QString& caption) {
  label->SetCaption(caption);
  label->move(BitBtn1->x() - 8 - label->width(), label->y());
}

void TForm7::DescribePicture() {
  Picture->setAccessibleDescription(PictureDescription(TextsOrEnglish(), drawn_, lastDrawn_));
}

// Writes the lesson's values and not the canvas, so unlike saving the picture it does not wait for
// a running sweep.
void TForm7::SaveLessonClick() {
  const QString path =
      AskLessonFile(this, TextsOrEnglish(), true,
                    lastLesson_.isEmpty() ? QStringLiteral("lesson.sections") : lastLesson_);
  if (path.isEmpty()) return;
  lastLesson_ = path;
  SaveLessonTo(path);
}

void TForm7::SaveLessonTo(const QString& path) {
  WriteLesson(TextsOrEnglish(), path, TheLesson->Get());
}

void TForm7::OpenLessonClick() {
  if (sweepsRunning_ > 0) {
    // Only noted here; the outermost sweep runs the command again when it ends. Asking several
    // times during one sweep still opens a single dialog.
    openPending_ = true;
    return;
  }
  const QString path = AskLessonFile(this, TextsOrEnglish(), false, lastLesson_);
  if (path.isEmpty()) return;
  lastLesson_ = path;
  OpenLessonFrom(path);
}

void TForm7::OpenLessonFrom(const QString& path) {
  // Read whole and checked before anything changes.
  const Lesson lesson = ReadLesson(path, LanguageOf(TheLesson->Get()));
  Windows->StartLesson(lesson);
}

void TForm7::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // Takes exactly one local file with a lesson's name, and only while no sweep runs. A drag that
  // is not accepted here brings no drop event.
  if (sweepsRunning_ == 0 && urls.size() == 1 && urls.front().isLocalFile() &&
      IsLessonFileName(urls.front().toLocalFile()))
    event->acceptProposedAction();
}

void TForm7::dropEvent(QDropEvent* event) {
  const QString path = event->mimeData()->urls().value(0).toLocalFile();
  event->acceptProposedAction();
  // Once the drop has been answered, not inside it.
  QTimer::singleShot(
      0, this, [this, path] { Application.Dispatch([this, path] { OpenLessonFrom(path); }); });
}

void TForm7::SavePictureClick() {
  if (sweepsRunning_ > 0) {
    // The picture is still being drawn, so the request is noted and Label7 says that it waits.
    // Sweep clears the note and calls this handler again.
    savePending_ = true;
    SetNote(Label7, TextsOrEnglish().SaveWaiting.toString());
    return;
  }
  const QString path = save_.Ask(TextsOrEnglish());
  if (!path.isEmpty()) SavePictureTo(path);
}

void TForm7::SavePictureTo(const QString& path) {
  const auto command = [this](const std::string& fileName) { return RenderCommand(fileName); };
  // The typed equation, the parameters and the legend in the lesson's language, as the command
  // line draws them again.
  const Lesson& lesson = TheLesson->Get();
  const PictureCaption caption =
      SectionPictureCaption(LanguageOf(lesson), lesson.Typed, lesson.ScaleN, lesson.Frequency,
                            lesson.Resolution, FamiliesDrawn(Canvas().Drawing()));
  if (turned_) {
    // The turned view fills the window: no margins to say more in.
    WritePictureFile(TextsOrEnglish(), path, TurnedDrawing(), size(), lesson.Typed, command, {});
    return;
  }
  WritePictureFile(TextsOrEnglish(), path, Canvas(), lesson.Typed, command, caption);
}

void TForm7::PrintClick() {
  const LanguageTexts& texts = TextsOrEnglish();
  if (sweepsRunning_ > 0) {
    printPending_ = true;
    SetNote(Label7, texts.PrintWaiting.toString());
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  // Set before the dialog is made, so that the dialog starts from this paper and orientation.
  printer.setPageLayout(WorksheetPageLayout(PaperOf(PaperLocale()), QPageLayout::Portrait));
  printer.setDocName(QString::fromStdString(TheLesson->Get().Typed));
  QPrintDialog dialog(&printer, this);
  // The dialog takes the tab over.
  auto* tab = new QWidget;
  tab->setWindowTitle(texts.PrintAtlasTab.toString());
  auto* atlas = new QCheckBox(texts.PrintAtlas.toString(), tab);
  auto* column = new QVBoxLayout(tab);
  column->addWidget(atlas);
  column->addStretch();
  dialog.setOptionTabs({tab});
  if (dialog.exec() != QDialog::Accepted) return;
  // The check box belongs to the dialog, which still exists here, so its state can be read after
  // exec has returned.
  PrintWorksheet(printer, atlas->isChecked());
}

void TForm7::PrintWorksheet(QPrinter& printer, bool atlas) {
  const Lesson& lesson = TheLesson->Get();
  const MessageLanguage language = LanguageOf(lesson);
  Worksheet sheet =
      SectionWorksheet(language, lesson.Typed, lesson.ScaleN, lesson.Frequency, lesson.Resolution,
                       Canvas().Drawing(), QSize(Canvas().Width(), Canvas().Height()));
  if (atlas) {
    // The families' sections at the lesson's values, as the explorer draws them.
    SectionState state;
    state.ClientWidth = ClientWidth();
    state.ClientHeight = ClientHeight();
    ReadSweepParameters(state);
    CheckSweepParameters(state);
    // The layout follows from the client size and the parameters, so both are filled in and
    // checked first. state is local: State, which the sweeps use, stays as it was.
    ComputeSharedLayout(state);
    for (const Axis axis : FamiliesDrawn(Canvas().Drawing()))
      sheet.Atlases.push_back(FamilyAtlas(language, lesson.Typed, state, axis));
  }
  // A failed print is reported as an exception with its text in the window's language.
  if (!PaintWorksheet(printer, sheet))
    throw std::runtime_error(TextsOrEnglish().PrintFailed.toString().toStdString());
}

std::string TForm7::RenderCommand(const std::string& fileName) const {
  // The picture's parameters as the sweeps read them from the lesson.
  const Lesson& lesson = TheLesson->Get();
  RenderRecipe recipe = RecipeOf(Canvas(), lesson.Typed, lesson.Frequency, lesson.Resolution);
  recipe.Language = LanguageWord(LanguageOf(lesson));
  // The camera goes into the command only while the turned view is showing, so the command asks
  // for the view the user sees.
  if (turned_) {
    recipe.View = ViewAngles{camera_.Azimuth, camera_.Elevation, camera_.Zoom, camera_.Perspective};
  }
  return RenderCommandLine(recipe, fileName);
}

// texts_ is null until SetCaptions has run; until then messages are in English.
const LanguageTexts& TForm7::TextsOrEnglish() const {
  return texts_ ? *texts_ : kEnglishTexts;
}

// An empty expression in State gives way to the sample surface, so callers get one that can be
// evaluated.
std::string TForm7::SurfaceExpr() const {
  return State.Parameters.SurfaceExpr.empty() ? std::string(kSampleSurfaceExpr)
                                              : State.Parameters.SurfaceExpr;
}

// Keeps the address of texts and not a copy, so the object passed in must outlive the window's use
// of it.
void TForm7::SetCaptions(const LanguageTexts& texts) {
  texts_ = &texts;
  Label4->SetCaption(texts.SectionsHeading.toString());
  Label5->SetCaption(texts.NewHeading.toString());
  BitBtn1->SetCaption(fixed_texts::kSweepX.toString());
  BitBtn2->SetCaption(fixed_texts::kSweepY.toString());
  BitBtn3->SetCaption(fixed_texts::kSweepZ.toString());
  BitBtn4->SetCaption(texts.CoefficientCommand.toString());
  BitBtn5->SetCaption(texts.FrequencyCommand.toString());
  BitBtn6->SetCaption(texts.ScaleCommand.toString());
  BitBtn7->SetCaption(texts.EquationCommand.toString());
  BitBtn8->SetCaption(texts.ExitCommand.toString());
  BitBtn9->SetCaption(texts.ExplorerCommand.toString());
}

void TForm7::BitBtn1Click() {
  Sweep(Axis::X);
}
void TForm7::BitBtn2Click() {
  Sweep(Axis::Y);
}
void TForm7::BitBtn3Click() {
  Sweep(Axis::Z);
}

// Runs one family of sections over the picture. The parameters are checked before the family is
// added and the sweep counted, so a throw from the check leaves both untouched. Events are pumped
// during RunSweep, so this method can be entered again before it returns.
void TForm7::Sweep(Axis axis) {
  SetCommandFlag(State, SweepCommand(axis));
  ReadSweepParameters(State);
  CheckSweepParameters(State);
  TheLesson->AddFamily(axis);
  ++sweepsRunning_;
  // The picture as the sweep leaves it reaches the screen now, also after a fault.
  const auto ended = qScopeGuard([this] {
    // Only the outermost sweep serves what was put off. With one sweep inside another the count
    // goes from 2 to 1 and returns here, and the end of the outer one brings it to 0.
    if (--sweepsRunning_ > 0) return;
    SetNote(Label6, {});
    RepaintPending();
    if (openPending_) {
      openPending_ = false;
      QTimer::singleShot(0, this, [this] {
        // Tested when the timer fires and not before, since a command handled during the sweep may
        // have closed the window.
        if (isVisible()) Application.Dispatch([this] { OpenLessonClick(); });
      });
    }
    if (savePending_) {
      // Once this handler has returned, not inside it.
      savePending_ = false;
      QTimer::singleShot(0, this, [this] {
        // The note goes even if the window is hidden by then, so it does not reappear with the
        // next picture.
        SetNote(Label7, {});
        if (isVisible()) Application.Dispatch([this] { SavePictureClick(); });
      });
    }
    if (printPending_) {
      printPending_ = false;
      QTimer::singleShot(0, this, [this] {
        SetNote(Label7, {});
        if (isVisible()) Application.Dispatch([this] { PrintClick(); });
      });
    }
  });
  // The picture stays alive for this sweep even if a hand-over inside it starts a new one.
  const std::shared_ptr<sections::Canvas> picture = picture_;
  try {
    RunSweep(State, *picture, *this, axis);
  } catch (const ArithmeticError& fault) {
    // The section ends where it faulted: its plane leaves the labels, and the box says where.
    Label1->SetFontColor(Color());
    Label2->SetFontColor(Color());
    update();
    // Turns the offset of the plane that faulted from pixels back into surface units: -40 at 20
    // pixels per unit is level -2.
    const double level = static_cast<double>(State.SectionOffset) / State.Layout.UnitPx;
    throw std::runtime_error(
        FaultMessage(TextsOrEnglish(), fault.kind(), PlaneWords(axis, level)).toStdString());
  }
  update();
}

// Fills in only the lesson's values. The client size is the caller's task: the constructor sets it
// for State, PrintWorksheet for its own state.
void TForm7::ReadSweepParameters(SectionState& state) const {
  const Lesson& lesson = TheLesson->Get();
  state.Parameters.ScaleN = lesson.ScaleN;
  state.Parameters.Resolution = lesson.Resolution;
  state.Parameters.Frequency = lesson.Frequency;
  // The evaluable form of the sample or the user's equation.
  state.Parameters.SurfaceExpr = lesson.Evaluable;
}

void TForm7::BitBtn4Click() {
  ReturnToWizard(SectionCommand::CoeffRequested, LessonStep::Resolution, ProgramWindow::Resolution);
}

void TForm7::BitBtn5Click() {
  ReturnToWizard(SectionCommand::FrequencyRequested, LessonStep::Frequency,
                 ProgramWindow::Frequency);
}

void TForm7::BitBtn6Click() {
  ReturnToWizard(SectionCommand::ScaleRequested, LessonStep::Scale, ProgramWindow::Scale);
}

void TForm7::BitBtn7Click() {
  ReturnToWizard(SectionCommand::EquationRequested, LessonStep::Equation,
                 ProgramWindow::Introduction);
}

// The common way back to a page of the wizard. The flag is set first, for a sweep that may be
// running beneath this handler. The lesson drops what belongs to step before the page is shown, so
// the page opens on the lesson as it then stands.
void TForm7::ReturnToWizard(SectionCommand command, LessonStep step, ProgramWindow page) {
  SetCommandFlag(State, command);
  TheLesson->ForgetFrom(step);
  Windows->Close(ProgramWindow::Explorer);
  Close();
  Windows->Return(page);
}

void TForm7::BitBtn8Click() {
  SetCommandFlag(State, SectionCommand::ExitRequested);
  Windows->Close(ProgramWindow::Explorer);
  Close();
  // Closing the main window ends the event loop; a sweep running beneath this handler stops
  // at its next flag test and returns first.
  Windows->Close(ProgramWindow::Title);
}

// Does not stop the sweep by its result. It gives waiting events their turn, and a handler run
// there can set a flag in State that ends the sweep.
bool TForm7::GoOn() {
  ProcessMessages();
  return true;
}

// Finds the current plane among the sweep's offsets to show its number: with offsets -20, 0 and
// 20, plane 0 is at index 1 and is shown as 2 of 3. If the offset is not among them, the progress
// note stays as it was. The pumps between the label changes let each one reach the screen.
void TForm7::SectionStarted(Axis axis, double level) {
  const std::vector<int> offsets = SweepOffsets(State.Layout, axis, State.Parameters.Frequency);
  const auto at = std::ranges::find(offsets, State.SectionOffset);
  if (at != offsets.end()) {
    SetNote(Label6,
            TextsOrEnglish().SweepProgress.toString().arg(
                QString::fromStdString(FlatHeading(axis, level)),
                QString::number(at - offsets.begin() + 1), QString::number(offsets.size())));
  }
  Label1->SetFontColor(clWhite);
  Label2->SetFontColor(clWhite);
  ProcessMessages();
  Label1->SetCaption(QStringLiteral("{"));
  ProcessMessages();
  Label2->SetCaption(QString::fromStdString(SectionCaption(axis, level)));
  ProcessMessages();
}

void TForm7::SectionFinished(const SectionResult& result) {
  // Its shape, for the turned view, before the events below may draw other sections.
  TheLesson->SpaceSections().KeepFinished(State, result);
  const auto same = [&](const SectionResult& section) {
    return section.Axis == result.Axis && section.Level == result.Level;
  };
  // A plane drawn again is not listed twice; lastDrawn_ then takes the entry already there, so the
  // description still names it as the latest.
  if (const auto earlier = std::ranges::find_if(drawn_, same); earlier != drawn_.end()) {
    lastDrawn_ = *earlier;
  } else {
    drawn_.push_back(result);
    lastDrawn_ = result;
  }
  DescribePicture();
  // Text in the background colour is invisible, so the captions set below do not show until
  // SectionStarted turns the labels white again.
  Label1->SetFontColor(Color());
  Label2->SetFontColor(Color());
  ProcessMessages();
  Label1->SetCaption(QStringLiteral("{"));
  ProcessMessages();
  Label2->SetCaption(QString::fromStdString(SectionCaption(result.Axis, result.Level)));
}

// Adds nothing to drawn_, so the picture's description does not change.
void TForm7::SingleSectionDrawn(const SectionResult& result) {
  Label2->SetFontColor(clWhite);
  Label2->SetCaption(QString::fromStdString(SectionCaption(result.Axis, result.Level)) +
                     QStringLiteral("   ") + ShapeDescription(TextsOrEnglish(), result.Class));
}

void TForm7::ProcessMessages() {
  // What was drawn since the last pump reaches the screen; in the turned view as new sections.
  const QRect changed = picture_->TakeChanged();
  // The changed rectangle is in the canvas's oblique coordinates and does not tell where a section
  // lands in the turned view, so the whole picture area is repainted there. An empty rectangle
  // makes update() do nothing.
  if (turned_ && !changed.isEmpty()) {
    update(PictureRect());
  } else {
    update(changed);
  }
  // Other handlers may run inside this call, among them another sweep or the closing of the
  // window, so callers must expect State and picture_ to have changed when it returns.
  Application.ProcessMessages();
}

}  // namespace sections
