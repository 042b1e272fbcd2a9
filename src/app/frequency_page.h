#pragma once

#include "app/controls.h"

namespace sections {

struct LanguageTexts;

// The frequency page: takes the section frequency.
class TForm4 : public TForm {
 public:
  TForm4();

  TLabel* const Label1;  // the message
  TMemo* const Memo1;
  TEdit* const Edit1;

  // Shown from the scale page: the prompt with the bound of the lesson's scale, in its
  // language.
  void Open(const QWidget& previous);
  // What Open writes into the page, without showing it.
  void Prepare();
  void Edit1KeyPress(QChar& key);

 private:
  void Edit1Enter(const LanguageTexts& texts);
};

}  // namespace sections
