/*
 * Fills and clears the global pointers through which the pages reach one another's controls. Each
 * is null before creation and again after destruction, so page handlers may run only between the
 * two calls.
 */
#include "app/forms.h"

#include "app/explorer_window.h"
#include "app/frequency_page.h"
#include "app/intro_page.h"
#include "app/resolution_page.h"
#include "app/scale_page.h"
#include "app/section_window.h"
#include "app/summary_page.h"
#include "app/title_page.h"

namespace sections {

TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;
TForm3* Form3 = nullptr;
TForm4* Form4 = nullptr;
TForm5* Form5 = nullptr;
TForm6* Form6 = nullptr;
TForm7* Form7 = nullptr;
TForm8* Form8 = nullptr;

void CreateForms() {
  Form1 = new TForm1;
  Form2 = new TForm2;
  Form3 = new TForm3;
  Form4 = new TForm4;
  Form5 = new TForm5;
  Form6 = new TForm6;
  Form7 = new TForm7;
  Form8 = new TForm8;
}

namespace {
// Takes the pointer by reference so that the global itself becomes null; a repeated call then
// deletes null, which does nothing.
template <typename Form>
void Destroy(Form*& form) {
  delete form;
  form = nullptr;
}
}  // namespace

void DestroyForms() {
  Destroy(Form8);
  Destroy(Form7);
  Destroy(Form6);
  Destroy(Form5);
  Destroy(Form4);
  Destroy(Form3);
  Destroy(Form2);
  Destroy(Form1);
}

}  // namespace sections
