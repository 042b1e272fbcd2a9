#pragma once

#include "app/controls.h"

namespace sections {

// The frequency page: takes the section frequency.
class TForm4 : public TForm {
 public:
  TForm4();

  TLabel* const Label1;  // the message
  TLabel* const Label2;  // hidden: MaxFrequency
  TLabel* const Label3;  // hidden: LanguageCode
  TMemo* const Memo1;
  TEdit* const Edit1;

  void Edit1KeyPress(QChar& key);

 private:
  void Edit1Enter(int languageCode);
};

}  // namespace sections
