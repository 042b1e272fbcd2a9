#pragma once

#include "app/controls.h"

namespace sections {

// The resolution page: takes the resolution coefficient.
class TForm5 : public TForm {
 public:
  TForm5();

  TLabel* const Label1;  // the message
  TLabel* const Label2;  // hidden: LanguageCode
  TMemo* const Memo1;
  TEdit* const Edit1;

  void Edit1KeyPress(QChar& key);

 private:
  void Edit1Enter(int languageCode);
};

}  // namespace sections
