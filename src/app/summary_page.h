#pragma once

#include "app/controls.h"

namespace sections {

// The summary page: shows the parameters and hands over to the section window.
class TForm6 : public TForm {
 public:
  TForm6();

  TLabel* const Label5;   // heading "equation"
  TLabel* const Label1;   // the equation as shown
  TLabel* const Label6;   // heading "scale"
  TLabel* const Label2;   // N, as typed
  TLabel* const Label7;   // heading "frequency"
  TLabel* const Label3;   // the frequency, as accepted
  TLabel* const Label8;   // heading "resolution coefficient"
  TLabel* const Label4;   // the resolution coefficient
  TLabel* const Label9;   // hidden: the equation as evaluated
  TLabel* const Label10;  // hidden: the frequency as last entered, read by the sweeps
  TLabel* const Label11;  // hidden: LanguageCode
  TBitBtn* const BitBtn1;

  void BitBtn1Click();
};

}  // namespace sections
