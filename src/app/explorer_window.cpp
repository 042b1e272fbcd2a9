/*
 * Drives the explorer window, which shows one section of a surface flat on its own plane, or its
 * whole family as an atlas of cells. Open copies the parameters out of the section window into
 * State, and SelectFamily then fills offsets_ for one axis and sets the slider, whose position is
 * an index into that list. Family, slider and atlas actions all end in Redraw, which draws into
 * Canvas, updates the captions, the section window's overlay and the lesson, and leaves the copy
 * to the screen to paintEvent. A zero-interval timer meanwhile classifies the family's sections
 * one by one to find the slider's marks.
 */
#include "app/explorer_window.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include "app/application.h"
#include "app/section_window.h"
#include "app/texts.h"
#include "scene/picture_file.h"
#include "sections/flat_view.h"
#include "sections/picture_texts.h"
#include "sections/recipe.h"
#include "sections/section.h"
#include "sections/section_observer.h"
#include "sections/sweep.h"

namespace sections {

namespace {

// Turns an axis into its slot in marks_, relying on X, Y and Z being consecutive letters: Y gives
// 1.
std::size_t AxisIndex(Axis axis) {
  return static_cast<std::size_t>(AxisLetter(axis) - 'X');
}

}  // namespace

// Each entry is the index of the first section that differs from its predecessor: shapes A A B B C
// give 2 and 4. An empty or one-element list gives no changes.
std::vector<int> DescriptionChanges(const std::vector<SectionShape>& shapes) {
  std::vector<int> changes;
  for (std::size_t k = 1; k < shapes.size(); ++k) {
    if (shapes[k] != shapes[k - 1]) changes.push_back(static_cast<int>(k));
  }
  return changes;
}

// The section window is held by reference and must outlive this one. The controls are children of
// this window, which deletes them.
TForm8::TForm8(TForm7& sections)
    : TForm(800, 0, kViewSide, 716),
      Label1(new TLabel(this, 12, 8, 24, clWhite)),
      BitBtn1(new TBitBtn(this, 8, 648, 56, 25, 19, fixed_texts::kSweepX.toString())),
      BitBtn2(new TBitBtn(this, 68, 648, 56, 25, 19, fixed_texts::kSweepY.toString())),
      BitBtn3(new TBitBtn(this, 128, 648, 56, 25, 19, fixed_texts::kSweepZ.toString())),
      TrackBar1(new TTrackBar(this, 192, 648, 320, 25)),
      BitBtn4(new TBitBtn(this, 520, 648, 72, 25, 13, kEnglishTexts.AtlasCommand.toString())),
      Label2(new TLabel(this, 12, 684, 19, clWhite)),
      View(new QWidget(this)),
      Canvas(kViewSide, kViewSide, sections::Canvas::Recording::On),
      sections_(sections),
      texts_(&kEnglishTexts),
      save_(this, QStringLiteral("section.png"), [this] { SavePictureClick(); }) {
  // paintEvent fills the whole window itself, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  View->setGeometry(0, kViewTop, kViewSide, kViewSide);
  // Mouse events pass through View to the window, whose own handlers work out the atlas cell and
  // the context menu.
  View->setAttribute(Qt::WA_TransparentForMouseEvents);
  View->lower();
  BitBtn1->OnClick = [this] { BitBtn1Click(); };
  BitBtn2->OnClick = [this] { BitBtn2Click(); };
  BitBtn3->OnClick = [this] { BitBtn3Click(); };
  BitBtn4->OnClick = [this] { BitBtn4Click(); };
  TrackBar1->OnChange = [this] { TrackBar1Change(); };
  // A click leaves the focus on the slider, so that its keys work whatever was clicked last.
  for (TBitBtn* button : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) {
    button->setFocusPolicy(Qt::TabFocus);
    button->installEventFilter(this);
  }
  // An interval of 0 fires once the event loop has handled what is waiting, so the window stays
  // responsive while the marks are computed.
  markTimer_.setInterval(0);
  // ComputeNextMark can throw, and an exception must not escape into Qt's event loop; Dispatch is
  // the boundary that stops it.
  QObject::connect(&markTimer_, &QTimer::timeout, this,
                   [this] { Application.Dispatch([this] { ComputeNextMark(); }); });
}

// The new state is built and checked in a local and moved into State only at the end, so a throw
// from the checks leaves the previous state intact. The marks depend on the parameters and are
// dropped with them. SelectFamily comes last because its redraw needs State and texts_. The atlas
// mode is not reset, so it survives closing and reopening.
void TForm8::Open(std::optional<ExplorerPlace> at) {
  SectionState state;
  state.ClientWidth = sections_.ClientWidth();
  state.ClientHeight = sections_.ClientHeight();
  sections_.ReadSweepParameters(state);
  CheckSweepParameters(state);
  ComputeSharedLayout(state);
  State = std::move(state);
  texts_ = &TextsFor(LanguageOf(TheLesson->Get()));
  marks_ = {};
  const SectionState& shown = sections_.State;
  const Axis family = at ? at->Family : shown.SweepX ? Axis::X : shown.SweepY ? Axis::Y : Axis::Z;
  KeepOnScreen();
  Show();
  TrackBar1->setFocus(Qt::OtherFocusReason);
  SelectFamily(family, at ? std::optional<int>(at->Offset) : std::nullopt);
}

void TForm8::KeepOnScreen() {
  // The desktop frames the explorer as it frames the section window, which is on screen now;
  // the explorer's own frame is known only once it has been shown.
  const QRect inner = sections_.geometry();
  const QRect outer = sections_.frameGeometry();
  // The frame's thickness on each side, as the gap between the outer and inner rectangles: an
  // outer top of 100 and an inner top of 130 give a top margin of 30.
  const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                       outer.right() - inner.right(), outer.bottom() - inner.bottom());
  const QScreen* screen =
      sections_.screen() ? sections_.screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  const QSize framed = size().grownBy(frame);
  if (placed_) {
    // Where the user left it, as far as the screen allows.
    move(PlacedOnScreen(QRect(pos(), framed), available));
    return;
  }
  // The strip from the first button's left edge to the right edge of the section window's client
  // area, in screen coordinates, which the explorer should leave uncovered.
  const QRect commands(
      sections_.mapToGlobal(QPoint(sections_.BitBtn1->x(), 0)),
      QSize(sections_.ClientWidth() - sections_.BitBtn1->x(), sections_.ClientHeight()));
  move(ExplorerPosition(outer, commands, framed, available));
  placed_ = true;
}

