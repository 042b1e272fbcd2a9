#include "app/scale_page.h"

#include <cstdint>

#include "app/convert.h"
#include "app/forms.h"
#include "app/frequency_page.h"
#include "app/key_filter.h"
#include "app/section_window.h"
#include "app/summary_page.h"
#include "app/texts.h"

namespace sections {

namespace {
// The columns left for the Y axis, (w - 90) - (h - 50) div 3.
int AxisColumns(int clientWidth, int clientHeight) {
  return (clientWidth - 90) - (clientHeight - 50) / 3;
}
}  // namespace

int MaxFrequency(int n, int clientWidth, int clientHeight) {
  // 4 n overflows 32 bits for large n.
  return static_cast<int>(AxisColumns(clientWidth, clientHeight) / (std::int64_t{4} * n));
}

int LargestScale(int clientWidth, int clientHeight) {
  return AxisColumns(clientWidth, clientHeight) / 4;
}

TForm3::TForm3()
    : TForm(-3, -9, 796, 554),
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
  if (n > LargestScale(width, height)) {
    Label2->SetCaption(AboveBoundMessage(texts, IntToStr(LargestScale(width, height))));
    return;
  }
  Form6->Label2->SetCaption(Edit1->Text());
  Form4->Label2->SetCaption(IntToStr(MaxFrequency(n, width, height)));
  Form4->Memo1->SetText(FrequencyPrompt(texts, Form4->Label2->Caption()));
  Close();
  Form4->Show();
  Form4->Edit1->SetFocus();
}

}  // namespace sections
