/*
 * Asks for the scale N, stores it in the shared lesson and moves on to the frequency page.
 * Edit1Enter checks in turn that the entry is a usable number, that it is not below kSmallestScale
 * and that it is not above LargestScale(), and puts the matching message in Label2. Only an entry
 * that passes all three tests reaches the lesson.
 */
#include "app/scale_page.h"

#include "app/convert.h"
#include "app/key_filter.h"
#include "app/lesson_model.h"
#include "app/texts.h"
#include "app/window_switch.h"
#include "sections/sweep.h"

namespace sections {

TForm3::TForm3()
    : TForm(0, 0, kPageWidth, kPageHeight),
      Label2(new TLabel(this, 240, 432, 21, clYellow)),
      Memo1(new TMemo(this, 40, 176, 745, 153, 27)),
      Edit1(new TEdit(this, 344, 352, 89)) {
  Label2->SetWrapped(2);
  Edit1->OnKeyPress = [this](QChar& key) { Edit1KeyPress(key); };
}

void TForm3::Prepare() {
  // The prompt's placeholder takes its bound from the same function that Edit1Enter tests against.
  Memo1->SetText(TextsFor(LanguageOf(TheLesson->Get())).ScalePrompt.toString().arg(LargestScale()));
}

void TForm3::Open(const QWidget& previous) {
  Prepare();
  ShowInPlaceOf(previous);
  Edit1->SetFocus();
}

void TForm3::Edit1KeyPress(QChar& key) {
  EntryKeyPress(key, *Edit1, [this](const LanguageTexts& texts) { Edit1Enter(texts); });
}

void TForm3::Edit1Enter(const LanguageTexts& texts) {
  const EntryNumber entry = ReadEntry(Edit1->Text());
  if (entry.kind != EntryNumber::Kind::Number) {
    Label2->SetCaption(EntryRefusal(texts, entry.kind, kSmallestScale, LargestScale()));
    return;
  }
  const int n = entry.value;
  if (n < kSmallestScale) {
    Label2->SetCaption(ScaleTooSmallMessage(texts));
    return;
  }
  // A scale without a whole pixel per unit in the section window cannot be drawn and admits no
  // frequency.
  const int largest = LargestScale();
  if (n > largest) {
    Label2->SetCaption(AboveBoundMessage(texts, IntToStr(largest)));
    return;
  }
  TheLesson->SetScale(n, Edit1->Text().toStdString());
  Close();
  Windows->Open(ProgramWindow::Frequency, *this);
}

}  // namespace sections