QPoint ExplorerPosition(const QRect& sectionWindow, const QRect& commands, const QSize& explorer,
                        const QRect& available) {
  // QRect::right() and bottom() name the last pixel inside, hence the + 1: a frame at 0 that is
  // 800 wide has right() 799, and its neighbour starts at 800.
  const QPoint candidates[] = {
      {sectionWindow.right() + 1, sectionWindow.top()},
      {sectionWindow.left(), sectionWindow.bottom() + 1},
      {sectionWindow.left() - explorer.width(), sectionWindow.top()},
  };
  for (const QPoint& at : candidates) {
    if (available.contains(QRect(at, explorer))) return at;
  }
  // Over the picture, up to the commands, as high as the screen asks.
  const QPoint overPicture = PlacedOnScreen(
      QRect(QPoint(commands.left() - explorer.width(), sectionWindow.top()), explorer), available);
  // Moving onto the screen can push the frame back over the commands: with commands at 600 and an
  // explorer 640 wide, x is -40, becomes 0 on a screen starting there, and the frame then reaches
  // 639.
  if (!QRect(overPicture, explorer).intersects(commands)) return overPicture;
  return PlacedOnScreen(QRect(candidates[0], explorer), available);
}

// The minimum is taken first and the maximum last, so the left and top edges win. On a screen 1920
// wide starting at 0, a frame 640 wide at 1700 moves to 1280, while one 2000 wide gets -80 and
// then 0.
QPoint PlacedOnScreen(const QRect& frame, const QRect& available) {
  // Only as far as it takes; a window larger than the screen keeps its title bar on it.
  const int x =
      std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
  const int y =
      std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
  return {x, y};
}

