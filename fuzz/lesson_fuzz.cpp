// libFuzzer target: any bytes as a lesson file. Each is either a lesson that the section window
// can open (its parameters within their ranges, its equation accepted) and that is written and
// read back the same, or refused with a sentence in both languages. A crash, a hang, an accepted
// lesson that fails its check or its round trip, or a refusal without words aborts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "lesson/lesson.h"
#include "lesson/lesson_file.h"

namespace sections {
namespace {

[[noreturn]] void Fail(const char* what, std::string_view bytes) {
  std::fprintf(stderr, "lesson_fuzz: %s for %zu bytes\n", what, bytes.size());
  std::abort();
}

}  // namespace
}  // namespace sections

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sections;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const LessonOrRefusal read = ParseLesson(bytes);
  if (const Lesson* lesson = std::get_if<Lesson>(&read)) {
    if (CheckLesson(*lesson) != LessonField::None)
      Fail("an accepted lesson fails its check", bytes);
    const LessonOrRefusal again = ParseLesson(LessonJson(*lesson));
    const Lesson* back = std::get_if<Lesson>(&again);
    if (back == nullptr || !(*back == *lesson)) Fail("a lesson is not read back the same", bytes);
    return 0;
  }
  const LessonRefusal& refusal = std::get<LessonRefusal>(read);
  for (const MessageLanguage language : {MessageLanguage::English, MessageLanguage::Russian}) {
    if (RefusalText(refusal, language).empty()) Fail("a refusal without words", bytes);
  }
  return 0;
}
