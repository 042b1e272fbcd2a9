#include "app/summary_page.h"

#include "app/convert.h"
#include "app/forms.h"
#include "app/section_window.h"
#include "app/texts.h"
#include "scene/box.h"
#include "scene/layout.h"

namespace sections {

TForm6::TForm6()
    : TForm(0, 0, kPageWidth, kPageHeight),
      Label5(new TLabel(this, 24, 40, 24, clWhite)),
      Label1(new TLabel(this, 24, 80, 27, clWhite)),
      Label6(new TLabel(this, 176, 264, 24, clWhite)),
      Label2(new TLabel(this, 568, 256, 29, clWhite)),
      Label7(new TLabel(this, 176, 304, 24, clWhite)),
      Label3(new TLabel(this, 568, 296, 29, clWhite)),
      Label8(new TLabel(this, 176, 352, 24, clWhite)),
      Label4(new TLabel(this, 568, 344, 29, clWhite)),
      Label9(new TLabel(this, 48, 488)),
      Label10(new TLabel(this, 384, 488)),
      Label11(new TLabel(this, 696, 497)),
      BitBtn1(new TBitBtn(this, 288, 440, 169, 33, 27)) {
  for (TLabel* hidden : {Label9, Label10, Label11}) hidden->hide();
  // The equation keeps the window's margin on the right too.
  Label1->SetElideWidth(ClientWidth() - 2 * Label1->x());
  BitBtn1->OnClick = [this] { BitBtn1Click(); };
}

void TForm6::BitBtn1Click() {
  const int languageCode = StrToInt(Label11->Caption());
  if (languageCode == 1 || languageCode == 2) Form7->SetCaptions(TextsFor(languageCode));
  const int n = StrToInt(Label2->Caption());
  Close();
  Form7->ShowInPlaceOf(*this);
  // The section window is shown, so its client size is the one the layout reads. These values
  // are the handler's own; the sweeps keep theirs.
  const Layout layout = ComputeLayout(n, Form7->ClientWidth(), Form7->ClientHeight());
  DrawBox(Form7->Canvas(), layout);
  Form7->update();
}

}  // namespace sections