void TForm8::BitBtn1Click() {
  SelectFamily(Axis::X);
}
void TForm8::BitBtn2Click() {
  SelectFamily(Axis::Y);
}
void TForm8::BitBtn3Click() {
  SelectFamily(Axis::Z);
}

void TForm8::SelectFamily(Axis axis, std::optional<int> offset) {
  axis_ = axis;
  // Shapes gathered so far belong to the previous family; an unfinished run is dropped and starts
  // afresh at a later slider move.
  markTimer_.stop();
  offsets_ = SweepOffsets(State.Layout, axis, State.Parameters.Frequency);
  BitBtn4->SetCaption(atlas_ ? texts_->SectionView.toString() : texts_->AtlasCommand.toString());
  // The section nearest the offset asked for, h = 0 unless one is, first.
  const int wanted = offset.value_or(0);
  int nearest = 0;
  for (std::size_t k = 0; k < offsets_.size(); ++k) {
    // The comparison is strict, so of two equally near offsets the earlier wins: for -30, -10, 10,
    // 30 and a wanted 0, index 1 is chosen.
    if (std::abs(offsets_[k] - wanted) <
        std::abs(offsets_[static_cast<std::size_t>(nearest)] - wanted))
      nearest = static_cast<int>(k);
  }
  // Without the blocker, setting the range and value would run TrackBar1Change, starting the marks
  // and redrawing in between; the one Redraw below does the work instead.
  const QSignalBlocker quiet(TrackBar1);
  TrackBar1->setRange(0, static_cast<int>(offsets_.size()) - 1);
  TrackBar1->setPageStep(std::max(1, State.Parameters.Frequency));
  TrackBar1->setValue(nearest);
  TrackBar1->SetMarks(marks_[AxisIndex(axis)].value_or(std::vector<int>{}));
  TrackBar1->setFocus(Qt::OtherFocusReason);
  Redraw();
}

// Throws std::out_of_range if the family has no offsets, since the position then indexes nothing.
int TForm8::Offset() const {
  return offsets_.at(static_cast<std::size_t>(TrackBar1->Position()));
}

// Marks are computed on the first move within a family, not on opening it; a run in progress is
// left to finish.
void TForm8::TrackBar1Change() {
  if (!marks_[AxisIndex(axis_)] && !markTimer_.isActive()) StartMarks();
  Redraw();
}

void TForm8::BitBtn4Click() {
  // The button's caption names the view that the next click leads to, not the one now shown.
  atlas_ = !atlas_;
  BitBtn4->SetCaption(atlas_ ? texts_->SectionView.toString() : texts_->AtlasCommand.toString());
  Redraw();
}

// Offsets are in pixels and the heading in units: an offset of 50 at 100 pixels per unit reads
// 0.500. An arithmetic fault is rethrown as a message naming the plane, or the family for an
// atlas; the overlay and the lesson's record of the place then keep their earlier values.
void TForm8::Redraw() {
  const double level = static_cast<double>(Offset()) / State.Layout.UnitPx;
  Label1->SetCaption(QString::fromStdString(FlatHeading(axis_, level)));
  try {
    if (atlas_) {
      DrawFamilyAtlas();
    } else {
      DrawSingle();
    }
  } catch (const ArithmeticError& fault) {
    const QString where = atlas_ ? FamilyWords(axis_) : PlaneWords(axis_, level);
    throw std::runtime_error(FaultMessage(*texts_, fault.kind(), where).toStdString());
  }
  // What a screen reader says of the view and of the slider's position.
  TrackBar1->setAccessibleDescription(Label1->Caption());
  View->setAccessibleDescription(
      atlas_ ? texts_->AtlasCommand.toString() + QStringLiteral(": ") + FamilyWords(axis_)
             : Label1->Caption() + QStringLiteral(": ") + Label2->Caption());
  update();
  UpdateOverlay();
  TheLesson->SetExplorer(ExplorerPlace{axis_, Offset()});
}

