/*
 * Holds the program's windows in global pointers and moves the user between them. CreateForms
 * builds the lesson model first, then the windows, then the switch kept in Windows. After that a
 * page that accepts its entry closes itself and asks Windows to open the next one, passing itself
 * as the window to replace. StartLesson takes a shorter path: it loads a ready lesson into the
 * model, fills the pages' boxes and replays the sweeps. DestroyForms deletes the windows before
 * the switch and the model.
 */
#include "app/forms.h"

#include <optional>

#include "app/application.h"
#include "app/explorer_window.h"
#include "app/frequency_page.h"
#include "app/intro_page.h"
#include "app/lesson_model.h"
#include "app/resolution_page.h"
#include "app/scale_page.h"
#include "app/section_window.h"
#include "app/summary_page.h"
#include "app/texts.h"
#include "app/title_page.h"
#include "app/window_switch.h"

namespace sections {

TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;
TForm3* Form3 = nullptr;
TForm4* Form4 = nullptr;
TForm5* Form5 = nullptr;
TForm6* Form6 = nullptr;
TForm7* Form7 = nullptr;
TForm8* Form8 = nullptr;
WindowSwitch* Windows = nullptr;

namespace {

// The switch between the windows made here.
class FormSwitch final : public WindowSwitch {
 public:
  void Open(ProgramWindow window, const QWidget& previous) override {
    switch (window) {
      case ProgramWindow::Title:
        Form1->ShowInPlaceOf(previous);
        return;
      case ProgramWindow::Introduction:
        Form2->Open(previous);
        return;
      case ProgramWindow::Scale:
        Form3->Open(previous);
        return;
      case ProgramWindow::Frequency:
        Form4->Open(previous);
        return;
      case ProgramWindow::Resolution:
        Form5->Open(previous);
        return;
      case ProgramWindow::Summary:
        Form6->Open(previous);
        return;
      case ProgramWindow::Sections:
        Form7->Open(previous);
        return;
      case ProgramWindow::Explorer:
        Form8->Open();
        return;
    }
  }

  void Close(ProgramWindow window) override { FormOf(window)->Close(); }

  // The argument must not be the model's own lesson (TheLesson->Get()): Replace below empties the
  // model's families, and the loop at the end still reads them from the argument.
  void StartLesson(const Lesson& lesson) override {
    Form8->Close();
    for (TForm* form :
         {static_cast<TForm*>(Form2), static_cast<TForm*>(Form3), static_cast<TForm*>(Form4),
          static_cast<TForm*>(Form5), static_cast<TForm*>(Form6), static_cast<TForm*>(Form7)})
      form->Close();
    // The model starts with no families and no explorer, because both are brought back below
    // through the windows themselves. A lesson with two families therefore leads to two SweepClick
    // calls, in the stored order.
    Lesson start = lesson;
    start.Families.clear();
    start.Explorer.reset();
    TheLesson->Replace(start);
    // The pages as the wizard leaves them.
    Form2->Edit1->SetText(QString::fromStdString(start.Typed));
    Form3->Edit1->SetText(QString::fromStdString(start.ScaleTyped));
    Form4->Edit1->SetText(QString::fromStdString(start.FrequencyTyped));
    Form5->Edit1->SetText(QString::fromStdString(start.ResolutionTyped));
    for (TLabel* message : {Form2->Label3, Form3->Label2, Form4->Label1, Form5->Label1})
      message->SetCaption({});
    // Prepare reads the model, so these calls have to follow Replace; Form4, for one, works out
    // the bound in its prompt from the new ScaleN.
    Form2->Prepare();
    Form3->Prepare();
    Form4->Prepare();
    Form5->Prepare();
    Form6->Prepare();
    // Form2 to Form7 were closed above, which leaves Form1 as the window to be replaced.
    Form7->Open(*Form1);
    for (const Axis axis : lesson.Families) {
      if (!Form7->isVisible()) return;  // a command inside the sweep has left the window
      Form7->SweepClick(axis);
    }
    // The explorer comes last, over the finished sweeps, and only if the section window is still
    // showing after them.
    if (lesson.Explorer && Form7->isVisible()) Form8->Open(lesson.Explorer);
  }

  // Runs on each Changed of the model, whatever part of the lesson changed. named_ holds the
  // language last applied, so an accepted number, for example, ends at the first test and nothing
  // is renamed. A lesson without a language leaves the current names alone.
  void FollowLanguage() {
    const std::optional<MessageLanguage> language = TheLesson->Get().Language;
    if (!language || language == named_) return;
    named_ = language;
    UseQtTranslations(*language);
    NameWindows(TextsFor(*language));
  }

