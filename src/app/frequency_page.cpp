/*
 * Takes the section frequency, a whole number from 1 to a bound that depends on the lesson's
 * scale. Open writes the prompt and shows the page; Enter in the box then leads through the shared
 * key filter to Edit1Enter, which either shows a refusal in Label1 or stores the number and moves
 * on.
 */
#include "app/frequency_page.h"

#include "app/convert.h"
#include "app/key_filter.h"
#include "app/lesson_model.h"
#include "app/texts.h"
#include "app/window_switch.h"
#include "sections/sweep.h"

namespace sections {

TForm4::TForm4()
    : TForm(0, 0, kPageWidth, kPageHeight),
      Label1(new TLabel(this, 224, 416, 21, clYellow)),
      Memo1(new TMemo(this, 24, 144, 737, 177, 21)),
      Edit1(new TEdit(this, 328, 344, 97)) {
  Label1->SetWrapped(2);
  Edit1->OnKeyPress = [this](QChar& key) { Edit1KeyPress(key); };
}

void TForm4::Prepare() {
  const Lesson& lesson = TheLesson->Get();
  Memo1->SetText(
      FrequencyPrompt(TextsFor(LanguageOf(lesson)), IntToStr(LargestFrequency(lesson.ScaleN))));
}

void TForm4::Open(const QWidget& previous) {
  Prepare();
  ShowInPlaceOf(previous);
  Edit1->SetFocus();
}

void TForm4::Edit1KeyPress(QChar& key) {
  EntryKeyPress(key, *Edit1, [this](const LanguageTexts& texts) { Edit1Enter(texts); });
}

void TForm4::Edit1Enter(const LanguageTexts& texts) {
  const int maxFrequency = LargestFrequency(TheLesson->Get().ScaleN);
  const EntryNumber entry = ReadEntry(Edit1->Text());
  if (entry.kind != EntryNumber::Kind::Number) {
    Label1->SetCaption(EntryRefusal(texts, entry.kind, 1, maxFrequency));
    return;
  }
  const int frequency = entry.value;
  // The key filter stops a leading 0 from being typed, but 0 can still arise: deleting the 1 of
  // "10" leaves it.
  if (frequency < 1) {
    Label1->SetCaption(FrequencyZeroMessage(texts));
    return;
  }
  if (frequency > maxFrequency) {
    Label1->SetCaption(AboveBoundMessage(texts, IntToStr(maxFrequency)));
    return;
  }
  // The model is updated before the next page opens, so that page finds the new frequency there.
  TheLesson->SetFrequency(frequency, Edit1->Text().toStdString());
  Close();
  Windows->Open(ProgramWindow::Resolution, *this);
}

}  // namespace sections
