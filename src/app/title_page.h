#pragma once

#include "app/controls.h"
#include "expr/checker.h"

namespace sections {

// The title page and the application's main window: closing it ends the program.
class TForm1 : public TForm {
 public:
  TForm1();

  TMemo* const Memo1;
  TMemo* const Memo2;
  TMemo* const Memo3;
  TMemo* const Memo4;
  TBitBtn* const BitBtn1;
  TBitBtn* const BitBtn2;

  void BitBtn1Click();  // "старт": Russian
  void BitBtn2Click();  // "start": English

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void StartWizard(MessageLanguage language);
};

}  // namespace sections
