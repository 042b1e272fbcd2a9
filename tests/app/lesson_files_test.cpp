/*
 * Drives the program's windows with clicks to check lesson files from three sides: a saved lesson
 * restored after a restart, bad files refused, and lessons started from command-line arguments.
 * The tests share the global forms and TheLesson with the program, and keep their files in a
 * temporary directory of their own. Snapshots of the lesson and the canvas are taken before a
 * restart or an opening, then compared with what the windows and TheLesson hold afterwards.
 */
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <QImage>

#include "app/lesson_commands.h"
#include "app/startup.h"
#include "app/texts.h"
#include "app/window_switch.h"
#include "app_fixture.h"
#include "lesson/lesson_file.h"

namespace sections {
namespace {

class LessonFilesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The running test's name is part of the directory's name, so tests of this fixture running in
    // parallel processes do not overwrite each other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("lesson_files_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // Runs after a failed ASSERT too, so a broken test leaves no files for its next run to find.
    std::filesystem::remove_all(dir_);
    AppTest::TearDown();
  }
  QString Path(const char* name) const { return QString::fromStdString((dir_ / name).string()); }

  // Through the wizard with equation, in English, to the section window.
  static void Walk(const QString& equation, const QString& n, const QString& frequency,
                   const QString& coefficient) {
    // The clicks must follow the order of the wizard's pages. The numbers go in as typed text, and
    // the last click leaves the summary on Form6 for Form7.
    Form1->Show();
    Click(Form1->BitBtn2);
    Form2->Edit1->SetText(equation);
    Click(Form2->BitBtn1);
    Submit(Form3->Edit1, n);
    Submit(Form4->Edit1, frequency);
    Submit(Form5->Edit1, coefficient);
    Click(Form6->BitBtn1);
  }
  // A fresh program: new windows, nothing shown.
  void Restart() {
    // Read Form1 to Form8 again after this call; a pointer kept from before it belongs to a
    // destroyed window.
    DestroyForms();
    CreateForms();
  }

  std::filesystem::path dir_;
};

// A lesson saved and opened in a new program draws the same picture, byte for byte, and the
// explorer stands where it stood.
TEST_F(LessonFilesTest, SavedAndOpenedDrawsTheSamePicture) {
  struct Case {
    const char* name;
    QString equation;
    std::vector<Axis> sweeps;
    bool explorer;
  };
  const Case cases[] = {
      {"sample", u"2*z=x^2-y^2"_s, {Axis::X}, false},
      {"gallery sphere", u"x^2+y^2+z^2=4"_s, {Axis::Z}, false},
      {"all three families", u"2*z=x^2-y^2"_s, {Axis::X, Axis::Y, Axis::Z}, false},
      {"explorer open", u"2*z=x^2-y^2"_s, {Axis::Z}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Walk(c.equation, u"5"_s, u"2"_s, u"1"_s);
    // The sweeps are clicked in the order listed, and Families is later compared as a sequence, so
    // the file has to keep that order.
    for (const Axis axis : c.sweeps)
      Click(axis == Axis::X ? Form7->BitBtn1 : axis == Axis::Y ? Form7->BitBtn2 : Form7->BitBtn3);
    // Moves the explorer off the swept Z family before saving: the same clicks with the same
    // parameters give Axis::Y at offset 13 in the lesson model's test. A file that recorded only
    // that the explorer was open would fail here.
    if (c.explorer) {
      Click(Form7->BitBtn9);
      Click(Form8->BitBtn2);
      QTest::keyClick(Form8->TrackBar1, Qt::Key_Up);
    }
    const QImage picture = Form7->Canvas().ToImage();
    // A copy, not a reference: the model is about to be refilled from the file, and a reference
    // would compare the opened lesson with itself.
    const Lesson saved = TheLesson->Get();
    Form7->SaveLessonTo(Path("lesson.sections"));

    Restart();
    Form1->Show();
    Form7->OpenLessonFrom(Path("lesson.sections"));
    EXPECT_TRUE(Form7->isVisible());
    EXPECT_EQ(Form7->Canvas().ToImage(), picture);
    EXPECT_EQ(TheLesson->Get().Families, saved.Families);
    EXPECT_EQ(TheLesson->Get().Evaluable, saved.Evaluable);
    EXPECT_EQ(Form8->isVisible(), c.explorer);
    EXPECT_EQ(TheLesson->Get().Explorer, saved.Explorer);
    // The wizard was not walked through after the restart, so this caption can only come from the
    // opened lesson.
    EXPECT_EQ(Form6->Label2->Caption(), u"5");
    EXPECT_EQ(Form7->Label3->Caption(), c.equation);
  }
  EXPECT_TRUE(errors.empty());
}

// A file that is not a lesson this program opens is refused with what is wrong, in the
// window's language, and nothing changes: not the lesson, not the picture, not the windows.
TEST_F(LessonFilesTest, BadFilesAreRefusedAndChangeNothing) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* english;
    const char* russian;
  };
  // Ends in a comma, so a row continues the object with its own fields. Format and version are
  // right in those rows, which leaves the equation or the scale as the reason for refusal.
  const std::string header = R"({"format": "surface-sections lesson", "version": 1, )";
  const Case cases[] = {
      {"damaged", "{\"format\": \"surface-sections lesson\", \"vers", "not JSON", "не JSON"},
      {"foreign", R"({"title": "my notes"})", "not a lesson of this program",
       "не урок этой программы"},
      {"future version", R"({"format": "surface-sections lesson", "version": 7})",
       "later version of the program", "более новой версией программы"},
      {"wrong type",
       header + R"("equation": "z", "scale": "5", "frequency": 1, "resolution": 1,)" +
           R"( "families": []})",
       "scale N", "масштаб N"},
      {"huge number",
       header + R"("equation": "z", "scale": 1e99, "frequency": 1, "resolution": 1,)" +
           R"( "families": []})",
       "from 2 to 134", "от 2 до 134"},
      {"refused equation",
       header + R"("equation": "z=x+", "scale": 5, "frequency": 1, "resolution": 1,)" +
           R"( "families": ["x"]})",
       "its equation is refused", "уравнение урока не принято"},
      {"10 MB of text", std::string(10 << 20, ' '), "too large", "слишком велик"},
  };
  for (const int language : {1, 2}) {
    Restart();
    WalkToSummary(language, u"5"_s, u"1"_s, u"1"_s);
    Click(Form6->BitBtn1);
    Click(Form7->BitBtn3);
    // Taken once for all the rows, so a change let through by one bad file also shows in the rows
    // after it.
    const Lesson before = TheLesson->Get();
    const QImage picture = Form7->Canvas().ToImage();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // The temporary stream is closed at the end of this statement, so the bytes are on disk
      // before the file is opened below. Binary mode writes them unchanged on every platform.
      std::ofstream(dir_ / "bad.sections", std::ios::binary) << c.bytes;
      try {
        // Called directly, not through Application.Dispatch, so the refusal reaches this catch as
        // an exception and no error box is recorded in errors.
        Form7->OpenLessonFrom(Path("bad.sections"));
        ADD_FAILURE() << "opened";
      } catch (const std::runtime_error& refusal) {
        const std::string message = refusal.what();
        EXPECT_NE(message.find(language == 1 ? c.russian : c.english), std::string::npos)
            << message;
        EXPECT_NE(message.find("bad.sections"), std::string::npos) << message;
      }
      EXPECT_EQ(TheLesson->Get(), before);
      EXPECT_EQ(Form7->Canvas().ToImage(), picture);
      EXPECT_TRUE(Form7->isVisible());
    }
  }
  EXPECT_TRUE(errors.empty());
}

