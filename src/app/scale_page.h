#pragma once

#include "app/controls.h"

namespace sections {

struct LanguageTexts;

// The scale page: takes N.
class TForm3 : public TForm {
 public:
  TForm3();

  TLabel* const Label2;  // the message
  TMemo* const Memo1;
  TEdit* const Edit1;

  // Shown from the introduction page: the prompt in the lesson's language.
  void Open(const QWidget& previous);
  // What Open writes into the page, without showing it.
  void Prepare();
  void Edit1KeyPress(QChar& key);

 private:
  void Edit1Enter(const LanguageTexts& texts);
};

}  // namespace sections
