/*
 * Checks the lesson model first alone, then behind the windows that write into it. The model tests
 * replace, forget and set values directly and watch the Changed signal. The window test clicks
 * through sweeps and the explorer and reads TheLesson after the steps, so its expectations depend
 * on the order of the clicks.
 */
#include <QSignalSpy>

#include "app_fixture.h"

namespace sections {
namespace {

// The fields set here are neither zero nor empty, so a forgotten one can be told from a kept one.
// ScaleTyped is "05" beside ScaleN 5: the text as typed is kept apart from its value.
Lesson Filled() {
  Lesson lesson;
  lesson.Language = MessageLanguage::Russian;
  lesson.Typed = "x^2+y^2+z^2=4";
  lesson.Shown = "x^2+y^2+z^2=4";
  lesson.Evaluable = "x^2+y^2+z^2-4";
  lesson.ScaleN = 5;
  lesson.ScaleTyped = "05";
  lesson.Frequency = 2;
  lesson.FrequencyTyped = "2";
  lesson.Resolution = 4;
  lesson.ResolutionTyped = "4";
  lesson.Families = {Axis::X, Axis::Z};
  lesson.Explorer = ExplorerPlace{Axis::Y, 13};
  return lesson;
}

// Each command back into the wizard forgets its parameter and the ones after it; the language
// and the equation as typed (the introduction page's box keeps it) stay.
TEST(LessonModel, ForgetsAStepAndTheStepsAfterIt) {
  struct Case {
    LessonStep step;
    bool scale, frequency, equation;  // kept
  };
  const Case cases[] = {{LessonStep::Resolution, true, true, true},
                        {LessonStep::Frequency, true, false, true},
                        {LessonStep::Scale, false, false, true},
                        {LessonStep::Equation, false, false, false}};
  for (const Case& c : cases) {
    // A new model for each row, since forgetting adds up and a shared one would arrive already
    // emptied.
    LessonModel model;
    model.Replace(Filled());
    model.ForgetFrom(c.step);
    const Lesson& l = model.Get();
    SCOPED_TRACE(static_cast<int>(c.step));
    EXPECT_EQ(l.Resolution, 0);
    EXPECT_EQ(l.ResolutionTyped, "");
    EXPECT_EQ(l.Frequency != 0 && !l.FrequencyTyped.empty(), c.frequency);
    EXPECT_EQ(l.ScaleN != 0 && !l.ScaleTyped.empty(), c.scale);
    EXPECT_EQ(!l.Shown.empty() && !l.Evaluable.empty(), c.equation);
    EXPECT_TRUE(l.Families.empty());
    EXPECT_FALSE(l.Explorer.has_value());
    EXPECT_EQ(l.Typed, "x^2+y^2+z^2=4");
    EXPECT_EQ(l.Language, MessageLanguage::Russian);
  }
}

TEST(LessonModel, TellsItsViewsOfChangesOnly) {
  LessonModel model;
  // Counts two signals for three calls: the first sets the scale, the second repeats it and is
  // silent, the third changes only the typed text from "5" to "05".
  QSignalSpy changed(&model, &LessonModel::Changed);
  model.SetScale(5, "5");
  model.SetScale(5, "5");
  model.SetScale(5, "05");
  EXPECT_EQ(changed.count(), 2);
}

using LessonWindowsTest = AppTest;

// The section window and the explorer write what they show into the lesson.
TEST_F(LessonWindowsTest, FamiliesAndTheExplorerGoIntoTheLesson) {
  OpenSectionWindow(u"5"_s, u"2"_s, u"1"_s);
  EXPECT_TRUE(TheLesson->Get().Families.empty());
  Click(Form7->BitBtn1);
  Click(Form7->BitBtn3);
  Click(Form7->BitBtn1);
  // The list records sweeps, not distinct families: order and repeats are kept, so X appears
  // twice.
  EXPECT_EQ(TheLesson->Get().Families, (std::vector<Axis>{Axis::X, Axis::Z, Axis::X}));
  Click(Form7->BitBtn9);
  ASSERT_TRUE(TheLesson->Get().Explorer.has_value());
  EXPECT_EQ(*TheLesson->Get().Explorer, (ExplorerPlace{Axis::X, 0}));
  Click(Form8->BitBtn2);
  QTest::keyClick(Form8->TrackBar1, Qt::Key_Up);
  // One key press moves by one section. At N = 5 a unit is 26 offsets, so frequency 2 gives steps
  // of half a unit, 13.
  EXPECT_EQ(*TheLesson->Get().Explorer, (ExplorerPlace{Axis::Y, 13}));
  Form8->Close();
  EXPECT_FALSE(TheLesson->Get().Explorer.has_value());
  // A clean picture starts a new list.
  Click(Form7->BitBtn4);
  // The click above went back to the coefficient's page, so the coefficient is submitted again to
  // return to the section window.
  Submit(Form5->Edit1, u"1"_s);
  Click(Form6->BitBtn1);
  EXPECT_TRUE(TheLesson->Get().Families.empty());
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace sections
