#include "app/forms.h"

#include "app/explorer_window.h"
#include "app/frequency_page.h"
#include "app/intro_page.h"
#include "app/resolution_page.h"
#include "app/scale_page.h"
#include "app/section_window.h"
#include "app/summary_page.h"
#include "app/texts.h"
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
  Form2->BackPage = Form1;
  Form3->BackPage = Form2;
  Form4->BackPage = Form3;
  Form5->BackPage = Form4;
  Form6->BackPage = Form5;
}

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

namespace {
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
