// The equation box of the introduction page, walked as a user does: typed, refused, chosen from
// the gallery, drawn, and brought back by the equation command.
#include <QComboBox>

#include "app_fixture.h"
#include "scene/box.h"
#include "sections/gallery.h"
#include "sections/section_observer.h"
#include "sections/sweep.h"

namespace sections {
namespace {

using EquationTest = AppTest;

int CountPixels(const Canvas& canvas, TColor color) {
  int count = 0;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) count += canvas.Pixel(x, y) == color;
  return count;
}

// The section window's picture drawn headless from the evaluable form expr: the box, then the
// sweeps in order, at the design size.
Canvas HeadlessPicture(const std::string& expr, int n, int frequency,
                       std::initializer_list<Axis> sweeps) {
  SectionState state;
  state.Parameters.ScaleN = n;
  state.Parameters.Frequency = frequency;
  state.Parameters.Resolution = 1;
  state.Parameters.SurfaceExpr = expr;
  Canvas canvas(state.ClientWidth, state.ClientHeight);
  DrawBox(canvas, ComputeLayout(n, state.ClientWidth, state.ClientHeight));
  SectionObserver view;
  for (const Axis axis : sweeps) {
    SetCommandFlag(state, SweepCommand(axis));
    RunSweep(state, canvas, view, axis);
  }
  return canvas;
}

// Replaces the box's text by keys, as a user types it.
void TypeEquation(const QString& text) {
  Form2->Edit1->SetFocus();
  QTest::keyClick(Form2->Edit1, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Form2->Edit1, Qt::Key_Backspace);
  QTest::keyClicks(Form2->Edit1, text);
}

// From the introduction page on: the equation typed and Enter, then N, frequency 1 and
// coefficient 1, and the summary page's button.
void DrawWithEquation(const QString& equation, const QString& n) {
  TypeEquation(equation);
  QTest::keyClick(Form2->Edit1, Qt::Key_Return);
  for (TEdit* edit : {Form3->Edit1, Form4->Edit1, Form5->Edit1}) {
    QTest::keyClicks(edit, edit == Form3->Edit1 ? n : u"1"_s);
    QTest::keyClick(edit, Qt::Key_Return);
  }
  QTest::mouseClick(Form6->BitBtn1, Qt::LeftButton);
}

// With the box untouched, the three families are exactly the sample's pictures.
TEST_F(EquationTest, UntouchedBoxDrawsTheSampleExactly) {
  OpenSectionWindow(u"5"_s, u"2"_s, u"1"_s);
  EXPECT_EQ(Form6->Label1->Caption(), u"2*z=x^2-y^2");
  EXPECT_EQ(Form7->Label3->Caption(), u"2*z=x^2-y^2");
  EXPECT_EQ(TheLesson->Get().Evaluable, "2*z-x^2+y^2");
  for (TBitBtn* sweep : {Form7->BitBtn1, Form7->BitBtn2, Form7->BitBtn3}) Click(sweep);
  EXPECT_TRUE(Form7->Canvas().View() ==
              HeadlessPicture(kSampleSurfaceExpr, 5, 2, {Axis::X, Axis::Y, Axis::Z}).View());
  EXPECT_TRUE(errors.empty());
}

TEST_F(EquationTest, TypedSphereDrawsItsCirclesAtZEqualsH) {
  Form1->Show();
  Click(Form1->BitBtn2);
  TypeEquation(u"x^2 + y^2 + z^2 = 4"_s);
  Enter(Form2->Edit1);
  ASSERT_TRUE(Form3->isVisible());
  EXPECT_FALSE(Form2->isVisible());
  EXPECT_EQ(Form6->Label1->Caption(), u"x^2+y^2+z^2=4");
  EXPECT_EQ(Form7->Label3->Caption(), u"x^2+y^2+z^2=4");
  EXPECT_EQ(TheLesson->Get().Evaluable, "x^2+y^2+z^2-4");
  Submit(Form3->Edit1, u"5"_s);
  Submit(Form4->Edit1, u"1"_s);
  Submit(Form5->Edit1, u"1"_s);
  Click(Form6->BitBtn1);
  Click(Form7->BitBtn3);
  EXPECT_TRUE(errors.empty());
  const Canvas expected = HeadlessPicture("x^2+y^2+z^2-4", 5, 1, {Axis::Z});
  EXPECT_TRUE(Form7->Canvas().View() == expected.View());
  // Circles of radius 2, r3(3) and r3(3) at h = 0, 1, -1: blue on either side of the Z axis,
  // and nothing at h = +-2 and beyond but the points of the poles.
  EXPECT_GT(CountPixels(Form7->Canvas(), clBlue), 500);
}

struct PageRefusal {
  int languageCode;
  QString typed;
  QString message;
  int cursor;
};

// A refused text keeps the page, its text and the store as they were, with the message in the
// page's language and the cursor at the fault.
TEST_F(EquationTest, RefusedTextKeepsThePage) {
  const PageRefusal rows[] = {
      {2, u"z = x*-y"_s,
       u"“*-”: a sign after an operator is written in parentheses (write x*(-y))"_s, 6},
      {1, u"z=2x"_s,
       u"«2x»: после числа стоят буквы; произведение пишется через * (напишите 2*x)"_s, 2},
      {2, u"ж=x"_s,
       u"The character “ж” cannot stand in an equation: it is written with digits, x, y, z, "
       u"function names, + - * / ^ ( ) and ="_s,
       0},
      {1, u""_s, u"Напишите уравнение, например 2*z=x^2-y^2"_s, 0},
  };
  for (const PageRefusal& row : rows) {
    SCOPED_TRACE(row.typed.toStdString());
    Form1->Show();
    Click(row.languageCode == 1 ? Form1->BitBtn1 : Form1->BitBtn2);
    Form2->Edit1->SetText(row.typed);
    Click(Form2->BitBtn1);
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_EQ(Form2->Label3->Caption(), row.message);
    EXPECT_EQ(Form2->Edit1->Text(), row.typed);
    EXPECT_EQ(Form2->Edit1->cursorPosition(), row.cursor);
    EXPECT_EQ(Form2->focusWidget(), Form2->Edit1);
    for (const TLabel* slot : {Form6->Label1, Form7->Label3}) EXPECT_EQ(slot->Caption(), u"");
    EXPECT_EQ(TheLesson->Get().Evaluable, "");
    Form2->Close();
  }
  // Corrected, the text is accepted and the message goes.
  Form1->Show();
  Click(Form1->BitBtn2);
  TypeEquation(u"z=x*(-y)"_s);
  Enter(Form2->Edit1);
  EXPECT_TRUE(Form3->isVisible());
  EXPECT_EQ(Form2->Label3->Caption(), u"");
  EXPECT_EQ(TheLesson->Get().Evaluable, "z-x*(-y)");
  EXPECT_TRUE(errors.empty());
}

TEST_F(EquationTest, GalleryFillsTheBoxInThePagesLanguage) {
  for (const int languageCode : {1, 2}) {
    Form1->Show();
    Click(languageCode == 1 ? Form1->BitBtn1 : Form1->BitBtn2);
    EXPECT_EQ(Form2->Label1->Caption(), languageCode == 1 ? u"уравнение" : u"equation");
    EXPECT_EQ(Form2->Label4->Caption(), languageCode == 1 ? u"примеры" : u"examples");
    ASSERT_EQ(Form2->ComboBox1->count(), static_cast<int>(Gallery().size()));
    for (int i = 0; i < Form2->ComboBox1->count(); ++i) {
      const GallerySurface& surface = Gallery()[static_cast<std::size_t>(i)];
      EXPECT_TRUE(Form2->ComboBox1->itemText(i).startsWith(
          QString::fromUtf8(languageCode == 1 ? surface.Russian : surface.English)));
      Form2->ComboBox1->setCurrentIndex(i);
      emit Form2->ComboBox1->activated(i);
      EXPECT_EQ(Form2->Edit1->Text(), QString::fromUtf8(surface.Equation));
      EXPECT_EQ(Form2->focusWidget(), Form2->Edit1);
    }
    // Typing away from the chosen surface shows the list's placeholder again.
    QTest::keyClicks(Form2->Edit1, u"+1"_s);
    EXPECT_EQ(Form2->ComboBox1->currentIndex(), -1);
    Form2->Close();
  }
}

// The equation command brings back the box with the last equation, focused and selected.
TEST_F(EquationTest, EquationCommandReturnsToTheBoxWithItsTextSelected) {
  Form1->Show();
  Click(Form1->BitBtn1);
  DrawWithEquation(u"z=arcsin(x/3)"_s, u"5"_s);
  Click(Form7->BitBtn1);
  Click(Form7->BitBtn7);
  EXPECT_TRUE(Form2->isVisible());
  EXPECT_FALSE(Form7->isVisible());
  EXPECT_EQ(Form2->Edit1->Text(), u"z=arcsin(x/3)");
  EXPECT_EQ(Form2->Edit1->selectedText(), u"z=arcsin(x/3)");
  EXPECT_EQ(Form2->focusWidget(), Form2->Edit1);
  for (const TLabel* slot : {Form6->Label1, Form7->Label3}) EXPECT_EQ(slot->Caption(), u"");
  EXPECT_EQ(TheLesson->Get().Evaluable, "");
  // Continue at once draws the same equation again.
  Click(Form2->BitBtn1);
  EXPECT_EQ(TheLesson->Get().Evaluable, "z-arcsin(x/3)");
  EXPECT_TRUE(errors.empty());
}

// An arithmetic fault in the user's equation goes to the error box; the sections drawn before it
// stay and every command still works.
TEST_F(EquationTest, FaultInTheEquationLeavesTheWindowWorking) {
  Form1->Show();
  Click(Form1->BitBtn2);
  // exp overflows Double's range beyond x = 2.36: the x = 3 section faults.
  DrawWithEquation(u"z=exp(300*x)"_s, u"5"_s);
  Click(Form7->BitBtn1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], u"Floating point overflow in the section x = 3.000. What was drawn stays.");
  const int red = CountPixels(Form7->Canvas(), clRed);
  EXPECT_GT(red, 300);
  Click(Form7->BitBtn3);
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(CountPixels(Form7->Canvas(), clRed), red);  // no z section crosses the x ones here
  // The window goes on: the equation command and a new equation.
  Click(Form7->BitBtn7);
  ASSERT_TRUE(Form2->isVisible());
  DrawWithEquation(u"z=exp(10*x*y)"_s, u"20"_s);
  Click(Form7->BitBtn2);
  EXPECT_EQ(errors.size(), 3u);
  Click(Form7->BitBtn7);
  EXPECT_TRUE(Form2->isVisible());
}

}  // namespace
}  // namespace sections
