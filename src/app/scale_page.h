#pragma once

#include "app/controls.h"

namespace sections {

// The scale page: takes N.
class TForm3 : public TForm {
 public:
  TForm3();

  TLabel* const Label1;  // hidden: LanguageCode
  TLabel* const Label2;  // the message
  TMemo* const Memo1;
  TEdit* const Edit1;

  void Edit1KeyPress(QChar& key);

 private:
  void Edit1Enter(int languageCode);
};

}  // namespace sections