  // Goes from the section window back to a wizard page, emptying that page's number box and those
  // of the pages after it. For Scale the boxes of Form3, Form4 and Form5 are emptied; for
  // Frequency only those of Form4 and Form5. The equation's text is kept in every case. Only boxes
  // and messages are touched here, not the model.
  void Return(ProgramWindow page) override {
    // A refusal shown for an earlier value would be out of place (or wrong, for a bound that has
    // changed) next to the emptied box.
    const auto empty = [](TEdit* edit, TLabel* message) {
      edit->SetText({});
      message->SetCaption({});
    };
    empty(Form5->Edit1, Form5->Label1);
    if (page != ProgramWindow::Resolution) empty(Form4->Edit1, Form4->Label1);
    if (page == ProgramWindow::Scale || page == ProgramWindow::Introduction)
      empty(Form3->Edit1, Form3->Label2);
    FormOf(page)->ShowInPlaceOf(*Form7);
    TEdit* const box = page == ProgramWindow::Introduction ? Form2->Edit1
                       : page == ProgramWindow::Scale      ? Form3->Edit1
                       : page == ProgramWindow::Frequency  ? Form4->Edit1
                                                           : Form5->Edit1;
    box->SetFocus();
    // The equation is still in its box, so it is selected whole: typing replaces it, while Enter
    // submits it again.
    if (page == ProgramWindow::Introduction) box->selectAll();
  }

 private:
  std::optional<MessageLanguage> named_;

  static TForm* FormOf(ProgramWindow window) {
    switch (window) {
      case ProgramWindow::Title:
        return Form1;
      case ProgramWindow::Introduction:
        return Form2;
      case ProgramWindow::Scale:
        return Form3;
      case ProgramWindow::Frequency:
        return Form4;
      case ProgramWindow::Resolution:
        return Form5;
      case ProgramWindow::Summary:
        return Form6;
      case ProgramWindow::Sections:
        return Form7;
      case ProgramWindow::Explorer:
        // Leaves the switch for the return below it, so that the function ends in a return on
        // every path.
        break;
    }
    return Form8;
  }
};

// Takes the pointer by reference so that the global itself becomes null. As deleting null does
// nothing, a second call is harmless.
template <typename Form>
void Destroy(Form*& form) {
  delete form;
  form = nullptr;
}

}  // namespace

void CreateForms() {
  TheLesson = new LessonModel;
  Form1 = new TForm1;
  Form2 = new TForm2;
  Form3 = new TForm3;
  Form4 = new TForm4;
  Form5 = new TForm5;
  Form6 = new TForm6;
  Form7 = new TForm7;
  // Form8 is built on a reference to Form7, so Form7 has to exist first and be destroyed later.
  Form8 = new TForm8(*Form7);
  // Chains each page to the one before it, from the summary back to the title page.
  Form2->BackPage = Form1;
  Form3->BackPage = Form2;
  Form4->BackPage = Form3;
  Form5->BackPage = Form4;
  Form6->BackPage = Form5;
  Windows = new FormSwitch;
  // The windows' titles, their controls' names and Qt's own texts follow the lesson's language.
  QObject::connect(TheLesson, &LessonModel::Changed, Form1,
                   [] { static_cast<FormSwitch*>(Windows)->FollowLanguage(); });
}

// Can run again for another language, since each call overwrites the earlier titles and names. It
// dereferences Form2 to Form8, so all of them must exist. Form1 gets no title here.
void NameWindows(const LanguageTexts& texts) {
  const std::pair<TForm*, QStringView> titles[] = {
      {Form2, texts.IntroductionPage}, {Form3, texts.ScalePage},   {Form4, texts.FrequencyPage},
      {Form5, texts.ResolutionPage},   {Form6, texts.SummaryPage}, {Form7, texts.SectionPage},
      {Form8, texts.ExplorerPage}};
  for (const auto& [form, page] : titles) form->setWindowTitle(WindowTitle(texts, page));
  const std::pair<QWidget*, QStringView> names[] = {
      {Form2->Memo1, texts.IntroductionName},  {Form2->Edit1, texts.EquationBoxName},
      {Form2->ComboBox1, texts.GalleryName},   {Form3->Memo1, texts.PromptName},
      {Form3->Edit1, texts.ScaleBoxName},      {Form4->Memo1, texts.PromptName},
      {Form4->Edit1, texts.FrequencyBoxName},  {Form5->Memo1, texts.PromptName},
      {Form5->Edit1, texts.ResolutionBoxName}, {Form7->Picture, texts.PictureName},
      {Form8->TrackBar1, texts.SliderName},    {Form8->View, texts.ViewName}};
  for (const auto& [control, name] : names) control->setAccessibleName(name.toString());
}

// Form8 goes before the Form7 it refers to. Deleting Form1, the context object of the Changed
// connection, also ends that connection, so FollowLanguage can't be called once Windows is gone.
// The model outlasts the windows that read it.
void DestroyForms() {
  Destroy(Form8);
  Destroy(Form7);
  Destroy(Form6);
  Destroy(Form5);
  Destroy(Form4);
  Destroy(Form3);
  Destroy(Form2);
  Destroy(Form1);
  Destroy(Windows);
  Destroy(TheLesson);
}

}  // namespace sections
