#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

#include "common/color.h"
#include "scene/canvas.h"

namespace sections {

// The system's three-dimensional light colour, as the classic desktop scheme has it.
inline constexpr TColor cl3DLight = 0xC0C0C0;

// The colours the windows show their words in, each at a contrast of at least 4.5:1 to the
// other: the windows' grey, a shade darker than the pictures' clGray so that white and yellow
// read on it; button faces in silver with dark red captions.
inline constexpr TColor clWindowGray = 0x707070;
inline constexpr TColor clButtonFace = clSilver;
inline constexpr TColor clCaptionRed = 0x000098;

// The program's text face, Liberation Sans (Arial's metrics), at a character height in pixels.
QFont ArialFont(int pixelHeight);

// The size of every page of the wizard, the section window's: the pages take each other's place.
inline constexpr int kPageWidth = 795;
inline constexpr int kPageHeight = 548;

// A top-level window of the program: fixed client size, grey, titled with the program's name and
// its page, no minimise or maximise box. Closing it only hides it and keeps its controls'
// contents.
class TForm : public QWidget {
 public:
  enum class Border { Single, None };
  TForm(int left, int top, int clientWidth, int clientHeight, Border border = Border::Single);

  void Show();
  // Shows the window where previous stands (the wizard's pages take each other's place, also
  // after the user has moved one).
  void ShowInPlaceOf(const QWidget& previous);
  // The page Escape steps back to: this window is closed and that one shown in its place, with
  // the focus it had. None: Escape does nothing here.
  TForm* BackPage = nullptr;
  // Gives the focus to the first control that Tab reaches, its text selected if it is a box.
  void FocusFirstInput();

  void Close() { close(); }
  int ClientWidth() const { return width(); }
  int ClientHeight() const { return height(); }
  // The colour of the pictures drawn on the window (its canvas clears to it).
  TColor Color() const { return clGray; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A one-line caption that sizes itself to its text.
class TLabel : public QLabel {
 public:
  // A label with the window's default font (hidden store labels use it).
  TLabel(QWidget* parent, int left, int top);
  TLabel(QWidget* parent, int left, int top, int fontHeight, TColor color,
         const QString& caption = {});

  // The caption as set, also when it is shown elided.
  QString Caption() const { return elideWidth_ > 0 ? caption_ : text(); }
  void SetCaption(const QString& caption);
  void SetFontColor(TColor color);
  TColor FontColor() const { return fontColor_; }
  // A label on a picture stands on a plate of the window's grey, so that its words read there;
  // the plate goes while there are no words or the font colour is beneath, the colour that hides
  // them.
  void SetPlate(TColor beneath);
  // From now on a caption wider than width pixels is shown cut with "…", the whole of it as the
  // tooltip, so that it never runs under the controls beyond.
  void SetElideWidth(int width);
  // From now on the caption is wrapped into lines up to the window's right margin, in a box of
  // lines lines: a message that names its bounds may be longer than the room beside it.
  void SetWrapped(int lines);

 private:
  TColor fontColor_ = clBlack;
  std::optional<TColor> beneath_;
  void UpdatePlate();
  int elideWidth_ = 0;
  QString caption_;
};

// A drop-down list to choose from, in the window's colours.
class TComboBox : public QComboBox {
 public:
  TComboBox(QWidget* parent, int left, int top, int width, int height, int fontHeight);

  // Runs when the user chooses an item, with its index.
  std::function<void(int index)> OnChoose;
  // Whether the item being chosen was reached by a key on the closed box (the arrows browse).
  bool ChosenByKeys() const { return byKeys_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool byKeys_ = false;
};

// A multi-line text box with word wrap and no scroll bars, in the window's colour.
class TMemo : public QPlainTextEdit {
 public:
  enum class Frame { None, Bordered };
  TMemo(QWidget* parent, int left, int top, int width, int height, int fontHeight,
        Frame frame = Frame::None, const QString& text = {});

  QString Text() const { return toPlainText(); }
  void SetText(const QString& text) { setPlainText(text); }
};

// A one-line edit box. Every key that carries a character goes to OnKeyPress first, with the
// character in and out; a null character swallows the key. Keys without a character (Delete,
// arrows, Home, End) work as usual.
class TEdit : public QLineEdit {
 public:
  TEdit(QWidget* parent, int left, int top, int width);

  QString Text() const { return text(); }
  void SetText(const QString& text) { setText(text); }
  void SetFocus() { setFocus(Qt::OtherFocusReason); }

  std::function<void(QChar& key)> OnKeyPress;

 protected:
  // Escape goes to the window; select all and copy are the box's own and never reach
  // OnKeyPress.
  void keyPressEvent(QKeyEvent* event) override;
};

// The character a key carries, as the key event of the desktop delivers it: Backspace 8,
// Enter 13, Escape 27, Ctrl+letter 1 to 26, else the typed text; null for keys without one.
QChar TypedCharacter(const QKeyEvent& event);

// A push button with a dark red caption on silver; OnClick runs through the application's error
// boundary.
class TBitBtn : public QPushButton {
 public:
  TBitBtn(QWidget* parent, int left, int top, int width, int height, int fontHeight,
          const QString& caption = {});

  QString Caption() const { return text(); }
  // A caption wider than the button is narrowed to fit rather than cut off.
  void SetCaption(const QString& caption);

  std::function<void()> OnClick;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A horizontal slider over the whole numbers Minimum ... Maximum; OnChange runs through the
// application's error boundary whenever the position changes. Marks are drawn as short white
// lines under the groove at the positions given.
class TTrackBar : public QSlider {
 public:
  TTrackBar(QWidget* parent, int left, int top, int width, int height);

  int Position() const { return value(); }
  void SetMarks(std::vector<int> marks);
  const std::vector<int>& Marks() const { return marks_; }

  std::function<void()> OnChange;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<int> marks_;
};

}  // namespace sections
