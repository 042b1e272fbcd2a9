/*
 * Puts the lesson's equation, scale, frequency and resolution coefficient on one page and leads on
 * to the sections. The values follow the shared lesson through its Changed signal from
 * construction on, also while the page is hidden. The headings depend on the language alone and
 * are written by Prepare, which Open runs before the page appears.
 */
#include "app/summary_page.h"

#include "app/lesson_model.h"
#include "app/texts.h"
#include "app/window_switch.h"

namespace sections {

TForm6::TForm6()
    : TForm(0, 0, kPageWidth, kPageHeight),
      Label5(new TLabel(this, 24, 40, 24, clWhite)),
      Label1(new TLabel(this, 24, 80, 27, clWhite)),
      Label6(new TLabel(this, 176, 264, 24, clWhite)),
      Label2(new TLabel(this, 568, 256, 29, clWhite)),
      Label7(new TLabel(this, 176, 304, 24, clWhite)),
      Label3(new TLabel(this, 568, 296, 29, clWhite)),
      Label8(new TLabel(this, 176, 352, 24, clWhite)),
      Label4(new TLabel(this, 568, 344, 29, clWhite)),
      BitBtn1(new TBitBtn(this, 288, 440, 169, 33, 27)) {
  // The equation keeps the window's margin on the right too.
  Label1->SetElideWidth(ClientWidth() - 2 * Label1->x());
  BitBtn1->OnClick = [this] { BitBtn1Click(); };
  // The page as context ends the connection when the page is destroyed. The signal tells of later
  // changes only, hence the direct call after it.
  QObject::connect(TheLesson, &LessonModel::Changed, this, [this] { ShowLesson(); });
  ShowLesson();
}

void TForm6::ShowLesson() {
  const Lesson& lesson = TheLesson->Get();
  // A caption that already reads the same is left alone, so a change of one parameter touches one
  // label.
  const auto show = [](TLabel* label, const std::string& text) {
    const QString caption = QString::fromStdString(text);
    if (label->Caption() != caption) label->SetCaption(caption);
  };
  show(Label1, lesson.Shown);
  show(Label2, lesson.ScaleTyped);
  show(Label3, lesson.FrequencyTyped);
  show(Label4, lesson.ResolutionTyped);
}

void TForm6::Prepare() {
  const LanguageTexts& texts = TextsFor(LanguageOf(TheLesson->Get()));
  Label5->SetCaption(texts.EquationHeading.toString());
  Label6->SetCaption(texts.ScaleHeading.toString());
  Label7->SetCaption(texts.FrequencyHeading.toString());
  Label8->SetCaption(texts.ResolutionHeading.toString());
  BitBtn1->SetCaption(texts.ContinueCaption.toString());
}

void TForm6::Open(const QWidget& previous) {
  Prepare();
  ShowInPlaceOf(previous);
}

void TForm6::BitBtn1Click() {
  Close();
  Windows->Open(ProgramWindow::Sections, *this);
}

}  // namespace sections
