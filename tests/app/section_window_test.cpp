#include <functional>

#include "app/texts.h"
#include "app_fixture.h"
#include "scene/box.h"
#include "scene/layout.h"
#include "section_log.h"
#include "sections/sweep.h"

namespace sections {
namespace {

using SectionWindowTest = AppTest;

// The Label2 captions of sections at h = from, from + step, ... up to to.
QStringList Family(char axis, double from, double to, double step) {
  QStringList captions;
  for (double h = from; h <= to + 1e-9; h += step)
    captions.push_back(QString::asprintf("%c= %.3f", axis, h));
  return captions;
}

int CountPixels(const Canvas& canvas, TColor color) {
  int count = 0;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) count += canvas.Pixel(x, y) == color;
  return count;
}

TEST_F(SectionWindowTest, SweepsDrawTheirWholeFamilyFromTheLessonsFrequency) {
  OpenSectionWindow(u"5"_s, u"2"_s, u"1"_s);
  const struct {
    TBitBtn* button;
    const char* frequency;
    QStringList sections;
    TColor color;
  } rows[] = {
      {Form7->BitBtn1, "2", Family('x', -3, 3, 0.5), clRed},
      {Form7->BitBtn1, "3", Family('x', -78 / 26.0, 74 / 26.0, 8 / 26.0), clRed},
      {Form7->BitBtn2, "2", Family('y', -5, 5, 0.5), clYellow},
      {Form7->BitBtn3, "1", Family('z', -3, 3, 1), clBlue},
  };
  for (const auto& row : rows) {
    TheLesson->SetFrequency(std::atoi(row.frequency), row.frequency);
    const Canvas before = Form7->Canvas();
    SectionLog log;
    Click(row.button);
    EXPECT_EQ(log.Begun(), row.sections) << row.frequency;
    EXPECT_EQ(log.Completed(), row.sections) << row.frequency;
    EXPECT_GT(CountPixels(Form7->Canvas(), row.color), 0);
    // A family is added to the picture: earlier section pixels stay, unless this family's
    // lines or the redrawn axes cross them.
    int erased = 0;
    for (int y = 0; y < before.Height(); ++y)
      for (int x = 0; x < before.Width(); ++x) {
        const TColor was = before.Pixel(x, y);
        const TColor now = Form7->Canvas().Pixel(x, y);
        if ((was == clRed || was == clYellow) && now != was && now != row.color && now != clOlive)
          ++erased;
      }
    EXPECT_EQ(erased, 0) << row.frequency;
  }
  ExpectOnlyFlag(Form7->State, &SectionState::SweepZ);  // still set after a normal end
  EXPECT_TRUE(errors.empty());
}

TEST_F(SectionWindowTest, AnotherSweepPressedDuringASweepRunsInsideItAndStopsIt) {
  OpenSectionWindow(u"5"_s, u"1"_s, u"1"_s);
  SectionLog log;
  int redAfterY = -1;
  log.OnSectionAfter(u"x= -3.000"_s, [&] {
    Click(Form7->BitBtn2);
    redAfterY = CountPixels(Form7->Canvas(), clRed);
  });
  Click(Form7->BitBtn1);
  const QStringList y = Family('y', -5, 5, 1);
  // The x section begun when y=h was pressed is drawn after the whole y family, and no other.
  EXPECT_EQ(log.Begun(), QStringList{u"x= -3.000"_s} + y + QStringList{u"x= -2.000"_s});
  EXPECT_EQ(log.Completed(), QStringList{u"x= -3.000"_s} + y);
  EXPECT_GT(CountPixels(Form7->Canvas(), clRed), redAfterY);
  ExpectOnlyFlag(Form7->State, &SectionState::SweepY);
}

TEST_F(SectionWindowTest, SweepQueuedBeforeTheFirstSectionLeavesTheFirstSweepEmpty) {
  OpenSectionWindow(u"5"_s, u"1"_s, u"1"_s);
  SectionLog log;
  // Arrives at the first sweep's first pump, before its first section.
  QMetaObject::invokeMethod(Form7->BitBtn3, &QPushButton::click, Qt::QueuedConnection);
  Click(Form7->BitBtn1);
  EXPECT_EQ(log.Begun(), Family('z', -3, 3, 1));
  EXPECT_EQ(log.Completed(), Family('z', -3, 3, 1));
  EXPECT_EQ(CountPixels(Form7->Canvas(), clRed), 0);
}

TEST_F(SectionWindowTest, SameSweepPressedDuringItselfSupersedesTheRunningOne) {
  OpenSectionWindow(u"5"_s, u"1"_s, u"1"_s);
  SectionLog log;
  log.OnSectionAfter(u"x= -2.000"_s, [] { Click(Form7->BitBtn1); });
  Click(Form7->BitBtn1);
  const QStringList x = Family('x', -3, 3, 1);
  // The superseded run completes the section it had begun (-1) and draws nothing after it,
  // in particular nothing beyond +3 from the offset the later run left.
  EXPECT_EQ(log.Begun(),
            QStringList({u"x= -3.000"_s, u"x= -2.000"_s}) + x + QStringList{u"x= -1.000"_s});
  EXPECT_EQ(log.Completed(), QStringList({u"x= -3.000"_s, u"x= -2.000"_s}) + x);
  ExpectOnlyFlag(Form7->State, &SectionState::SweepX);
}

TEST_F(SectionWindowTest, ExitDuringASweepEndsTheProgramAfterTheSweepReturns) {
  bool sweepReturned = false;
  SectionLog log;
  log.OnSectionAfter(u"x= -3.000"_s, [] {
    Click(Form7->BitBtn8);
    EXPECT_FALSE(Form7->isVisible()) << "hidden at once";
    EXPECT_TRUE(Application.Terminated());
  });
  QTimer::singleShot(0, [&] {
    OpenSectionWindow(u"5"_s, u"1"_s, u"1"_s);
    Click(Form7->BitBtn1);  // runs inside the event loop
    sweepReturned = true;
  });
  EXPECT_EQ(Application.Run(*Form1), 0);
  EXPECT_TRUE(sweepReturned);
  EXPECT_EQ(log.Begun(), QStringList({u"x= -3.000"_s, u"x= -2.000"_s}));
  EXPECT_EQ(log.Completed(), QStringList({u"x= -3.000"_s, u"x= -2.000"_s}));
  ExpectOnlyFlag(Form7->State, &SectionState::ExitRequested);
  EXPECT_FALSE(Form1->isVisible());
}

TEST_F(SectionWindowTest, ReturnCommandsClearTheirRowAndResumeTheWizard) {
  const std::vector<TLabel*> allSlots{Form6->Label1, Form6->Label2, Form6->Label3, Form6->Label4,
                                      Form7->Label3};
  const std::vector<TEdit*> allEdits{Form3->Edit1, Form4->Edit1, Form5->Edit1};
  // Each entry page's message label, emptied with its edit box.
  const std::vector<TLabel*> allMessages{Form3->Label2, Form4->Label1, Form5->Label1};
  const struct {
    TBitBtn* button;
    bool SectionState::*flag;
    std::vector<TLabel*> cleared;
    std::vector<TEdit*> emptied;
    TForm* page;
    TEdit* focus;
  } rows[] = {
      {Form7->BitBtn4,
       &SectionState::CoeffRequested,
       {Form6->Label4},
       {Form5->Edit1},
       Form5,
       Form5->Edit1},
      {Form7->BitBtn5,
       &SectionState::FrequencyRequested,
       {Form6->Label4, Form6->Label3},
       {Form5->Edit1, Form4->Edit1},
       Form4,
       Form4->Edit1},
      {Form7->BitBtn6,
       &SectionState::ScaleRequested,
       {Form6->Label4, Form6->Label3, Form6->Label2},
       {Form5->Edit1, Form4->Edit1, Form3->Edit1},
       Form3,
       Form3->Edit1},
      {Form7->BitBtn7,
       &SectionState::EquationRequested,
       {Form6->Label4, Form6->Label3, Form6->Label2, Form6->Label1, Form7->Label3},
       {Form5->Edit1, Form4->Edit1, Form3->Edit1},
       Form2,
       nullptr},
  };
  for (const auto& row : rows) {
    const std::string name = row.button->Caption().toStdString();
    OpenSectionWindow(u"5"_s, u"2"_s, u"1"_s);
    Form3->Edit1->setFocus();  // nothing is left focused by chance
    Form4->Edit1->clearFocus();
    Form5->Edit1->clearFocus();
    std::vector<QString> slotsBefore;
    for (const TLabel* slot : allSlots) slotsBefore.push_back(slot->Caption());
    std::vector<QString> editsBefore;
    for (const TEdit* edit : allEdits) editsBefore.push_back(edit->Text());
    for (TLabel* message : allMessages) message->SetCaption(u"an earlier refusal"_s);

    Click(row.button);
    ExpectOnlyFlag(Form7->State, row.flag);
    for (std::size_t i = 0; i < allSlots.size(); ++i) {
      const bool cleared = std::ranges::count(row.cleared, allSlots[i]) > 0;
      EXPECT_EQ(allSlots[i]->Caption(), cleared ? QString() : slotsBefore[i]) << name << i;
    }
    for (std::size_t i = 0; i < allEdits.size(); ++i) {
      const bool emptied = std::ranges::count(row.emptied, allEdits[i]) > 0;
      EXPECT_EQ(allEdits[i]->Text(), emptied ? QString() : editsBefore[i]) << name << i;
      EXPECT_EQ(allMessages[i]->Caption(), emptied ? QString() : u"an earlier refusal"_s)
          << name << i;
    }
    EXPECT_FALSE(Form7->isVisible()) << name;
    EXPECT_TRUE(row.page->isVisible()) << name;
    if (row.focus) {
      EXPECT_EQ(row.page->focusWidget(), row.focus) << name;
    }
    row.page->Close();
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(SectionWindowTest, ReturnCommandDuringASweepShowsThePageAtOnce) {
  OpenSectionWindow(u"5"_s, u"1"_s, u"1"_s);
  SectionLog log;
  log.OnSectionAfter(u"x= -3.000"_s, [] {
    Click(Form7->BitBtn5);
    EXPECT_TRUE(Form4->isVisible());
    EXPECT_FALSE(Form7->isVisible());
  });
  Click(Form7->BitBtn1);
  // The section begun is completed on the hidden window; no further one is drawn.
  EXPECT_EQ(log.Completed(), QStringList({u"x= -3.000"_s, u"x= -2.000"_s}));
  EXPECT_EQ(log.Begun(), log.Completed());
  ExpectOnlyFlag(Form7->State, &SectionState::FrequencyRequested);
  EXPECT_EQ(Form4->focusWidget(), Form4->Edit1);
}

TEST_F(SectionWindowTest, MissingParameterEndsTheSweepBeforeAnySection) {
  OpenSectionWindow(u"5"_s, u"1"_s, u"1"_s);
  const QImage before = Form7->Canvas().ToImage();
  TheLesson->SetResolution(0, "");
  Click(Form7->BitBtn1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], QString::fromLatin1(kResolutionRefusal));
  EXPECT_EQ(TheLesson->Get().Families, std::vector<Axis>{}) << "no family drawn";
  EXPECT_EQ(Form7->Canvas().ToImage(), before);
  ExpectOnlyFlag(Form7->State, &SectionState::SweepX);
}

// The picture the hand-over draws for scale n on a clean window.
QImage BoxAlone(int n) {
  Canvas box(795, 548);
  DrawBox(box, ComputeLayout(n, 795, 548));
  return box.ToImage();
}

TEST_F(SectionWindowTest, HandOverAfterAReturnShowsTheNewBoxAlone) {
  const struct {
    const char* name;
    TBitBtn* command;
    QStringList entries;  // from the page the command returns to
    int n;
  } rows[] = {
      {"same scale", Form7->BitBtn4, {u"2"_s}, 5},
      {"smaller box", Form7->BitBtn6, {u"2"_s, u"1"_s, u"1"_s}, 2},
  };
  for (const auto& row : rows) {
    OpenSectionWindow(u"5"_s, u"1"_s, u"1"_s);
    for (TBitBtn* sweep : {Form7->BitBtn1, Form7->BitBtn2, Form7->BitBtn3}) Click(sweep);
    ASSERT_NE(Form7->Canvas().ToImage(), BoxAlone(5));
    Click(row.command);
    const std::vector<TEdit*> pages{Form3->Edit1, Form4->Edit1, Form5->Edit1};
    for (qsizetype i = 0; i < row.entries.size(); ++i)
      Submit(pages[pages.size() - row.entries.size() + i], row.entries[i]);
    Click(Form6->BitBtn1);
    EXPECT_TRUE(Form7->isVisible()) << row.name;
    EXPECT_EQ(Form6->Label2->Caption(), QString::number(row.n)) << row.name;
    // No pixel of the old sections or of the larger box is left.
    EXPECT_EQ(Form7->Canvas().ToImage(), BoxAlone(row.n)) << row.name;
    Form7->Close();
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(SectionWindowTest, SectionOfASupersededSweepLeavesNothingOnTheNewPicture) {
  OpenSectionWindow(u"5"_s, u"1"_s, u"1"_s);
  SectionLog log;
  // The whole way back to the section window, before the section at x = -2 is drawn.
  log.OnSectionAfter(u"x= -3.000"_s, [] {
    Click(Form7->BitBtn6);
    Submit(Form3->Edit1, u"2"_s);
    Submit(Form4->Edit1, u"1"_s);
    Submit(Form5->Edit1, u"1"_s);
    Click(Form6->BitBtn1);
  });
  Click(Form7->BitBtn1);
  // That section is still completed, and the axes of N = 5 redrawn after it, but not here.
  EXPECT_EQ(log.Completed(), QStringList({u"x= -3.000"_s, u"x= -2.000"_s}));
  EXPECT_TRUE(Form7->isVisible());
  EXPECT_EQ(Form7->Canvas().ToImage(), BoxAlone(2));
  EXPECT_TRUE(errors.empty());
}

TEST_F(SectionWindowTest, CommandCaptionsFitTheirButtonsInBothLanguages) {
  for (int languageCode : {1, 2}) {
    WalkToSummary(languageCode, u"5"_s, u"1"_s, u"1"_s);
    Click(Form6->BitBtn1);
    for (const TBitBtn* button :
         {Form7->BitBtn1, Form7->BitBtn2, Form7->BitBtn3, Form7->BitBtn4, Form7->BitBtn5,
          Form7->BitBtn6, Form7->BitBtn7, Form7->BitBtn8, Form6->BitBtn1}) {
      const int textWidth = button->fontMetrics().horizontalAdvance(button->Caption());
      EXPECT_LT(textWidth, button->width() - 6) << button->Caption().toStdString();
    }
    Form7->Close();
  }
}

// A single section drawn in the window ends with its equation and what it consists of in the
// label line, in the page's language, shown; the sweeps' hidden captions stay as they were.
TEST_F(SectionWindowTest, SingleSectionShowsWhatItConsistsOfInThePagesLanguage) {
  struct Case {
    MessageLanguage language;
    const char* expr;
    int offset;
    QString caption;
  };
  // Each row a section not drawn before on the one canvas, which is the record of what is drawn.
  const Case cases[] = {
      {MessageLanguage::English, "x^2+y^2+z^2-4", 52, u"z= 2.000   the section is a point"_s},
      {MessageLanguage::English, "x^2+y^2+z^2-4", 13, u"z= 0.500   closed curves: 1"_s},
      {MessageLanguage::Russian, "x^2+y^2+z^2-4", -52, u"z= -2.000   сечение - точка"_s},
      {MessageLanguage::Russian, "z-1/(x+y+0.05)", 0, u"z= 0.000   сечения нет"_s},
  };
  OpenSectionWindow(u"5"_s, u"2"_s, u"1"_s);
  for (const Case& c : cases) {
    Form7->SetCaptions(TextsFor(c.language));  // as the hand-over sets them
    Form7->State.Parameters.ScaleN = 5;
    Form7->State.Parameters.Frequency = 2;
    Form7->State.Parameters.Resolution = 1;
    Form7->State.Parameters.SurfaceExpr = c.expr;
    DrawSingleSection(Form7->State, Form7->Canvas(), *Form7, Axis::Z, c.offset);
    EXPECT_EQ(Form7->Label2->Caption(), c.caption);
    EXPECT_EQ(Form7->Label2->FontColor(), clWhite);
  }
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace sections
