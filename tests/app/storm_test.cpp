#include <functional>
#include <iostream>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QTimer>

#include "app_fixture.h"
#include "scene/layout.h"
#include "section_log.h"
#include "sections/sweep.h"

namespace sections {
namespace {

// A storm of random commands at random moments: sweeps and return commands clicked inside
// running sweeps, values re-entered in the wizard while a sweep lies suspended beneath, and at
// the end an exit queued during a sweep. A fixed seed keeps every run the same storm.
constexpr std::uint32_t kSeed = 20261222;
constexpr int kBursts = 100;

struct Command {
  TBitBtn* const TForm7::*Button;
  bool SectionState::*Flag;
  const char* Name;
};
const Command kSweeps[] = {
    {&TForm7::BitBtn1, &SectionState::SweepX, "x=h"},
    {&TForm7::BitBtn2, &SectionState::SweepY, "y=h"},
    {&TForm7::BitBtn3, &SectionState::SweepZ, "z=h"},
};
const Command kReturns[] = {
    {&TForm7::BitBtn4, &SectionState::CoeffRequested, "coefficient"},
    {&TForm7::BitBtn5, &SectionState::FrequencyRequested, "frequency"},
    {&TForm7::BitBtn6, &SectionState::ScaleRequested, "scale"},
    {&TForm7::BitBtn7, &SectionState::EquationRequested, "equation"},
};

// The captions of the sections a sweep of axis may draw for scale n and frequency: its family,
// the offsets -u*C + k*s up to u*C.
std::set<QString> FamilyCaptions(Axis axis, int n, int frequency) {
  const Layout layout = ComputeLayout(n, kDesignClientWidth, kDesignClientHeight);
  const int reach = layout.UnitPx * SweepCount(layout, axis);
  std::set<QString> captions;
  for (int offset = -reach; offset <= reach; offset += layout.UnitPx / frequency) {
    captions.insert(QString::asprintf("%c= %.3f", AxisLetter(axis) - 'X' + 'x',
                                      static_cast<double>(offset) / layout.UnitPx));
  }
  return captions;
}

class StormTest : public AppTest {
 protected:
  // What a store slot or an edit box must hold: the value entered last, unless a return command
  // has cleared it since.
  template <typename Control>
  struct Entry {
    const char* Name;
    const Control* Box;
    QString Expected;
  };
  template <typename Control>
  static QString& ExpectedOf(std::vector<Entry<Control>>& entries, const Control* box) {
    for (Entry<Control>& entry : entries)
      if (entry.Box == box) return entry.Expected;
    throw std::logic_error("not a watched control");
  }
  QString& Expected(const TLabel* label) { return ExpectedOf(labels_, label); }
  QString& Expected(const TEdit* edit) { return ExpectedOf(edits_, edit); }

  void SetUp() override {
    AppTest::SetUp();
    pump_.setInterval(0);
    QObject::connect(&pump_, &QTimer::timeout, [this] { OnPump(); });
    pump_.start();
    OpenSectionWindow(u"5"_s, u"1"_s, u"1"_s);
    labels_ = {{"Form6.Label1", Form6->Label1, {}},
               {"Form6.Label2", Form6->Label2, {}},
               {"Form6.Label3", Form6->Label3, {}},
               {"Form6.Label4", Form6->Label4, {}},
               {"Form7.Label3", Form7->Label3, {}}};
    for (Entry<TLabel>& entry : labels_) entry.Expected = entry.Box->Caption();
    edits_ = {{"Form3.Edit1", Form3->Edit1, {}},
              {"Form4.Edit1", Form4->Edit1, {}},
              {"Form5.Edit1", Form5->Edit1, {}}};
    for (Entry<TEdit>& entry : edits_) entry.Expected = entry.Box->Text();
    lesson_ = TheLesson->Get();
    equation_ = {Form6->Label1->Caption(), Form7->Label3->Caption()};
    evaluable_ = lesson_.Evaluable;
    lastFlag_ = &SectionState::SweepX;
  }

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // Runs action at the event pump after `pumps` more pumps, from a queued call, so that the pump
  // timer goes on firing inside whatever the action starts.
  void After(int pumps, std::function<void()> action) {
    due_.push_back({pumps, std::move(action)});
  }
  void OnPump() {
    for (auto it = due_.begin(); it != due_.end();) {
      if (--it->first > 0) {
        ++it;
        continue;
      }
      QMetaObject::invokeMethod(&pump_, std::move(it->second), Qt::QueuedConnection);
      it = due_.erase(it);
    }
  }

