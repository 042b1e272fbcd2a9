#include "app/intro_page.h"

#include "app/convert.h"
#include "app/forms.h"
#include "app/scale_page.h"
#include "app/section_window.h"
#include "app/summary_page.h"
#include "app/texts.h"

namespace sections {

TForm2::TForm2()
    : TForm(0, 0, 795, 547),
      Label2(new TLabel(this, 8, 520)),
      Memo1(new TMemo(this, 24, 72, 745, 273, 19)),
      BitBtn1(new TBitBtn(this, 312, 376, 139, 33, 21)) {
  Label2->hide();
  BitBtn1->OnClick = [this] { BitBtn1Click(); };
}

void TForm2::BitBtn1Click() {
  const int languageCode = StrToInt(Label2->Caption());
  // Every code but 1 is English here.
  Form3->Memo1->SetText(TextsFor(languageCode).ScalePrompt.toString());
  Form6->Label1->SetCaption(fixed_texts::kShownEquation.toString());
  Form7->Label3->SetCaption(fixed_texts::kShownEquation.toString());
  Form6->Label9->SetCaption(fixed_texts::kEvaluatedEquation.toString());
  Close();
  Form3->Show();
  Form3->Edit1->SetFocus();
}

}  // namespace sections
