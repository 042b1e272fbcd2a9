/*
 * Builds the windows and controls of the program on Qt widgets, each with its fixed geometry,
 * Arial font and palette. User events arrive through Qt's signals or key handlers and go on to
 * optional callbacks such as OnClick, run inside Application.Dispatch so that an exception is
 * reported and does not leave the Qt event loop. Keys pass from the focused control up to its
 * form, which takes Escape as the way back to BackPage.
 */
#include "app/controls.h"

#include <algorithm>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionSlider>

#include "app/application.h"
#include "app/texts.h"

namespace sections {

QFont ArialFont(int pixelHeight) {
  QFont font(QString::fromLatin1(kTextFamily));
  font.setPixelSize(pixelHeight);
  return font;
}

namespace {

constexpr int kDefaultFontHeight = 11;

// Qt widgets differ in which palette role they paint from, so one background and one text colour
// go to the window, input and button roles alike.
void SetColors(QWidget& widget, TColor background, TColor text) {
  QPalette palette = widget.palette();
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
    palette.setColor(role, ToQColor(background));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(role, ToQColor(text));
  widget.setPalette(palette);
}

}  // namespace

// With CustomizeWindowHint the window gets only the hints listed, so a bordered form has a title,
// system menu and close button but none to minimise or maximise. Controls placed on the form
// inherit its font unless they set their own.
TForm::TForm(int left, int top, int clientWidth, int clientHeight, Border border)
    : QWidget(nullptr, border == Border::None
                           ? Qt::Window | Qt::FramelessWindowHint
                           : Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setAutoFillBackground(true);
  SetColors(*this, clWindowGray, clBlack);
  setFont(ArialFont(kDefaultFontHeight));
  setFixedSize(clientWidth, clientHeight);
  move(left, top);
  setWindowTitle(fixed_texts::kTitlePageTitle.toString());
}

void TForm::Show() {
  ShowWindow(*this);
  // The desktop gives the focus only once the window is active, and not on every platform.
  if (focusWidget() == nullptr) FocusFirstInput();
}

void TForm::ShowInPlaceOf(const QWidget& previous) {
  move(previous.pos());
  Show();
}

// Walks the focus chain, which is a ring, until it comes back to the form; with no widget fit for
// the focus nothing changes. A line edit also gets its text selected, so typing replaces it.
void TForm::FocusFirstInput() {
  for (QWidget* at = nextInFocusChain(); at != this; at = at->nextInFocusChain()) {
    // isHidden asks about the widget's own state, not its parents', so inputs are found even while
    // the form is not yet shown.
    if (at->window() != this || !(at->focusPolicy() & Qt::TabFocus) || !at->isEnabled() ||
        at->isHidden())
      continue;
    at->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(at)) edit->selectAll();
    return;
  }
}

void TForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && BackPage) {
    Application.Dispatch([this] {
      Close();
      BackPage->ShowInPlaceOf(*this);
      // Show leaves an existing focus alone, and a page visited before may still have one, so the
      // focus is put back to the first input here.
      BackPage->FocusFirstInput();
    });
    return;
  }
  QWidget::keyPressEvent(event);
}

TLabel::TLabel(QWidget* parent, int left, int top) : QLabel(parent) {
  move(left, top);
  adjustSize();
}

// The font comes before the caption, because SetCaption measures the text and fits the label to
// it.
TLabel::TLabel(QWidget* parent, int left, int top, int fontHeight, TColor color,
               const QString& caption)
    : QLabel(parent) {
  setFont(ArialFont(fontHeight));
  move(left, top);
  SetFontColor(color);
  SetCaption(caption);
}

// With an elide width set, the label shows a shortened text while caption_ keeps the whole one,
// and the tool tip offers the whole text only when something was cut.
void TLabel::SetCaption(const QString& caption) {
  if (elideWidth_ > 0) {
    caption_ = caption;
    const QString shown = fontMetrics().elidedText(caption, Qt::ElideRight, elideWidth_);
    setText(shown);
    setToolTip(shown == caption ? QString() : caption);
  } else {
    setText(caption);
  }
  adjustSize();
  UpdatePlate();
}

