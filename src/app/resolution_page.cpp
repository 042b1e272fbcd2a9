#include "app/resolution_page.h"

#include <algorithm>
#include <iterator>

#include "app/convert.h"
#include "app/forms.h"
#include "app/key_filter.h"
#include "app/summary_page.h"
#include "app/texts.h"
#include "sections/sweep.h"

namespace sections {

TForm5::TForm5()
    : TForm(0, 0, kPageWidth, kPageHeight),
      Label1(new TLabel(this, 176, 424, 21, clYellow)),
      Label2(new TLabel(this, 656, 504)),
      Memo1(new TMemo(this, 16, 104, 769, 209, 21)),
      Edit1(new TEdit(this, 336, 352, 81)) {
  Label2->hide();
  Edit1->OnKeyPress = [this](QChar& key) { Edit1KeyPress(key); };
}

void TForm5::Edit1KeyPress(QChar& key) {
  EntryKeyPress(key, *Label2, *Edit1, [this](int languageCode) { Edit1Enter(languageCode); });
}

void TForm5::Edit1Enter(int languageCode) {
  const LanguageTexts& texts = TextsFor(languageCode);
  const int coefficient = StrToInt(Edit1->Text());
  if (!IsResolution(coefficient)) {
    Label1->SetCaption(texts.ResolutionRefusal.toString());
    return;
  }
  Form6->Label4->SetCaption(Edit1->Text());
  Form6->Label5->SetCaption(texts.EquationHeading.toString());
  Form6->Label6->SetCaption(texts.ScaleHeading.toString());
  Form6->Label7->SetCaption(texts.FrequencyHeading.toString());
  Form6->Label8->SetCaption(texts.ResolutionHeading.toString());
  Form6->BitBtn1->SetCaption(texts.ContinueCaption.toString());
  Close();
  Form6->ShowInPlaceOf(*this);
}

}  // namespace sections