void TForm8::DrawSingle() {
  // Set here alone, so Frame() still returns the last single view's frame while the atlas is
  // shown.
  frame_ = FlatViewFrame(State.Layout, axis_);
  DrawFlatView(State, Canvas, frame_, axis_, Offset());
  Label2->SetCaption(ShapeDescription(*texts_, State.LastSection.Class));
}

void TForm8::DrawFamilyAtlas() {
  Canvas.Clear();
  const int columns = AtlasColumns(static_cast<int>(offsets_.size()));
  // Integer division can leave unused pixels at the edge: a side of 100 in 3 columns gives cells
  // of 33 and one pixel over. SelectedCell and mousePressEvent repeat this arithmetic and must
  // stay in step with it.
  const int cell = kViewSide / columns;
  DrawAtlas(State, Canvas, axis_, offsets_, cell);
  Label2->SetCaption({});
}

std::optional<QRect> TForm8::SelectedCell() const {
  if (!atlas_ || offsets_.empty()) return std::nullopt;
  const int columns = AtlasColumns(static_cast<int>(offsets_.size()));
  const int cell = kViewSide / columns;
  const int k = TrackBar1->Position();
  // Cells run row by row: position 7 in 3 columns is column 1, row 2, both counted from 0.
  return QRect((k % columns) * cell, (k / columns) * cell, cell, cell);
}

void TForm8::UpdateOverlay() {
  // State carries the section window's client size and layout, so these pixels fit that window's
  // picture.
  std::vector<Point> section = ObliqueSectionPixels(State, axis_, Offset());
  sections_.SetOverlay(OutlinePixels(State.Layout, axis_, Offset()), std::move(section));
  sections_.SetOverlayPlane(State, axis_, Offset());
}

void TForm8::StartMarks() {
  markShapes_.clear();
  markTimer_.start();
}

void TForm8::ComputeNextMark() {
  // The number of shapes found doubles as the index of the next one, which is why StartMarks only
  // has to clear the list.
  const std::size_t k = markShapes_.size();
  if (k >= offsets_.size()) {
    markTimer_.stop();
    return;
  }
  try {
    markShapes_.push_back(ExplorerSection(State, axis_, offsets_[k]).Class);
  } catch (const ArithmeticError& fault) {
    markTimer_.stop();  // a fault is reported once; the marks stay undrawn
    const double level = static_cast<double>(offsets_[k]) / State.Layout.UnitPx;
    throw std::runtime_error(
        FaultMessage(*texts_, fault.kind(), PlaneWords(axis_, level)).toStdString());
  }
  // The last section's pass also stores the result, so the family's marks are kept and reused
  // until the next Open.
  if (markShapes_.size() == offsets_.size()) {
    markTimer_.stop();
    marks_[AxisIndex(axis_)] = DescriptionChanges(markShapes_);
    TrackBar1->SetMarks(*marks_[AxisIndex(axis_)]);
  }
}

void TForm8::SavePictureClick() {
  const QString path = save_.Ask(*texts_);
  if (!path.isEmpty()) SavePictureTo(path);
}

void TForm8::SavePictureTo(const QString& path) {
  // The equation as typed for the title; the view's heading and description, or the atlas's
  // equation and parameters, in the lesson's language, as the command line draws them again.
  const Lesson& lesson = TheLesson->Get();
  const MessageLanguage language = LanguageOf(lesson);
  const PictureCaption caption =
      atlas_ ? AtlasPictureCaption(language, lesson.Typed, State.Parameters.ScaleN,
                                   State.Parameters.Frequency, State.Parameters.Resolution, axis_)
             : ExplorerViewCaption(language, axis_,
                                   static_cast<double>(Offset()) / State.Layout.UnitPx,
                                   State.LastSection.Class);
  WritePictureFile(
      *texts_, path, Canvas, lesson.Typed,
      [this](const std::string& fileName) { return AtlasCommandLine(Recipe(), fileName); },
      caption);
}

AtlasRecipe TForm8::Recipe() const {
  const Lesson& lesson = TheLesson->Get();
  AtlasRecipe recipe{lesson.Typed,
                     State.Parameters.ScaleN,
                     State.Parameters.Frequency,
                     State.Parameters.Resolution,
                     axis_,
                     std::nullopt,
                     LanguageWord(LanguageOf(lesson))};
  // Without a section the recipe stands for the whole family.
  if (!atlas_) recipe.Section = Offset();
  return recipe;
}