// The caption is read before the width changes and then set again, so the new width applies at
// once to the text already there.
void TLabel::SetElideWidth(int width) {
  const QString caption = Caption();
  elideWidth_ = width;
  SetCaption(caption);
}

// The label reaches to 16 pixels short of its parent's right edge: in a parent 600 wide, at x 20,
// it is 564 wide. The size is fixed, so the adjustSize of a later SetCaption cannot change it. Set
// the font and position first, as both enter the size.
void TLabel::SetWrapped(int lines) {
  setWordWrap(true);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setFixedSize(parentWidget()->width() - x() - 16, lines * fontMetrics().lineSpacing());
}

void TLabel::SetFontColor(TColor color) {
  fontColor_ = color;
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, ToQColor(color));
  setPalette(palette);
  UpdatePlate();
}

// The plate is filled only when there is text and its colour differs from the colour beneath.
// Labels without SetPlate are left as they are. Each change of caption or colour must end here.
void TLabel::UpdatePlate() {
  if (beneath_) setAutoFillBackground(fontColor_ != *beneath_ && !Caption().isEmpty());
}

void TLabel::SetPlate(TColor beneath) {
  beneath_ = beneath;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ToQColor(clWindowGray));
  setPalette(palette);
  SetFontColor(fontColor_);
}

TComboBox::TComboBox(QWidget* parent, int left, int top, int width, int height, int fontHeight)
    : QComboBox(parent) {
  setGeometry(left, top, width, height);
  setFont(ArialFont(fontHeight));
  SetColors(*this, clButtonFace, clBlack);
  QPalette palette = this->palette();
  palette.setColor(QPalette::PlaceholderText, ToQColor(0x404040));  // 5.7:1 on the face
  setPalette(palette);
  setMaxVisibleItems(20);
  // activated comes from a choice by the user, not from setCurrentIndex, so filling or presetting
  // the box in code does not call OnChoose.
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (OnChoose) Application.Dispatch([&] { OnChoose(index); });
  });
}

void TComboBox::keyPressEvent(QKeyEvent* event) {
  // Set only while the base class handles the key, so code called from within it can tell a choice
  // made by keys. Dispatch holds back exceptions from OnChoose, so the flag is cleared after a
  // fault too.
  byKeys_ = true;
  QComboBox::keyPressEvent(event);
  byKeys_ = false;
}

TMemo::TMemo(QWidget* parent, int left, int top, int width, int height, int fontHeight, Frame frame,
             const QString& text)
    : QPlainTextEdit(parent) {
  setGeometry(left, top, width, height);
  setFont(ArialFont(fontHeight));
  SetColors(*this, clWindowGray, clWhite);
  setFrameStyle(frame == Frame::Bordered ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // The boxes show the program's texts: they can be selected and copied, not edited, and the
  // keyboard passes them by.
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  setFocusPolicy(Qt::NoFocus);
  document()->setDocumentMargin(2);
  SetText(text);
}

TEdit::TEdit(QWidget* parent, int left, int top, int width) : QLineEdit(parent) {
  setGeometry(left, top, width, 41);
  setFont(ArialFont(29));
  // Black on the light face: the design's white read at 1.8:1 there.
  SetColors(*this, cl3DLight, clBlack);
  setFrame(true);
  setMaxLength(32767);
  setDragEnabled(false);
  setAcceptDrops(false);
  // Composed input would bypass the key event.
  setAttribute(Qt::WA_InputMethodEnabled, false);
}

// Gives a key press as one character, control codes included: Backspace 8, Enter 13, Escape 27,
// and Ctrl+A to Ctrl+Z as 1 to 26, so Ctrl+C is 3. A null character means that the key types
// nothing, as with Delete or the arrows.
QChar TypedCharacter(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Backspace:
      return QChar(8);
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return QChar(13);
    case Qt::Key_Escape:
      return QChar(27);
    case Qt::Key_Delete:
      return {};
    default:
      break;
  }
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (modifiers & Qt::ControlModifier) {
    if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
      return QChar(event.key() - Qt::Key_A + 1);
    return {};
  }
  const QString text = event.text();
  if (text.isEmpty() || !text.at(0).isPrint()) return {};
  return text.at(0);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // An ignored event goes on to the parent, which lets the form's Escape handling work while an
    // edit box has the focus.
    event->ignore();
    return;
  }
  // Select all and copy skip OnKeyPress, which would otherwise get them as control codes and could
  // swallow them.
  for (QKeySequence::StandardKey editing : {QKeySequence::SelectAll, QKeySequence::Copy}) {
    if (event->matches(editing)) {
      QLineEdit::keyPressEvent(event);
      return;
    }
  }
  QChar key = TypedCharacter(*event);
  if (key.isNull() || !OnKeyPress) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // OnKeyPress may change key, and the result is compared with what was typed. Null, or a fault in
  // the handler, drops the key; an unchanged key takes Qt's normal path; 8 deletes backwards;
  // another printable character is inserted instead, so a comma turned into a point types a point.
  // Other replacements do nothing.
  const QChar typed = key;
  const bool handled = Application.Dispatch([&] { OnKeyPress(key); });
  if (!handled || key.isNull()) {
    event->accept();
  } else if (key == typed) {
    QLineEdit::keyPressEvent(event);
  } else if (key == QChar(8)) {
    backspace();
  } else if (key.isPrint()) {
    insert(QString(key));
  }
}