  // A command of the section window, as the user can give it: only while the window is shown.
  void Press(const Command& command) {
    if (!Form7->isVisible()) return;
    ++fired_;
    nested_ += sweepDepth_ > 0;
    lastFlag_ = command.Flag;
    if (command.Flag == &SectionState::SweepX || command.Flag == &SectionState::SweepY ||
        command.Flag == &SectionState::SweepZ) {
      const Axis axis = command.Flag == &SectionState::SweepX   ? Axis::X
                        : command.Flag == &SectionState::SweepY ? Axis::Y
                                                                : Axis::Z;
      const std::set<QString> family =
          FamilyCaptions(axis, TheLesson->Get().ScaleN, TheLesson->Get().Frequency);
      allowed_.insert(family.begin(), family.end());
      ++sweeps_;
      ++sweepDepth_;
      Click(Form7->*command.Button);
      --sweepDepth_;
      return;
    }
    Clear(command);
    ++returns_;
    Click(Form7->*command.Button);
  }

  // The model of a return command: its row of lesson values, labels and edit boxes emptied.
  void Clear(const Command& command) {
    std::vector<const TLabel*> labels{Form6->Label4};
    std::vector<const TEdit*> edits{Form5->Edit1};
    lesson_.Resolution = 0;
    if (command.Flag != &SectionState::CoeffRequested) {
      labels.push_back(Form6->Label3);
      edits.push_back(Form4->Edit1);
      lesson_.Frequency = 0;
    }
    if (command.Flag == &SectionState::ScaleRequested ||
        command.Flag == &SectionState::EquationRequested) {
      labels.push_back(Form6->Label2);
      edits.push_back(Form3->Edit1);
      lesson_.ScaleN = 0;
    }
    if (command.Flag == &SectionState::EquationRequested) {
      labels.insert(labels.end(), {Form6->Label1, Form7->Label3});
      lesson_.Evaluable.clear();
    }
    for (const TLabel* label : labels) Expected(label).clear();
    for (const TEdit* edit : edits) Expected(edit).clear();
  }

  // Through the wizard from whichever page a return command showed, up to the section window
  // again, with new values; now and then a refused value first, on which the page must stay.
  void ReEnter() {
    if (Form7->isVisible()) return;
    ++reentries_;
    nested_ += sweepDepth_ > 0;
    if (Form2->isVisible()) {
      Click(Form2->BitBtn1);
      Expected(Form6->Label1) = equation_[0];
      Expected(Form7->Label3) = equation_[1];
      lesson_.Evaluable = evaluable_;
    }
    if (Form3->isVisible()) {
      Refuse(Form3, Form3->Edit1, Below(2) ? u"1"_s : u"999"_s);
      const QString n = QString::number(2 + Below(6));
      Submit(Form3->Edit1, n);
      Expected(Form6->Label2) = n;
      Expected(Form3->Edit1) = n;
      lesson_.ScaleN = n.toInt();
    }
    if (Form4->isVisible()) {
      Refuse(Form4, Form4->Edit1, u"999"_s);  // above every bound; a leading 0 cannot be typed
      const QString frequency = QString::number(1 + Below(3));
      Submit(Form4->Edit1, frequency);
      Expected(Form6->Label3) = frequency;
      lesson_.Frequency = frequency.toInt();
      Expected(Form4->Edit1) = frequency;
    }
    if (Form5->isVisible()) {
      Refuse(Form5, Form5->Edit1, u"3"_s);
      const QString coefficient = Below(4) == 0 ? u"2"_s : u"1"_s;
      Submit(Form5->Edit1, coefficient);
      Expected(Form6->Label4) = coefficient;
      Expected(Form5->Edit1) = coefficient;
      lesson_.Resolution = coefficient.toInt();
    }
    Click(Form6->BitBtn1);
  }
  void Refuse(TForm* page, TEdit* edit, const QString& value) {
    if (Below(4) != 0) return;
    Submit(edit, value);
    EXPECT_TRUE(page->isVisible()) << "a refused value leaves its page";
  }