void TForm8::contextMenuEvent(QContextMenuEvent* event) {
  // A menu asked for by key has no meaningful pointer position, so it opens at the view's centre.
  if (event->reason() == QContextMenuEvent::Keyboard) {
    save_.ShowMenu(*texts_, View->mapToGlobal(View->rect().center()));
    return;
  }
  // The menu belongs to the picture, not to the controls under it.
  if (!QRect(0, kViewTop, kViewSide, kViewSide).contains(event->pos())) return;
  save_.ShowMenu(*texts_, event->globalPos());
}

void TForm8::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(clWindowGray));
  painter.drawImage(0, kViewTop, Canvas.View());
  // The current section's cell of the atlas framed in white, on the window alone: a saved
  // picture is the atlas as it is.
  if (const std::optional<QRect> cell = SelectedCell()) {
    painter.setPen(ToQColor(clWhite));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws on the right and bottom edges beyond the rectangle's size, so one
    // pixel is taken off to keep the frame inside its cell.
    painter.drawRect(cell->translated(0, kViewTop).adjusted(0, 0, -1, -1));
  }
  (void)event;
}

// Closing ends the background work and withdraws what the explorer left elsewhere: the overlay on
// the section window and its place in the lesson.
void TForm8::closeEvent(QCloseEvent* event) {
  markTimer_.stop();
  sections_.ClearOverlay();
  TheLesson->SetExplorer(std::nullopt);
  TForm::closeEvent(event);
}

bool TForm8::eventFilter(QObject* watched, QEvent* event) {
  // The buttons leave the slider's keys to the slider.
  if (event->type() == QEvent::KeyPress && watched != TrackBar1) {
    const auto* key = static_cast<QKeyEvent*>(event);
    for (Qt::Key sliderKey : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp,
                              Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End}) {
      if (key->key() == sliderKey) {
        QCoreApplication::sendEvent(TrackBar1, event);
        // Returning true keeps the key from the button, which would otherwise use the arrows to
        // move the focus.
        return true;
      }
    }
  }
  return TForm::eventFilter(watched, event);
}

void TForm8::mousePressEvent(QMouseEvent* event) {
  // A view of the atlas opens its section.
  const QPoint at = event->position().toPoint() - QPoint(0, kViewTop);
  if (!atlas_ || event->button() != Qt::LeftButton ||
      !QRect(0, 0, kViewSide, kViewSide).contains(at))
    return TForm::mousePressEvent(event);
  const int columns = AtlasColumns(static_cast<int>(offsets_.size()));
  const int cell = kViewSide / columns;
  // The inverse of SelectedCell: with 3 columns of 33 pixels, a click at (40, 70) gives 2 * 3 + 1
  // = 7.
  const int k = at.y() / cell * columns + at.x() / cell;
  // A click in the spare strip on the right would otherwise count as the next row's first cell,
  // and cells past the last section are empty.
  if (at.x() >= columns * cell || k >= static_cast<int>(offsets_.size())) return;
  Application.Dispatch([&] {
    atlas_ = false;
    BitBtn4->SetCaption(texts_->AtlasCommand.toString());
    // Setting the value the slider already has emits no signal, so the change is called
    // explicitly, and the blocker keeps it from running twice otherwise.
    const QSignalBlocker quiet(TrackBar1);
    TrackBar1->setValue(k);
    TrackBar1Change();
  });
}

void TForm8::keyPressEvent(QKeyEvent* event) {
  // Handled before TForm sees the key, so Escape closes the explorer instead of stepping back to
  // another page.
  if (event->key() == Qt::Key_Escape) {
    Close();
    return;
  }
  if (event->key() == Qt::Key_Menu ||
      (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
    save_.ShowMenu(*texts_, View->mapToGlobal(View->rect().center()));
    return;
  }
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      QCoreApplication::sendEvent(TrackBar1, event);
      return;
    default:
      TForm::keyPressEvent(event);
  }
}

}  // namespace sections