TBitBtn::TBitBtn(QWidget* parent, int left, int top, int width, int height, int fontHeight,
                 const QString& caption)
    : QPushButton(parent) {
  setGeometry(left, top, width, height);
  setFont(ArialFont(fontHeight));
  SetCaption(caption);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Button, ToQColor(clButtonFace));
  palette.setColor(QPalette::ButtonText, ToQColor(clCaptionRed));
  setPalette(palette);
  connect(this, &QPushButton::clicked, this, [this] {
    if (OnClick) Application.Dispatch(OnClick);
  });
}

// Narrows the font until the caption fits between the margins, but not below half width. With room
// 120 and a caption of 160 the stretch is 75 percent; a caption of 300 would need 40 and gets 50.
// The button must have its size and font before this is called.
void TBitBtn::SetCaption(const QString& caption) {
  QFont narrowed = font();
  // The current font may still be narrowed for an earlier caption, so measuring starts from the
  // normal width.
  narrowed.setStretch(QFont::Unstretched);
  const int room = width() - style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this) -
                   2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  const int needed = QFontMetrics(narrowed).horizontalAdvance(caption);
  if (needed > room && room > 0) narrowed.setStretch(std::max(50, 100 * room / needed));
  setFont(narrowed);
  setText(caption);
}

void TBitBtn::keyPressEvent(QKeyEvent* event) {
  // The forms are plain widgets, not dialogs, where a push button does not by default answer to
  // Enter.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

TTrackBar::TTrackBar(QWidget* parent, int left, int top, int width, int height)
    : QSlider(Qt::Horizontal, parent) {
  setGeometry(left, top, width, height);
  // Reports values during a drag, not only on release.
  setTracking(true);
  connect(this, &QSlider::valueChanged, this, [this] {
    if (OnChange) Application.Dispatch(OnChange);
  });
}

void TTrackBar::SetMarks(std::vector<int> marks) {
  marks_ = std::move(marks);
  update();
}

// The slider is painted first so that the marks lie on top of it, in its bottom five pixel rows.
void TTrackBar::paintEvent(QPaintEvent* event) {
  QSlider::paintEvent(event);
  if (marks_.empty()) return;
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect handle =
      style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  const int span = width() - handle.width();
  QPainter painter(this);
  painter.setPen(ToQColor(clWhite));
  for (int mark : marks_) {
    // The handle's centre travels over the width less one handle, so a mark is mapped to that span
    // and moved right by half a handle. With width 210, handle 10 and range 0 to 100, mark 25
    // falls at 5 + 50 = 55, under the handle's centre at that value.
    const int x =
        handle.width() / 2 + QStyle::sliderPositionFromValue(minimum(), maximum(), mark, span);
    painter.drawLine(x, height() - 5, x, height() - 1);
  }
}

}  // namespace sections
