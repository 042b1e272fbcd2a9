/*
 * Lets the user type a surface's equation or pick one from the gallery, and checks it before the
 * wizard goes on. The gallery only fills Edit1; the button and Enter both end in BitBtn1Click,
 * which is where the model receives the equation.
 */
#include "app/intro_page.h"

#include "app/key_filter.h"
#include "app/lesson_model.h"
#include "app/texts.h"
#include "app/window_switch.h"
#include "expr/checker.h"
#include "sections/gallery.h"

namespace sections {

TForm2::TForm2()
    : TForm(0, 0, kPageWidth, kPageHeight),
      // Taller than designed, for the paragraphs' line breaks.
      Memo1(new TMemo(this, 24, 40, 745, 305, 19)),
      Label1(new TLabel(this, 24, 360, 21, clWhite)),
      Edit1(new TEdit(this, 160, 352, 609)),
      Label4(new TLabel(this, 24, 404, 16, clWhite)),
      ComboBox1(new TComboBox(this, 160, 400, 609, 28, 16)),
      Label3(new TLabel(this, 24, 436, 19, clYellow)),
      BitBtn1(new TBitBtn(this, 312, 494, 139, 33, 21)) {
  // A refusal that names the accepted functions takes two lines.
  Label3->setWordWrap(true);
  Label3->setFixedSize(745, 50);
  Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Edit1->SetText(QString::fromUtf8(Gallery().front().Equation));
  Edit1->OnKeyPress = [this](QChar& key) { Edit1KeyPress(key); };
  // A text edited away from the chosen surface is no longer that surface.
  QObject::connect(Edit1, &QLineEdit::textEdited, ComboBox1, [this](const QString& text) {
    // textEdited reports the user's edits and not setText, so filling the box from the gallery
    // does not undo the choice that filled it.
    const int chosen = ComboBox1->currentIndex();
    if (chosen >= 0 && text.toStdString() != Gallery()[static_cast<std::size_t>(chosen)].Equation)
      ComboBox1->setCurrentIndex(-1);
  });
  ComboBox1->OnChoose = [this](int index) { ComboBox1Choose(index); };
  BitBtn1->OnClick = [this] { BitBtn1Click(); };
  setTabOrder(Memo1, Edit1);
  setTabOrder(Edit1, ComboBox1);
  setTabOrder(ComboBox1, BitBtn1);
}

void TForm2::SetTexts(const LanguageTexts& texts) {
  Label1->SetCaption(texts.EquationHeading.toString());
  Label4->SetCaption(texts.GalleryHeading.toString());
  // Compares addresses, not contents: texts must be the kRussianTexts object itself, as a copy of
  // it would give the English names.
  const bool russian = &texts == &kRussianTexts;
  // clear() drops the current choice, so it is saved here and restored below. The index still fits
  // because the list is refilled from the same gallery in the same order; -1, no choice, is
  // restored as well.
  const int chosen = ComboBox1->currentIndex();
  ComboBox1->clear();
  for (const GallerySurface& surface : Gallery()) {
    ComboBox1->addItem(QString::fromUtf8(russian ? surface.Russian : surface.English) +
                       QStringLiteral("   ") + QString::fromUtf8(surface.Equation));
  }
  ComboBox1->setPlaceholderText(texts.GalleryPlaceholder.toString());
  ComboBox1->setCurrentIndex(chosen);
}

void TForm2::Prepare() {
  const LanguageTexts& texts = TextsFor(LanguageOf(TheLesson->Get()));
  Memo1->SetText(texts.Introduction.toString());
  BitBtn1->SetCaption(texts.ContinueCaption.toString());
  SetTexts(texts);
}

void TForm2::Open(const QWidget& previous) {
  Prepare();
  ShowInPlaceOf(previous);
}

void TForm2::Edit1KeyPress(QChar& key) {
  if (key != kEnterKey) return;
  // A null key marks Enter as used up.
  key = QChar();
  BitBtn1Click();
}

void TForm2::ComboBox1Choose(int index) {
  Edit1->SetText(QString::fromUtf8(Gallery()[static_cast<std::size_t>(index)].Equation));
  Label3->SetCaption({});
  // Browsing with the arrow keys stays in the gallery.
  if (!ComboBox1->ChosenByKeys()) Edit1->SetFocus();
}

void TForm2::BitBtn1Click() {
  const MessageLanguage language = LanguageOf(TheLesson->Get());
  const QByteArray typed = Edit1->Text().toUtf8();
  const EquationCheck check = CheckEquation(std::string_view(typed.data(), typed.size()));
  if (!check.Accepted()) {
    Label3->SetCaption(QString::fromStdString(EquationMessage(check, language)));
    Edit1->SetFocus();
    // check.offset counts UTF-8 bytes, while the cursor counts UTF-16 units. With "xя" before the
    // fault the offset is 3, and decoding those 3 bytes gives a string of size 2, the right cursor
    // position.
    Edit1->setCursorPosition(static_cast<int>(
        QString::fromUtf8(typed.left(static_cast<qsizetype>(check.offset))).size()));
    return;
  }
  Label3->SetCaption({});
  TheLesson->SetEquation(typed.toStdString(), check);
  Close();
  Windows->Open(ProgramWindow::Scale, *this);
}

}  // namespace sections
