/*
 * Asks for the resolution coefficient and stores it in the shared lesson. Open fills the prompt,
 * shows the page and focuses the field; Edit1KeyPress hands each key to EntryKeyPress together
 * with Edit1Enter, which judges the entry. A refused entry leaves a message in Label1 and the page
 * open, an accepted one leads on to the summary.
 */
#include "app/resolution_page.h"

#include <algorithm>
#include <iterator>

#include "app/convert.h"
#include "app/key_filter.h"
#include "app/lesson_model.h"
#include "app/texts.h"
#include "app/window_switch.h"
#include "sections/sweep.h"

namespace sections {

TForm5::TForm5()
    : TForm(0, 0, kPageWidth, kPageHeight),
      Label1(new TLabel(this, 176, 424, 21, clYellow)),
      Memo1(new TMemo(this, 16, 104, 769, 209, 21)),
      Edit1(new TEdit(this, 336, 352, 81)) {
  Label1->SetWrapped(2);
  Edit1->OnKeyPress = [this](QChar& key) { Edit1KeyPress(key); };
}

void TForm5::Prepare() {
  Memo1->SetText(TextsFor(LanguageOf(TheLesson->Get())).ResolutionPrompt.toString());
}

void TForm5::Open(const QWidget& previous) {
  Prepare();
  ShowInPlaceOf(previous);
  Edit1->SetFocus();
}

void TForm5::Edit1KeyPress(QChar& key) {
  EntryKeyPress(key, *Edit1, [this](const LanguageTexts& texts) { Edit1Enter(texts); });
}

void TForm5::Edit1Enter(const LanguageTexts& texts) {
  const EntryNumber entry = ReadEntry(Edit1->Text());
  if (entry.kind == EntryNumber::Kind::None) {
    Label1->SetCaption(texts.ResolutionNeeded.toString());
    return;
  }
  const int coefficient = entry.value;  // 0 for digits beyond every bound: refused below
  if (entry.kind == EntryNumber::Kind::TooLarge || !IsResolution(coefficient)) {
    Label1->SetCaption(texts.ResolutionRefusal.toString());
    return;
  }
  TheLesson->SetResolution(coefficient, Edit1->Text().toStdString());
  // The page is closed but still exists, so it can be named as the window the summary follows.
  Close();
  Windows->Open(ProgramWindow::Summary, *this);
}

}  // namespace sections