// sections LESSON.sections and sections --scale N ... open the section window on the lesson,
// in its language; refused arguments start nothing.
TEST_F(LessonFilesTest, CommandLineStartsInBothLanguages) {
  struct Case {
    std::vector<std::string> args;
    QString exit;  // the exit command's caption
    QString equation;
    int families;
  };
  const std::string file = (dir_ / "start.sections").string();
  // An empty string means the file was written; otherwise the result is shown by the failed
  // assertion. The lesson is Russian, so the row that passes only the file expects the Russian
  // caption without --lang.
  ASSERT_EQ(WriteLessonFile(file, MakeLesson(MessageLanguage::Russian, "x^2+y^2+z^2=4", 5, 2, 1,
                                             {Axis::Z}, ExplorerPlace{Axis::Z, 13})),
            "");
  // Repeated --sweep options add up, so x and z give 2 families, and without --expr the sample
  // equation is used. The file's row must stay last, because the explorer is checked after the
  // loop on the windows that row leaves.
  const Case cases[] = {
      {{"--expr", "x^2+y^2+z^2=4", "--scale", "5", "--sweep", "x", "--sweep", "z", "--lang", "ru"},
       u"выход"_s,
       u"x^2+y^2+z^2=4"_s,
       2},
      {{"--scale", "7", "--frequency", "3", "--sweep", "y", "--lang", "en"},
       u"exit"_s,
       u"2*z=x^2-y^2"_s,
       1},
      {{file}, u"выход"_s, u"x^2+y^2+z^2=4"_s, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    Restart();
    Form1->Show();
    const std::optional<Lesson> lesson = StartingLesson(c.args, "usage\n");
    ASSERT_TRUE(lesson.has_value());
    Windows->StartLesson(*lesson);
    EXPECT_TRUE(Form7->isVisible());
    EXPECT_EQ(Form7->BitBtn8->Caption(), c.exit);
    EXPECT_EQ(Form7->Label3->Caption(), c.equation);
    EXPECT_EQ(static_cast<int>(TheLesson->Get().Families.size()), c.families);
  }
  EXPECT_TRUE(Form8->isVisible()) << "the lesson file's explorer";
  // The first element spells out its type because the bare braces after it give the compiler
  // nothing to deduce the list's type from.
  for (const std::vector<std::string>& refused : {std::vector<std::string>{"--scale", "1"},
                                                  {"--expr", "x+", "--scale", "5"},
                                                  {(dir_ / "missing.sections").string()},
                                                  {"--scale", "5", "--lang", "de"}})
    EXPECT_FALSE(StartingLesson(refused, "usage\n").has_value()) << refused.front();
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace sections
