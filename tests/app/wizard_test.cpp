/*
 * Walks the wizard from the choice of language to the section window with clicks and typed text,
 * and compares captions, focus, visibility and stored values with texts spelled out here. The long
 * test runs once for each entry of kLanguages; the shorter ones concentrate on the entry pages and
 * start from StartWizard or WalkToSummary. An accepted entry goes two ways, as text into a label
 * of Form6 and as a value into TheLesson, while a refused one must leave the summary label empty.
 * The order of the pages matters, because the scale accepted on Form3 sets the largest frequency
 * that Form4 accepts.
 */
#include "app/texts.h"
#include "app_fixture.h"
#include "scene/box.h"
#include "scene/layout.h"

namespace sections {
namespace {

// What each language must show; written out here, apart from the program's own table.
struct Language {
  const char* name;
  // 1 takes the first button of Form1 and the Russian branches of the test, 2 the second button
  // and the English ones.
  int code;
  // Exact size of the introduction in QString units, where a Cyrillic letter counts as one; the
  // eight leading spaces are included. Any edit of that text changes this number.
  int introLength;
  QString continueCaption;
  QString scalePromptStart;
  // Names 67 as the bound, so it matches only after scale 2 has been accepted.
  QString frequencyPromptStart;
  QString correct;  // the end of every refusal
  // Spelled out whole, because it has no "!" before the request to correct and so cannot be built
  // from correct.
  QString resolutionRefusal;
  // Compared as a whole list, so the order here must be the order in which the test gathers the
  // captions; the same goes for sectionCaptions.
  QStringList summaryHeadings;  // Label5 to Label8, BitBtn1
  QStringList sectionCaptions;  // Label4, Label5, BitBtn1 to BitBtn8
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Language. Without it a failure would print the parameter as raw bytes.
void PrintTo(const Language& language, std::ostream* out) {
  *out << language.name;
}

// Each entry is initialized by position and must follow the field order of Language.
const Language kLanguages[] = {
    {"Russian",
     1,
     818,
     u"продолжить"_s,
     u"Введите масштаб на оси Y - наибольшее натуральное число N>1"_s,
     u"Введите частоту сечений - натуральное число N<=67. Если N - делитель числа 67, то "
     u"сечения будут через каждую 1/N масштабной единицы (через 67/N точек экрана). Если введете "
     u"1, то сечения будут через каждую единицу масштаба."_s,
     u"!  Исправьте и нажмите <enter>"_s,
     u"Это не 1,2,4,5,10,20.  Исправьте и нажмите <enter>"_s,
     {u"уравнение"_s, u"масштаб"_s, u"частота сечений"_s, u"разрешающий коэффициент"_s,
      u"продолжить"_s},
     {u"сечения"_s, u"новые"_s, u"x=h"_s, u"y=h"_s, u"z=h"_s, u"коэффициент"_s, u"частота"_s,
      u"масштаб"_s, u"уравнение"_s, u"выход"_s}},
    {"English",
     2,
     811,
     u"to continue"_s,
     u"Write a scale on the Y - axis - the largest natural number N>1"_s,
     u"Write a section frequency - a natural number N<=67. If N is a divisor of the number 67, "
     u"the sections will be drawn at every 1/N of a scale unit (67/N pixels apart). If you write "
     u"1, the sections will be drawn at every scale unit."_s,
     u"!  Correct and press <enter>"_s,
     u"It is not 1,2,4,5,10,20.  Correct and press <enter>"_s,
     {u"equation"_s, u"scale"_s, u"frequency"_s, u"resolution coefficient"_s, u"to continue"_s},
     {u"sections"_s, u"new"_s, u"x=h"_s, u"y=h"_s, u"z=h"_s, u"coefficient"_s, u"frequency"_s,
      u"scale"_s, u"equation"_s, u"exit"_s}},
};

// The fixture of AppTest with a Language as parameter, which GetParam returns in the test body.
class WizardTest : public AppTest, public ::testing::WithParamInterface<Language> {};

// Only the given window of the six pages is shown (the title window always is).
void ExpectOnlyShown(QWidget* page) {
  // EXPECT rather than ASSERT lets the loop go on, so one run names every page in the wrong state.
  for (QWidget* form : std::initializer_list<QWidget*>{Form2, Form3, Form4, Form5, Form6, Form7})
    EXPECT_EQ(form->isVisible(), form == page) << form->metaObject()->className();
  EXPECT_TRUE(Form1->isVisible());
}

// One continuous walk: each block relies on the page, the focus and the stored values that the
// block before it left behind.
TEST_P(WizardTest, WalksEveryPageToTheSectionWindow) {
  const Language& language = GetParam();
  Form1->Show();

  Click(language.code == 1 ? Form1->BitBtn1 : Form1->BitBtn2);
  ExpectOnlyShown(Form2);
  EXPECT_EQ(TheLesson->Get().Language,
            language.code == 1 ? MessageLanguage::Russian : MessageLanguage::English);
  EXPECT_EQ(Form2->Memo1->Text().size(), language.introLength);
  EXPECT_TRUE(Form2->Memo1->Text().startsWith(QString(8, u' ')));
  EXPECT_EQ(Form2->BitBtn1->Caption(), language.continueCaption);

  Click(Form2->BitBtn1);
  ExpectOnlyShown(Form3);
  EXPECT_TRUE(Form3->Memo1->Text().startsWith(language.scalePromptStart));
  EXPECT_TRUE(Form3->Memo1->Text().endsWith(u"<enter>"));
  // The summary and the section window receive the equation while both are still hidden, as soon
  // as the introduction is left.
  EXPECT_EQ(Form6->Label1->Caption(), u"2*z=x^2-y^2");
  EXPECT_EQ(Form7->Label3->Caption(), u"2*z=x^2-y^2");
  // The equation is kept for evaluation as left side minus right side: 2*z=x^2-y^2 becomes
  // 2*z-x^2+y^2, which is zero on the surface.
  EXPECT_EQ(TheLesson->Get().Evaluable, "2*z-x^2+y^2");
  EXPECT_EQ(Form3->focusWidget(), Form3->Edit1);

  // Scale page. An empty box: the page's own refusal with the bounds, no error box.
  Enter(Form3->Edit1);
  EXPECT_EQ(Form3->Label2->Caption(), language.code == 1
                                          ? u"Введите число от 2 до 134 и нажмите <enter>"_s
                                          : u"Type a number from 2 to 134 and press <enter>"_s);
  EXPECT_EQ(Form3->focusWidget(), Form3->Edit1);
  for (const char* small : {"1", "0"}) {
    // Both 1 and 0 are answered with the text "N=1", so without clearing the label the second
    // round could pass on the message left by the first.
    Form3->Label2->SetCaption({});
    Form3->Edit1->SetText(QString::fromLatin1(small));  // 0 cannot be typed into an empty box
    Enter(Form3->Edit1);
    EXPECT_EQ(Form3->Label2->Caption(), u"N=1"_s + language.correct) << small;
  }
  // 135 is the first scale above the bound of 134; the summary label must still be empty
  // afterwards.
  Submit(Form3->Edit1, u"135"_s);
  EXPECT_EQ(Form3->Label2->Caption(), u"N> 134"_s + language.correct);
  EXPECT_EQ(Form6->Label2->Caption(), u"");
  ExpectOnlyShown(Form3);
  Submit(Form3->Edit1, u"2"_s);
  ExpectOnlyShown(Form4);
  EXPECT_EQ(Form6->Label2->Caption(), u"2");
  // The bound for the next page follows from the scale: 2 gives 67 here, and in the tests below 5
  // gives 26 and 134 gives 1, each being 134 / N rounded down.
  EXPECT_EQ(LargestFrequency(TheLesson->Get().ScaleN), 67);
  EXPECT_TRUE(Form4->Memo1->Text().startsWith(language.frequencyPromptStart));
  EXPECT_TRUE(Form4->Memo1->Text().endsWith(u"<enter>"));
  EXPECT_EQ(Form4->focusWidget(), Form4->Edit1);
  EXPECT_TRUE(Form4->windowFlags() & Qt::WindowTitleHint);

  // Frequency page.
  Enter(Form4->Edit1);
  EXPECT_TRUE(Form4->Label1->Caption().contains(
      u"1"_s + (language.code == 1 ? u" до "_s : u" to "_s) + u"67"_s));
  // One above the bound for scale 2. The stored frequency has to stay 0 and the summary label
  // empty.
  Submit(Form4->Edit1, u"68"_s);
  EXPECT_EQ(Form4->Label1->Caption(), u"N> 67"_s + language.correct);
  EXPECT_EQ(TheLesson->Get().Frequency, 0);
  EXPECT_EQ(Form6->Label3->Caption(), u"");
  // Submitting an empty text leaves the box empty, so that the next digits start afresh: "10" with
  // its first digit deleted leaves "0", a value that reaches the page's own check for zero.
  Submit(Form4->Edit1, u""_s);
  Type(Form4->Edit1, u"10"_s);  // then the 1 deleted
  Form4->Edit1->home(false);
  QTest::keyClick(Form4->Edit1, Qt::Key_Delete);
  EXPECT_EQ(Form4->Edit1->Text(), u"0");
  Enter(Form4->Edit1);
  EXPECT_EQ(Form4->Label1->Caption(), u"N=0"_s + language.correct);
  EXPECT_EQ(TheLesson->Get().Frequency, 0);
  EXPECT_EQ(Form6->Label3->Caption(), u"");
  ExpectOnlyShown(Form4);
  Submit(Form4->Edit1, u"67"_s);
  ExpectOnlyShown(Form5);
  EXPECT_EQ(Form6->Label3->Caption(), u"67");
  EXPECT_EQ(TheLesson->Get().Frequency, 67);
  // The 67 just accepted does not clear the label, so the refusal of 0 can still be read there.
  EXPECT_EQ(Form4->Label1->Caption(), u"N=0"_s + language.correct) << "messages stay";
  EXPECT_EQ(Form5->Memo1->Text().size(), language.code == 1 ? 397 : 390);
  EXPECT_EQ(Form5->focusWidget(), Form5->Edit1);

  // Resolution page.
  Enter(Form5->Edit1);
  EXPECT_TRUE(Form5->Label1->Caption().contains(u"1,2,4,5,10,20"_s));
  Submit(Form5->Edit1, u"3"_s);
  EXPECT_EQ(Form5->Label1->Caption(), language.resolutionRefusal);
  EXPECT_EQ(Form6->Label4->Caption(), u"");
  ExpectOnlyShown(Form5);
  Submit(Form5->Edit1, u""_s);
  // Typing 0 in front of "10" gives "010". It is accepted as 10, but the summary shows the digits
  // as they were typed.
  Type(Form5->Edit1, u"10"_s);
  Form5->Edit1->home(false);
  QTest::keyClick(Form5->Edit1, Qt::Key_0);
  Enter(Form5->Edit1);
  ExpectOnlyShown(Form6);
  EXPECT_EQ(Form6->Label4->Caption(), u"010");
  const QStringList headings{Form6->Label5->Caption(), Form6->Label6->Caption(),
                             Form6->Label7->Caption(), Form6->Label8->Caption(),
                             Form6->BitBtn1->Caption()};
  EXPECT_EQ(headings, language.summaryHeadings);
  EXPECT_EQ(Form6->Label2->Caption(), u"2");
  EXPECT_EQ(Form6->Label3->Caption(), u"67");

  // Hand-over.
  Click(Form6->BitBtn1);
  ExpectOnlyShown(Form7);
  const QStringList captions{Form7->Label4->Caption(),  Form7->Label5->Caption(),
                             Form7->BitBtn1->Caption(), Form7->BitBtn2->Caption(),
                             Form7->BitBtn3->Caption(), Form7->BitBtn4->Caption(),
                             Form7->BitBtn5->Caption(), Form7->BitBtn6->Caption(),
                             Form7->BitBtn7->Caption(), Form7->BitBtn8->Caption()};
  EXPECT_EQ(captions, language.sectionCaptions);
  // The expected picture is drawn separately, for scale 2 and the size of the window's canvas.
  // Equality holds only while no section has been drawn, so this has to come before any click on a
  // sweep button.
  Canvas box(795, 548);
  DrawBox(box, ComputeLayout(2, 795, 548));
  EXPECT_EQ(Form7->Canvas().ToImage(), box.ToImage());
  // What the window shows is its canvas, away from the controls.
  const QImage shown = Form7->grab().toImage();
  // Single points are compared because the grabbed window also contains the controls, which cover
  // parts of the canvas.
  for (const QPoint& at : {QPoint(370, 201), QPoint(200, 150), QPoint(5, 5)})
    EXPECT_EQ(shown.pixelColor(at), box.ToImage().pixelColor(at)) << at.x() << "," << at.y();
  EXPECT_TRUE(errors.empty());
}

// The name becomes the suffix of each test's name, so names in kLanguages must be unique and
// consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BothLanguages, WizardTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

using EntryPageTest = AppTest;

// Typing 0 in front of "5" gives "05": the summary keeps that text, while TheLesson holds the
// number 5.
TEST_F(EntryPageTest, ScaleIsStoredAsTypedAndReadAsItsValue) {
  StartWizard(2);
  Type(Form3->Edit1, u"5"_s);
  Form3->Edit1->home(false);
  Type(Form3->Edit1, u"0"_s);
  Enter(Form3->Edit1);
  EXPECT_EQ(Form6->Label2->Caption(), u"05");
  EXPECT_EQ(TheLesson->Get().ScaleN, 5);
}

TEST_F(EntryPageTest, ScalesTooLargeToDrawAreRefused) {
  StartWizard(2);
  // 2147483647 still fits a 32-bit int, so it is refused by comparison with 134 and gets the same
  // message as 135. One more, 2147483648, gets the "too large" text in the test below.
  for (const char* n : {"135", "2147483647"}) {
    Submit(Form3->Edit1, QString::fromLatin1(n));
    EXPECT_EQ(Form3->Label2->Caption(), u"N> 134!  Correct and press <enter>"_s) << n;
  }
  // The largest scale accepted still leaves one possible frequency, 1.
  Submit(Form3->Edit1, u"134"_s);
  EXPECT_EQ(LargestFrequency(TheLesson->Get().ScaleN), 1);
}

// What is no number within a page's bounds (an empty box, digits beyond any bound, a text pasted
// through the box's menu) gets the page's own yellow message in its language, with the bounds;
// never an error box, and the focus stays in the box.
TEST_F(EntryPageTest, WhatIsNoNumberWithinTheBoundsIsRefusedInThePagesLanguage) {
  // The bound 26 in the Form4 rows holds for scale 5, which is submitted before the rows are run.
  // Neighbouring rows of the same page expect different messages, so a caption left over from the
  // row before cannot pass for the new one; keep this when adding rows. On Form5 a number with too
  // many digits gets the same refusal as any other wrong coefficient.
  const struct {
    const char* typed;
    TForm* page;
    QString russian, english;
  } rows[] = {
      {"", Form3, u"Введите число от 2 до 134 и нажмите <enter>"_s,
       u"Type a number from 2 to 134 and press <enter>"_s},
      {"1999999999995", Form3,
       u"Слишком большое число: нужно от 2 до 134.  Исправьте и нажмите <enter>"_s,
       u"Too large a number: from 2 to 134 is needed.  Correct and press <enter>"_s},
      {"1 2", Form3, u"Введите число от 2 до 134 и нажмите <enter>"_s,
       u"Type a number from 2 to 134 and press <enter>"_s},
      {"135", Form3, u"N> 134!  Исправьте и нажмите <enter>"_s,
       u"N> 134!  Correct and press <enter>"_s},
      {"", Form4, u"Введите число от 1 до 26 и нажмите <enter>"_s,
       u"Type a number from 1 to 26 and press <enter>"_s},
      {"2147483648", Form4,
       u"Слишком большое число: нужно от 1 до 26.  Исправьте и нажмите <enter>"_s,
       u"Too large a number: from 1 to 26 is needed.  Correct and press <enter>"_s},
      {"x", Form4, u"Введите число от 1 до 26 и нажмите <enter>"_s,
       u"Type a number from 1 to 26 and press <enter>"_s},
      {"", Form5, u"Введите одно из чисел 1,2,4,5,10,20 и нажмите <enter>"_s,
       u"Type one of the numbers 1,2,4,5,10,20 and press <enter>"_s},
      {"99999999999", Form5, u"Это не 1,2,4,5,10,20.  Исправьте и нажмите <enter>"_s,
       u"It is not 1,2,4,5,10,20.  Correct and press <enter>"_s},
  };
  // A page other than Form3 and Form4 is taken to be Form5, here and in messageOf; rows for
  // another page need a new case in both.
  const auto boxOf = [](TForm* page) {
    return page == Form3 ? Form3->Edit1 : page == Form4 ? Form4->Edit1 : Form5->Edit1;
  };
  const auto messageOf = [](TForm* page) {
    return page == Form3 ? Form3->Label2 : page == Form4 ? Form4->Label1 : Form5->Label1;
  };
  for (int code : {1, 2}) {
    StartWizard(code);
    Submit(Form3->Edit1, u"5"_s);
    Submit(Form4->Edit1, u"2"_s);
    for (const auto& row : rows) {
      // The page is opened directly instead of being walked to, so the scale and frequency entered
      // above stay in force for every row.
      row.page->Show();
      TEdit* box = boxOf(row.page);
      box->SetText(QString::fromLatin1(row.typed));  // as typed, or pasted through the menu
      Enter(box);
      EXPECT_EQ(messageOf(row.page)->Caption(), code == 1 ? row.russian : row.english) << row.typed;
      EXPECT_TRUE(row.page->isVisible()) << row.typed;
      EXPECT_EQ(row.page->focusWidget(), box) << row.typed;
      // Closing the page lets the next row's visibility check depend on its own Show.
      row.page->Close();
    }
    Form5->Close();
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(EntryPageTest, EveryAcceptedCoefficientLeadsToTheSummary) {
  // The same six values that the refusal on the resolution page lists.
  for (const char* coefficient : {"1", "2", "4", "5", "10", "20"}) {
    WalkToSummary(2, u"5"_s, u"2"_s, QString::fromLatin1(coefficient));
    EXPECT_TRUE(Form6->isVisible()) << coefficient;
    EXPECT_EQ(Form6->Label4->Caption(), QString::fromLatin1(coefficient));
    // The summary is closed before the next walk; otherwise it would still be visible from this
    // one and the check above would prove nothing.
    Form6->Close();
  }
}

}  // namespace
}  // namespace sections
