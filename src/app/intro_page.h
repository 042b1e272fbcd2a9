#pragma once

#include "app/controls.h"

namespace sections {

struct LanguageTexts;

// The introduction page, with the box for the surface's equation and a gallery of classic
// surfaces to fill it from.
class TForm2 : public TForm {
 public:
  TForm2();

  TMemo* const Memo1;
  TLabel* const Label1;  // heading "equation"
  TEdit* const Edit1;    // the equation, prefilled with the sample
  TLabel* const Label4;  // heading "examples"
  TComboBox* const ComboBox1;
  TLabel* const Label3;  // yellow: why the equation is refused
  TBitBtn* const BitBtn1;

  // The headings and the gallery's names in the language of texts.
  void SetTexts(const LanguageTexts& texts);
  // Shown from the title page: the introduction and the headings in the lesson's language.
  void Open(const QWidget& previous);
  // What Open writes into the page, without showing it.
  void Prepare();

  // The continue button, and Enter in the equation box: checks the equation; on a refusal shows
  // why in the page's language and puts the cursor at the fault, otherwise puts the equation
  // into the lesson and moves on to the scale page.
  void BitBtn1Click();
  // Every typed character reaches the box; Enter checks the equation as the button does.
  void Edit1KeyPress(QChar& key);
  // A surface of the gallery fills the box.
  void ComboBox1Choose(int index);
};

}  // namespace sections
