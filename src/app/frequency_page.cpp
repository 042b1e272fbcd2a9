#include "app/frequency_page.h"

#include "app/convert.h"
#include "app/forms.h"
#include "app/key_filter.h"
#include "app/resolution_page.h"
#include "app/summary_page.h"
#include "app/texts.h"

namespace sections {

TForm4::TForm4()
    : TForm(0, 0, kPageWidth, kPageHeight),
      Label1(new TLabel(this, 224, 416, 21, clYellow)),
      Label2(new TLabel(this, 704, 456, 21, clYellow)),
      Label3(new TLabel(this, 696, 488)),
      Memo1(new TMemo(this, 24, 144, 737, 177, 21)),
      Edit1(new TEdit(this, 328, 344, 97)) {
  Label2->hide();
  Label3->hide();
  Edit1->OnKeyPress = [this](QChar& key) { Edit1KeyPress(key); };
}

void TForm4::Edit1KeyPress(QChar& key) {
  EntryKeyPress(key, *Label3, *Edit1, [this](int languageCode) { Edit1Enter(languageCode); });
}

void TForm4::Edit1Enter(int languageCode) {
  const LanguageTexts& texts = TextsFor(languageCode);
  const int frequency = StrToInt(Edit1->Text());
  const int maxFrequency = StrToInt(Label2->Caption());
  // Written on every Enter, refused values included; the sweeps can only be reached
  // through an accepted Enter, which writes it again.
  Form6->Label10->SetCaption(Edit1->Text());
  if (frequency < 1) {
    Label1->SetCaption(FrequencyZeroMessage(texts));
    return;
  }
  if (frequency > maxFrequency) {
    Label1->SetCaption(AboveBoundMessage(texts, Label2->Caption()));
    return;
  }
  Form6->Label3->SetCaption(Edit1->Text());
  Form5->Memo1->SetText(texts.ResolutionPrompt.toString());
  Close();
  Form5->ShowInPlaceOf(*this);
  Form5->Edit1->SetFocus();
}

}  // namespace sections
