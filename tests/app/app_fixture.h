#pragma once

#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include <QString>
#include <QTest>

#include "app/application.h"
#include "app/controls.h"
#include "app/explorer_window.h"
#include "app/forms.h"
#include "app/frequency_page.h"
#include "app/intro_page.h"
#include "app/lesson_model.h"
#include "app/resolution_page.h"
#include "app/scale_page.h"
#include "app/section_window.h"
#include "app/summary_page.h"
#include "app/title_page.h"
#include "sections/sweep.h"

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace sections {

using namespace Qt::Literals::StringLiterals;

// Exactly the flag of command is set.
inline void ExpectOnlyFlag(const SectionState& state, bool SectionState::*flag) {
  for (bool SectionState::*each : {&SectionState::SweepX, &SectionState::SweepY,
                                   &SectionState::SweepZ, &SectionState::CoeffRequested,
                                   &SectionState::FrequencyRequested, &SectionState::ScaleRequested,
                                   &SectionState::EquationRequested, &SectionState::ExitRequested})
    EXPECT_EQ(state.*each, each == flag);
}

// A fresh set of the seven windows per test; error boxes are recorded instead of shown.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application.Reset();
    previous_ =
        Application.SetErrorReporter([this](const QString& message) { errors.push_back(message); });
    CreateForms();
  }
  void TearDown() override {
    DestroyForms();
    Application.SetErrorReporter(previous_);
  }

  static void Click(TBitBtn* button) { QTest::mouseClick(button, Qt::LeftButton); }
  static void Type(TEdit* edit, const QString& keys) { QTest::keyClicks(edit, keys); }
  static void Enter(TEdit* edit) { QTest::keyClick(edit, Qt::Key_Return); }
  // Empties the box by keys, then types text and Enter.
  static void Submit(TEdit* edit, const QString& text) {
    QTest::keyClick(edit, Qt::Key_End);
    while (!edit->Text().isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
    Type(edit, text);
    Enter(edit);
  }

  // The language button of the title page, then the introduction page's button.
  static void StartWizard(int languageCode) {
    Form1->Show();
    Click(languageCode == 1 ? Form1->BitBtn1 : Form1->BitBtn2);
    Click(Form2->BitBtn1);
  }
  // Through all pages up to the summary page.
  static void WalkToSummary(int languageCode, const QString& n, const QString& frequency,
                            const QString& coefficient) {
    StartWizard(languageCode);
    Submit(Form3->Edit1, n);
    Submit(Form4->Edit1, frequency);
    Submit(Form5->Edit1, coefficient);
  }

  // The wizard at N, frequency and coefficient, then the summary page's button.
  static void OpenSectionWindow(const QString& n, const QString& frequency,
                                const QString& coefficient) {
    WalkToSummary(2, n, frequency, coefficient);
    Click(Form6->BitBtn1);
  }

  std::vector<QString> errors;

 private:
  TApplication::ErrorReporter previous_;
};

}  // namespace sections
