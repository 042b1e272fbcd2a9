#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/axis.h"
#include "expr/checker.h"

namespace sections {

// Where the explorer stands: its family and the section shown (its offset in pixels of the
// section window, h * UnitPx).
struct ExplorerPlace {
  Axis Family = Axis::Z;
  int Offset = 0;
  friend bool operator==(const ExplorerPlace&, const ExplorerPlace&) = default;
};

// A lesson: what the wizard has been told and what the section window shows. A value of 0, or
// an empty text, has not been entered yet (or has been forgotten by a command back into the
// wizard).
struct Lesson {
  // None before the title page's choice; the pages then speak English.
  std::optional<MessageLanguage> Language;
  std::string Typed;      // the equation as typed
  std::string Shown;      // as the pages show it
  std::string Evaluable;  // F, as the sweeps evaluate it
  int ScaleN = 0;
  int Frequency = 0;
  int Resolution = 0;
  // The three numbers as typed into their boxes ("05" is 5), as the summary page shows them.
  std::string ScaleTyped;
  std::string FrequencyTyped;
  std::string ResolutionTyped;
  // The families the section window has drawn since it was opened, in the order of their
  // commands (one interrupted counts).
  std::vector<Axis> Families;
  // Open, and where, or closed.
  std::optional<ExplorerPlace> Explorer;
  friend bool operator==(const Lesson&, const Lesson&) = default;
};

// The language of the lesson's texts: English until one is chosen.
MessageLanguage LanguageOf(const Lesson& lesson);

// Why a lesson's parameters cannot be drawn, or nothing when the section window can open on
// them: the equation accepted, N, the frequency and the coefficient within their ranges, the
// explorer's section within its family's reach.
enum class LessonField : std::uint8_t {
  None,
  Language,
  Equation,
  Scale,
  Frequency,
  Resolution,
  Families,
  Explorer
};
LessonField CheckLesson(const Lesson& lesson);

// A lesson of the section window on these parameters, as a file or a command line gives them:
// the equation checked (Shown and Evaluable from it; CheckLesson tells whether it was
// accepted), the numbers' typed texts their decimal forms.
Lesson MakeLesson(std::optional<MessageLanguage> language, const std::string& equation, int n,
                  int frequency, int resolution, std::vector<Axis> families,
                  std::optional<ExplorerPlace> explorer);

}  // namespace sections
