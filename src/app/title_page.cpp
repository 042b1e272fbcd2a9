/*
 * Shows the title page in both languages and turns a click on either start button into a language
 * for the lesson, then the introduction page. Closing the page ends the application.
 */
#include "app/title_page.h"

#include <QCloseEvent>

#include "app/application.h"
#include "app/lesson_model.h"
#include "app/texts.h"
#include "app/window_switch.h"

namespace sections {

using namespace fixed_texts;

TForm1::TForm1()
    : TForm(0, 0, kPageWidth, kPageHeight),
      Memo1(new TMemo(this, 88, 96, 201, 25, 16, TMemo::Frame::None, kTextbookRussian.toString())),
      Memo2(new TMemo(this, 8, 128, 377, 65, 21, TMemo::Frame::Bordered,
                      kRussianTexts.Title.toString())),
      Memo3(
          new TMemo(this, 480, 344, 177, 41, 16, TMemo::Frame::None, kTextbookEnglish.toString())),
      Memo4(new TMemo(this, 368, 392, 417, 57, 21, TMemo::Frame::Bordered,
                      kEnglishTexts.Title.toString())),
      BitBtn1(new TBitBtn(this, 128, 216, 99, 33, 21, kStartRussian.toString())),
      BitBtn2(new TBitBtn(this, 512, 472, 97, 33, 21, kStartEnglish.toString())) {
  // Simplifying the text turns its line breaks and padding into single spaces, so "     The
  // computer \neducational text-book" is named "The computer educational text-book".
  for (TMemo* memo : {Memo1, Memo2, Memo3, Memo4})
    memo->setAccessibleName(memo->Text().simplified());
  BitBtn1->OnClick = [this] { BitBtn1Click(); };
  BitBtn2->OnClick = [this] { BitBtn2Click(); };
}

void TForm1::BitBtn1Click() {
  StartWizard(MessageLanguage::Russian);
}
void TForm1::BitBtn2Click() {
  StartWizard(MessageLanguage::English);
}

void TForm1::StartWizard(MessageLanguage language) {
  // The language must be set before the switch opens the page, because windows open in the
  // lesson's language.
  TheLesson->SetLanguage(language);
  Windows->Open(ProgramWindow::Introduction, *this);
}

void TForm1::closeEvent(QCloseEvent* event) {
  // The base class handles the event first; termination then follows whatever it decided.
  TForm::closeEvent(event);
  Application.Terminate();
}

}  // namespace sections
