#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "expr/checker.h"
#include "lesson/lesson.h"

namespace sections {

// A lesson file (.sections): a small JSON object, the lesson and not its pictures.
//
//   {"format": "surface-sections lesson", "version": 1, "language": "ru",
//    "equation": "2*z=x^2-y^2", "scale": 5, "frequency": 2, "resolution": 1,
//    "families": ["x", "z"], "explorer": {"family": "z", "offset": 13}}
//
// "language" and "explorer" may be left out. Other members are passed over, so that a later
// version of the same format number may add some.
inline constexpr const char* kLessonFormat = "surface-sections lesson";
inline constexpr int kLessonVersion = 1;
inline constexpr const char* kLessonExtension = ".sections";
// Anything larger is no lesson (a lesson is a few hundred bytes).
inline constexpr std::size_t kLargestLessonFile = 1 << 20;
inline constexpr std::size_t kMostFamilies = 1000;

// Why a file is not opened as a lesson.
struct LessonRefusal {
  enum class Kind : std::uint8_t { Unreadable, TooLarge, NotJson, Foreign, LaterVersion, Wrong };
  Kind What = Kind::Unreadable;
  std::string Reason;  // Unreadable: as the system words it; NotJson: the parser's
  std::size_t At = 0;  // NotJson: the byte; TooLarge: the size
  int Version = 0;     // LaterVersion
  LessonField Field = LessonField::None;  // Wrong: the member at fault
  EquationCheck Equation;                 // Wrong equation: the checker's refusal
};

using LessonOrRefusal = std::variant<Lesson, LessonRefusal>;

// The file's bytes for lesson: its language, the equation as typed, the three numbers, the
// families and the explorer's place.
std::string LessonJson(const Lesson& lesson);

// The lesson that bytes hold, every member checked (CheckLesson included), or why not.
LessonOrRefusal ParseLesson(std::string_view bytes);

// The lesson in the file at path (taken byte for byte), or why not.
LessonOrRefusal ReadLessonFile(const std::string& path);

// Writes lesson into path whole or not at all. Returns the empty string, or why it failed as
// the system words it.
std::string WriteLessonFile(const std::string& path, const Lesson& lesson);

// Why, in language, as the end of a sentence: "is not a lesson of this program".
std::string RefusalText(const LessonRefusal& refusal, MessageLanguage language);

// The whole sentence: "The lesson “name” was not opened: it is not ... ."
std::string LessonNotOpened(const std::string& name, const LessonRefusal& refusal,
                            MessageLanguage language);

}  // namespace sections
