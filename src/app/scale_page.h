#pragma once

#include "app/controls.h"

namespace sections {

// The largest section frequency for scale n in a section window of the given client size:
// the unit length of the layout, ((w - 90) - (h - 50) div 3) div (4 n); 0 when n is too large.
int MaxFrequency(int n, int clientWidth, int clientHeight);

// The largest scale whose MaxFrequency is at least 1 (134 at 795 x 548).
int LargestScale(int clientWidth, int clientHeight);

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