  void ExpectEntries() {
    for (const Entry<TLabel>& entry : labels_)
      EXPECT_EQ(entry.Box->Caption(), entry.Expected) << entry.Name;
    for (const Entry<TEdit>& entry : edits_)
      EXPECT_EQ(entry.Box->Text(), entry.Expected) << entry.Name;
    const Lesson& lesson = TheLesson->Get();
    EXPECT_EQ(lesson.Evaluable, lesson_.Evaluable);
    EXPECT_EQ(lesson.ScaleN, lesson_.ScaleN);
    EXPECT_EQ(lesson.Frequency, lesson_.Frequency);
    EXPECT_EQ(lesson.Resolution, lesson_.Resolution);
    EXPECT_EQ(lesson.Language, lesson_.Language);
  }

  // One random command of the window or the wizard, as the storm fires it inside a sweep.
  void Random() {
    const int choice = Below(10);
    if (choice < 5) return Press(kSweeps[Below(3)]);
    if (choice < 8) return Press(kReturns[Below(4)]);
    ReEnter();
  }

  // A burst: a sweep, or now and then a return command, with up to four commands queued at
  // random pumps; then the wizard back to the section window, and the invariants.
  void Burst(int burst) {
    SCOPED_TRACE("burst " + std::to_string(burst));
    SectionLog log;
    for (int queued = Below(5); queued > 0; --queued) After(1 + Below(60), [this] { Random(); });
    Below(6) == 0 ? Press(kReturns[Below(4)]) : Press(kSweeps[Below(3)]);
    QCoreApplication::processEvents();  // what was already queued when the burst's sweep ended
    due_.clear();
    ExpectOnlyFlag(Form7->State, lastFlag_);
    ExpectEntries();
    ReEnter();
    ExpectOnlyFlag(Form7->State, lastFlag_);
    ExpectEntries();

    for (const QString& caption : log.Begun())
      EXPECT_TRUE(allowed_.contains(caption)) << caption.toStdString() << " beyond the families";
    EXPECT_TRUE(Form7->isVisible());
    for (TForm* page :
         {static_cast<TForm*>(Form2), static_cast<TForm*>(Form3), static_cast<TForm*>(Form4),
          static_cast<TForm*>(Form5), static_cast<TForm*>(Form6)})
      EXPECT_FALSE(page->isVisible());
    // The window answers: a queued event is delivered at the next pump.
    bool answered = false;
    QMetaObject::invokeMethod(
        Form7, [&] { answered = true; }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    EXPECT_TRUE(answered);
    allowed_.clear();
  }

  std::mt19937 random_{kSeed};
  QTimer pump_;
  std::vector<std::pair<int, std::function<void()>>> due_;
  std::vector<Entry<TLabel>> labels_;
  std::vector<Entry<TEdit>> edits_;
  std::vector<QString> equation_;
  std::string evaluable_;
  // What the lesson must hold, as the labels above.
  Lesson lesson_;
  bool SectionState::*lastFlag_ = nullptr;
  std::set<QString> allowed_;
  int fired_ = 0;
  int sweeps_ = 0;
  int returns_ = 0;
  int reentries_ = 0;
  int nested_ = 0;  // fired inside a running sweep
  int sweepDepth_ = 0;
};

TEST_F(StormTest, RandomCommandsDuringSweepsKeepFlagsStoreAndPictureConsistent) {
  for (int burst = 0; burst < kBursts && !HasFatalFailure(); ++burst) Burst(burst);

  // The last burst inside the event loop: exit queued during a sweep ends the program once the
  // sweep has returned.
  bool sweepReturned = false;
  bool exitedInside = false;
  QTimer::singleShot(0, [&] {
    After(1 + Below(30), [&] {
      ++fired_;
      ++nested_;
      Click(Form7->BitBtn8);
      exitedInside = !sweepReturned;
    });
    Press(kSweeps[Below(3)]);
    sweepReturned = true;
    if (!exitedInside) Click(Form7->BitBtn8);  // so that a failing storm still ends
  });
  EXPECT_EQ(Application.Run(*Form1), 0);
  EXPECT_TRUE(exitedInside);
  EXPECT_TRUE(Application.Terminated());
  ExpectOnlyFlag(Form7->State, &SectionState::ExitRequested);
  EXPECT_FALSE(Form7->isVisible());
  EXPECT_FALSE(Form1->isVisible());
  EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
  std::cout << "storm: seed " << kSeed << ", " << fired_ + reentries_ << " commands: " << sweeps_
            << " sweeps, " << returns_ << " return commands, " << reentries_
            << " ways back through the wizard, 1 exit; " << nested_ << " of them inside a sweep\n";
  RecordProperty("commands", fired_ + reentries_);
}

}  // namespace
}  // namespace sections
