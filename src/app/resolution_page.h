#pragma once

#include "app/controls.h"

namespace sections {

struct LanguageTexts;

// The resolution page: takes the resolution coefficient.
class TForm5 : public TForm {
 public:
  TForm5();

  TLabel* const Label1;  // the message
  TMemo* const Memo1;
  TEdit* const Edit1;

  // Shown from the frequency page: the prompt in the lesson's language.
  void Open(const QWidget& previous);
  // What Open writes into the page, without showing it.
  void Prepare();
  void Edit1KeyPress(QChar& key);

 private:
  void Edit1Enter(const LanguageTexts& texts);
};

}  // namespace sections
