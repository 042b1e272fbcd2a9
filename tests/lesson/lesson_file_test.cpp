/*
 * Checks the trip of a lesson from value to JSON text and back, in memory and on disk, and the
 * command line that builds the same kind of value. Sample and With supply good and bad input, and
 * parsing answers with a variant that holds either the result or a refusal. The tests therefore
 * assert which alternative they got before calling std::get, which throws on the wrong one.
 * LessonNotOpened turns a file's refusal into text in the language it is given.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "lesson/command_line.h"
#include "lesson/lesson_file.h"

namespace sections {
namespace {

// The family list names X twice and out of order, so a writer or reader that sorted it or dropped
// repeats would break the round trip.
Lesson Sample() {
  return MakeLesson(MessageLanguage::Russian, "x^2+y^2+z^2=4", 5, 2, 4, {Axis::X, Axis::Z, Axis::X},
                    ExplorerPlace{Axis::Y, -13});
}

std::string Header() {
  return R"("format": "surface-sections lesson", "version": 1)";
}

// A lesson file of the sample with member replaced by (or, without a value, added as) text.
std::string With(const std::string& members) {
  // The text goes behind the full set of members, so it must be empty or begin with a comma.
  // Replacing works by repetition: with "scale": 135 the object holds scale twice, first 5 and
  // then 135, and the tests count on the later one being read.
  return "{" + Header() + R"(, "equation": "2*z=x^2-y^2", "scale": 5, "frequency": 2,)" +
         R"( "resolution": 1, "families": ["x"])" + members + "}";
}

TEST(LessonFile, WrittenAndReadGivesTheSameLesson) {
  // The second lesson has no language, families or explorer place; what is absent must come back
  // absent.
  for (const Lesson& lesson :
       {Sample(), MakeLesson(std::nullopt, "2*z=x^2-y^2", 134, 1, 20, {}, std::nullopt)}) {
    const LessonOrRefusal read = ParseLesson(LessonJson(lesson));
    ASSERT_TRUE(std::holds_alternative<Lesson>(read)) << LessonJson(lesson);
    EXPECT_EQ(std::get<Lesson>(read), lesson);
  }
  // Members it does not know are passed over.
  EXPECT_TRUE(std::holds_alternative<Lesson>(ParseLesson(With(R"(, "comment": [1, {}])"))));
}

// Every refusal names what is wrong, in both languages, and no bytes make it crash or accept.
TEST(LessonFile, BadFilesAreRefusedWithWhatIsWrong) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* english;  // a part of the English message
    const char* russian;  // and of the Russian one
  };
  // None of the brackets is closed. A parser that recursed once per bracket without a limit could
  // exhaust the stack here instead of returning a refusal.
  std::string nested(100000, '[');
  // The later version carries a scale that is no number, yet the message must speak of the
  // version, so that is judged before the members. The cut at 40 bytes falls just after the v of
  // "version". 1e300 does not fit in an int, so the range has to be tested before any conversion.
  const Case cases[] = {
      {"empty", "", "not JSON", "не JSON"},
      {"cut short", With("").substr(0, 40), "not JSON", "не JSON"},
      {"binary", "\x89PNG\r\n\x1a\n\xff\xfe", "not JSON", "не JSON"},
      {"nested deeply", nested, "not JSON", "не JSON"},
      {"10 MB of text", std::string(10 << 20, 'a'), "too large", "слишком велик"},
      {"an array", "[1, 2]", "not a lesson of this program", "не урок этой программы"},
      {"another format", R"({"format": "notes", "version": 1})", "not a lesson of this program",
       "не урок этой программы"},
      {"no version", R"({"format": "surface-sections lesson"})", "not a lesson of this program",
       "не урок этой программы"},
      {"a later version",
       R"({"format": "surface-sections lesson", "version": 2, "scale": "anything"})",
       "later version of the program (lesson version 2", "версия урока 2"},
      {"scale as text", With(R"(, "scale": "5")"), "scale N (\"scale\")", "масштаб N"},
      {"scale huge", With(R"(, "scale": 1e300)"), "from 2 to 134", "от 2 до 134"},
      {"scale not whole", With(R"(, "scale": 5.5)"), "scale N", "масштаб N"},
      {"scale too large", With(R"(, "scale": 135)"), "scale N", "масштаб N"},
      {"scale 1", With(R"(, "scale": 1)"), "scale N", "масштаб N"},
      {"frequency above its bound", With(R"(, "frequency": 27)"), "frequency", "частота"},
      {"frequency 0", With(R"(, "frequency": 0)"), "frequency", "частота"},
      {"resolution 3", With(R"(, "resolution": 3)"), "one of 1, 2, 4, 5, 10, 20",
       "одно из 1, 2, 4, 5, 10, 20"},
      {"family w", With(R"(, "families": ["x", "w"])"), "families", "семейства"},
      {"families not a list", With(R"(, "families": "xyz")"), "families", "семейства"},
      {"equation a number", With(R"(, "equation": 12)"), "equation (\"equation\")", "уравнение"},
      {"equation refused", With(R"(, "equation": "x^2+")"),
       "its equation is refused: ", "уравнение урока не принято: "},
      {"equation too long", With(R"(, "equation": ")" + std::string(300, 'x') + "\""),
       "its equation is refused", "уравнение урока не принято"},
      {"language de", With(R"(, "language": "de")"), "\"ru\" or \"en\"", "\"ru\" или \"en\""},
      {"explorer beyond the box", With(R"(, "explorer": {"family": "z", "offset": 1000})"),
       "explorer", "проводник"},
      {"explorer without family", With(R"(, "explorer": {"offset": 0})"), "explorer", "проводник"},
  };
  std::string many = R"(, "families": [)";
  // The loop includes kMostFamilies itself, which gives one entry more than the limit: 1001 for a
  // limit of 1000.
  for (std::size_t k = 0; k <= kMostFamilies; ++k) many += k == 0 ? "\"x\"" : ", \"x\"";
  const Case tooMany{"1001 families", With(many + "]"), "at most 1000", "не более чем 1000"};
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.push_back(tooMany);
  for (const Case& c : all) {
    SCOPED_TRACE(c.name);
    const LessonOrRefusal read = ParseLesson(c.bytes);
    ASSERT_TRUE(std::holds_alternative<LessonRefusal>(read));
    const LessonRefusal& refusal = std::get<LessonRefusal>(read);
    const std::string english = LessonNotOpened("a.sections", refusal, MessageLanguage::English);
    const std::string russian = LessonNotOpened("a.sections", refusal, MessageLanguage::Russian);
    EXPECT_NE(english.find(c.english), std::string::npos) << english;
    EXPECT_NE(russian.find(c.russian), std::string::npos) << russian;
    // With start position 0, rfind can match only at the beginning, so this tests the prefix,
    // where find would accept the words anywhere.
    EXPECT_EQ(english.rfind("The lesson “a.sections” was not opened: ", 0), 0u) << english;
    EXPECT_EQ(russian.rfind("Урок «a.sections» не открыт: ", 0), 0u) << russian;
  }
}

// Gives each test a folder of its own and deletes it with its contents afterwards; GoogleTest
// calls TearDown also when an ASSERT has ended the test early.
class LessonFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("lesson_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(LessonFileOnDisk, WrittenWholeAndReadBack) {
  const std::string path = (dir_ / "lesson.sections").string();
  ASSERT_EQ(WriteLessonFile(path, Sample()), "");
  const LessonOrRefusal read = ReadLessonFile(path);
  ASSERT_TRUE(std::holds_alternative<Lesson>(read));
  EXPECT_EQ(std::get<Lesson>(read), Sample());
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
  // A file that cannot be written leaves the old one as it was.
  EXPECT_NE(WriteLessonFile((dir_ / "no" / "such.sections").string(), Sample()), "");
  const LessonOrRefusal missing = ReadLessonFile((dir_ / "missing.sections").string());
  ASSERT_TRUE(std::holds_alternative<LessonRefusal>(missing));
  EXPECT_EQ(LessonNotOpened("missing.sections", std::get<LessonRefusal>(missing),
                            MessageLanguage::English),
            "The lesson “missing.sections” was not opened: the file cannot be read: No such file "
            "or directory");
  // A huge file is refused without being read whole.
  const std::string huge = (dir_ / "huge.sections").string();
  // resize_file needs an existing file, so an empty one is made first and then grown to 50 << 20 =
  // 52,428,800 bytes.
  std::ofstream(huge).close();
  std::filesystem::resize_file(huge, 50ull << 20);
  const LessonOrRefusal big = ReadLessonFile(huge);
  ASSERT_TRUE(std::holds_alternative<LessonRefusal>(big));
  // The added bytes read as zeros, which are not JSON either; the kind shows that the size
  // decided.
  EXPECT_EQ(std::get<LessonRefusal>(big).What, LessonRefusal::Kind::TooLarge);
}

TEST(LessonCommand, OptionsGiveTheLessonOrWhyNot) {
  // The cases below demand -o when output is true and refuse it as an unknown option when it is
  // false.
  const auto parse = [](std::vector<std::string> args, bool output = false) {
    return ParseLessonCommand(args, output);
  };
  const auto lesson = parse({"--expr", "x^2+y^2+z^2=4", "--scale", "5", "--frequency", "2",
                             "--sweep", "x", "--sweep", "z", "--lang", "ru"});
  ASSERT_TRUE(std::holds_alternative<LessonCommand>(lesson));
  // Resolution 1 was not among the options, so it is the default, and the two --sweep options add
  // up in the order given.
  EXPECT_EQ(std::get<LessonCommand>(lesson).Lesson,
            MakeLesson(MessageLanguage::Russian, "x^2+y^2+z^2=4", 5, 2, 1, {Axis::X, Axis::Z},
                       std::nullopt));
  struct Case {
    std::vector<std::string> args;
    bool output;
    const char* why;
    // False only in the last case, where the options are well formed and the equation itself is
    // refused.
    bool usage;
  };
  // The long row of nines does not fit in a 32-bit int and must get the same range message as 1,
  // not wrap around to some accepted number.
  const Case cases[] = {
      {{"--frequency", "2"}, false, "--scale N is required", true},
      {{"--scale", "1"}, false, "N must be a whole number from 2 to 134", true},
      {{"--scale", "99999999999999"}, false, "N must be a whole number from 2 to 134", true},
      {{"--scale", "5", "--frequency", "27"}, false, "must be from 1 to 26", true},
      {{"--scale", "5", "--resolution", "3"}, false, "one of 1, 2, 4, 5, 10, 20", true},
      {{"--scale", "5", "--sweep", "w"}, false, "--sweep takes x, y or z", true},
      {{"--scale", "5", "--lang", "de"}, false, "--lang takes ru or en", true},
      {{"--scale", "5", "--colour"}, false, "unknown option '--colour'", true},
      {{"--scale"}, false, "'--scale' needs a value", true},
      {{"--scale", "5", "--surface", "cube"}, false, "no surface 'cube'", true},
      {{"--scale", "5"}, true, "-o FILE.sections is required", true},
      {{"--scale", "5", "-o", "a.sections"}, false, "unknown option '-o'", true},
      {{"--scale", "5", "--expr", "x^2+"}, false, "--expr refused, position 4: ", false},
  };
  for (const Case& c : cases) {
    const auto refused = parse(c.args, c.output);
    ASSERT_TRUE(std::holds_alternative<ArgumentRefusal>(refused)) << c.why;
    const ArgumentRefusal& r = std::get<ArgumentRefusal>(refused);
    EXPECT_NE(r.Why.find(c.why), std::string::npos) << r.Why;
    EXPECT_EQ(r.Usage, c.usage) << c.why;
  }
}

}  // namespace
}  // namespace sections
