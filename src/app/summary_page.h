#pragma once

#include "app/controls.h"

namespace sections {

// The summary page: shows the lesson's parameters and hands over to the section window.
class TForm6 : public TForm {
 public:
  TForm6();

  TLabel* const Label5;  // heading "equation"
  TLabel* const Label1;  // the equation as shown
  TLabel* const Label6;  // heading "scale"
  TLabel* const Label2;  // N
  TLabel* const Label7;  // heading "frequency"
  TLabel* const Label3;  // the frequency
  TLabel* const Label8;  // heading "resolution coefficient"
  TLabel* const Label4;  // the resolution coefficient
  TBitBtn* const BitBtn1;

  // Shown from the resolution page: the headings in the lesson's language.
  void Open(const QWidget& previous);
  // What Open writes into the page, without showing it.
  void Prepare();
  void BitBtn1Click();

 private:
  // Labels 1 to 4 as the lesson has them (empty where it has nothing).
  void ShowLesson();
};

}  // namespace sections
