#pragma once

#include "app/controls.h"

namespace sections {

// The introduction page.
class TForm2 : public TForm {
 public:
  TForm2();

  TLabel* const Label2;  // hidden: LanguageCode
  TMemo* const Memo1;
  TBitBtn* const BitBtn1;

  void BitBtn1Click();
};

}  // namespace sections
