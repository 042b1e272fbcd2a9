/*
 * Checks the windows from outside: which are visible, their size, tab order and starting contents,
 * and what opening and closing pages does to them. The cases share the fixture and the global
 * forms, and read state back through widget properties and the lesson model. One case runs the
 * real event loop with its steps queued beforehand; the others call the forms directly. Expected
 * values are written out as literals, so a change to a window's design must be repeated here.
 */
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include "app/texts.h"
#include "app_fixture.h"

namespace sections {
namespace {

using ShellTest = AppTest;

TEST_F(ShellTest, StartsWithOnlyTheTitleWindowAndEndsWhenItCloses) {
  const QWidgetList windows{Form1, Form2, Form3, Form4, Form5, Form6, Form7, Form8};
  for (QWidget* window : windows) EXPECT_FALSE(window->isVisible());
  bool ran = false;
  // Queued before Run because Run returns only when the program ends; the zero timer fires once
  // the loop is pumping. If the lambda never ran, nothing here would close Form1, and `ran`
  // records that it did.
  QTimer::singleShot(0, [&] {
    ran = true;
    // The comparison covers both sides at once: Form1 must be visible and each of the other seven
    // hidden.
    for (QWidget* window : windows) EXPECT_EQ(window->isVisible(), window == Form1);
    Click(Form1->BitBtn2);
    Click(Form2->BitBtn1);
    Form1->Close();  // with the scale page shown
  });
  EXPECT_EQ(Application.Run(*Form1), 0);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(Application.Terminated());
}

TEST_F(ShellTest, WindowsHaveTheirDesignGeometry) {
  const struct {
    TForm* form;
    int left, top, width, height;
  } rows[] = {
      // The pages lie in one place, the section window's.
      {Form1, 0, 0, 795, 548}, {Form2, 0, 0, 795, 548}, {Form3, 0, 0, 795, 548},
      {Form4, 0, 0, 795, 548}, {Form5, 0, 0, 795, 548}, {Form6, 0, 0, 795, 548},
      {Form7, 0, 0, 795, 548},
  };
  for (const auto& row : rows) {
    const char* name = row.form->metaObject()->className();
    EXPECT_EQ(row.form->pos(), QPoint(row.left, row.top)) << name;
    EXPECT_EQ(row.form->ClientWidth(), row.width) << name;
    EXPECT_EQ(row.form->ClientHeight(), row.height) << name;
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(row.form->minimumSize(), row.form->maximumSize()) << name;
    EXPECT_FALSE(row.form->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
        << name;
    // Before a language is chosen, the program's name in both.
    EXPECT_EQ(row.form->windowTitle(), u"Сечения поверхностей / Surface Sections") << name;
    // A shade darker than the pictures' grey, for the words on it.
    EXPECT_EQ(row.form->palette().color(QPalette::Window), QColor(112, 112, 112)) << name;
  }
  EXPECT_FALSE(Form4->windowFlags() & Qt::FramelessWindowHint);
}

// The controls that Tab visits, in order, starting from the window.
QWidgetList TabOrder(TForm* form) {
  QWidgetList order;
  // Qt's focus chain is a ring, so the walk ends on coming back to the form. The parent test drops
  // widgets nested inside a control, such as the parts of a combo box, and the bit test keeps
  // StrongFocus and WheelFocus, which include TabFocus, but drops ClickFocus.
  for (QWidget* at = form->nextInFocusChain(); at != form; at = at->nextInFocusChain())
    if (at->parentWidget() == form && (at->focusPolicy() & Qt::TabFocus)) order.push_back(at);
  return order;
}

TEST_F(ShellTest, TabOrderFollowsTheDesign) {
  const struct {
    TForm* form;
    QWidgetList order;
  } rows[] = {
      // The text boxes take no focus.
      {Form1, {Form1->BitBtn1, Form1->BitBtn2}},
      {Form2, {Form2->Edit1, Form2->ComboBox1, Form2->BitBtn1}},
      {Form3, {Form3->Edit1}},
      {Form4, {Form4->Edit1}},
      {Form5, {Form5->Edit1}},
      {Form6, {Form6->BitBtn1}},
      {Form7,
       {Form7->BitBtn1, Form7->BitBtn2, Form7->BitBtn3, Form7->BitBtn9, Form7->BitBtn4,
        Form7->BitBtn5, Form7->BitBtn6, Form7->BitBtn7, Form7->BitBtn8}},
      {Form8, {Form8->BitBtn1, Form8->BitBtn2, Form8->BitBtn3, Form8->TrackBar1, Form8->BitBtn4}},
  };
  for (const auto& row : rows)
    EXPECT_EQ(TabOrder(row.form), row.order) << row.form->metaObject()->className();
}

TEST_F(ShellTest, ControlsStartWithTheirDesignContents) {
  EXPECT_EQ(Form1->BitBtn1->Caption(), u"старт");
  EXPECT_EQ(Form1->BitBtn2->Caption(), u"start");
  EXPECT_EQ(Form7->Label4->Caption(), u"sections");
  EXPECT_EQ(Form7->Label5->Caption(), u"новые");
  EXPECT_EQ(Form7->BitBtn4->Caption(), u"коэффициент");
  for (const TBitBtn* empty :
       {Form2->BitBtn1, Form6->BitBtn1, Form7->BitBtn1, Form7->BitBtn2, Form7->BitBtn3,
        Form7->BitBtn5, Form7->BitBtn6, Form7->BitBtn7, Form7->BitBtn8})
    EXPECT_EQ(empty->Caption(), u"");
  for (const TLabel* empty :
       {Form3->Label2, Form4->Label1, Form5->Label1, Form6->Label1, Form6->Label2, Form6->Label3,
        Form6->Label4, Form6->Label5, Form6->Label6, Form6->Label7, Form6->Label8, Form7->Label1,
        Form7->Label2, Form7->Label3})
    EXPECT_EQ(empty->Caption(), u"");
  // A default-constructed Lesson is the reference, so a new field is covered as long as its
  // comparison includes it.
  EXPECT_EQ(TheLesson->Get(), Lesson{});
  for (const TMemo* empty : {Form2->Memo1, Form3->Memo1, Form4->Memo1, Form5->Memo1})
    EXPECT_EQ(empty->Text(), u"");
  for (const TEdit* empty : {Form3->Edit1, Form4->Edit1, Form5->Edit1})
    EXPECT_EQ(empty->Text(), u"");
  // Continue at once shows the sample.
  EXPECT_EQ(Form2->Edit1->Text(), u"2*z=x^2-y^2");
}

// The lesson is kept in the lesson model, not in labels that the pages hide.
TEST_F(ShellTest, EveryLabelOfAShownPageIsShown) {
  WalkToSummary(1, u"5"_s, u"2"_s, u"1"_s);  // every page has been filled now
  for (TForm* page :
       {static_cast<TForm*>(Form2), static_cast<TForm*>(Form3), static_cast<TForm*>(Form4),
        static_cast<TForm*>(Form5), static_cast<TForm*>(Form6)}) {
    // A child counts as visible only while its ancestors are, so the page must be shown before its
    // labels are asked.
    page->Show();
    for (const TLabel* label : page->findChildren<TLabel*>())
      EXPECT_TRUE(label->isVisible())
          << page->metaObject()->className() << " " << label->Caption().toStdString();
  }
}

TEST_F(ShellTest, TitlePageShowsBothTitlesAndTextbookLines) {
  EXPECT_EQ(Form1->Memo1->Text(), u"Компьютерный учебник");
  EXPECT_EQ(Form1->Memo3->Text(), u"     The computer \neducational text-book      \n  \n ");
  const QStringList russian = Form1->Memo2->Text().split(u'\n');
  // Stops the test here on a wrong count, since the lines below index into the list.
  ASSERT_EQ(russian.size(), 3);
  // Together the two halves fix the indent at exactly 11 spaces: with 10 the first fails, with 12
  // the second.
  EXPECT_TRUE(russian[1].startsWith(QString(11, u' ')) && russian[1].at(11) != u' ');
  EXPECT_EQ(russian[2], QString(7, u' '));
  const QStringList english = Form1->Memo4->Text().split(u'\n');
  ASSERT_EQ(english.size(), 2);
  EXPECT_TRUE(english[1].startsWith(QString(12, u' ')) && english[1].at(12) != u' ');
  // A title line that word wrap breaks runs past the box's lower border and is cut off.
  Form1->Show();
  // Each newline-separated title line is one text block, so a block laid out in more than one line
  // has been wrapped. Only blocks 0 and 1 are checked; Memo2's third holds nothing but spaces.
  for (const TMemo* title : {Form1->Memo2, Form1->Memo4}) {
    const QTextDocument& text = *title->document();
    for (int line = 0; line < 2; ++line)
      EXPECT_EQ(text.findBlockByNumber(line).layout()->lineCount(), 1)
          << title->Text().toStdString();
  }
}

TEST_F(ShellTest, ClosingAPageHidesItKeepsItsContentsAndTheWizardStartsAgain) {
  Form1->Show();
  StartWizard(1);
  // Typed but not submitted, so the text exists only in the edit box when the page closes.
  Type(Form3->Edit1, u"12"_s);
  Form3->Close();
  EXPECT_FALSE(Form3->isVisible());
  // Closing a wizard page only hides it, whereas closing Form1 ends the program, as the first test
  // shows.
  EXPECT_FALSE(Application.Terminated());
  Click(Form1->BitBtn2);  // the other language this time
  EXPECT_EQ(TheLesson->Get().Language, MessageLanguage::English);
  EXPECT_EQ(Form2->Memo1->Text().size(), 811);
  EXPECT_EQ(Form2->BitBtn1->Caption(), u"to continue");
  Click(Form2->BitBtn1);
  // The unsubmitted 12 outlives both the close and the restart, while the memo beside it is
  // refilled in the new language.
  EXPECT_EQ(Form3->Edit1->Text(), u"12");
  EXPECT_TRUE(Form3->Memo1->Text().startsWith(u"Write a scale"));
}

}  // namespace
}  // namespace sections
