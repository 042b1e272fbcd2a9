#include "app/scale_page.h"

#include "app/convert.h"
#include "app/forms.h"
#include "app/frequency_page.h"
#include "app/key_filter.h"
#include "app/section_window.h"
#include "app/summary_page.h"
#include "app/texts.h"
#include "scene/layout.h"

namespace sections {

TForm3::TForm3()
    : TForm(0, 0, kPageWidth, kPageHeight),
      Label1(new TLabel(this, 49, 208)),
      Label2(new TLabel(this, 240, 432, 21, clYellow)),
      Memo1(new TMemo(this, 40, 176, 745, 153, 27)),
      Edit1(new TEdit(this, 344, 352, 89)) {
  Label1->hide();
  Edit1->OnKeyPress = [this](QChar& key) { Edit1KeyPress(key); };
}

void TForm3::Edit1KeyPress(QChar& key) {
  EntryKeyPress(key, *Label1, *Edit1, [this](int languageCode) { Edit1Enter(languageCode); });
}

void TForm3::Edit1Enter(int languageCode) {
  const LanguageTexts& texts = TextsFor(languageCode);
  const int n = StrToInt(Edit1->Text());
  if (n < 2) {
    Label2->SetCaption(ScaleTooSmallMessage(texts));
    return;
  }
  const int width = Form7->ClientWidth();
  const int height = Form7->ClientHeight();
  // A scale without a whole pixel per unit cannot be drawn and admits no frequency.
  const int largest = LargestDrawableScale(width, height);
  if (n > largest) {
    Label2->SetCaption(AboveBoundMessage(texts, IntToStr(largest)));
    return;
  }
  Form6->Label2->SetCaption(Edit1->Text());
  // MaxFrequency is the layout's unit length, so the sweep step is at least one pixel.
  Form4->Label2->SetCaption(IntToStr(UnitPxFor(n, width, height)));
  Form4->Memo1->SetText(FrequencyPrompt(texts, Form4->Label2->Caption()));
  Close();
  Form4->ShowInPlaceOf(*this);
  Form4->Edit1->SetFocus();
}

}  // namespace sections
