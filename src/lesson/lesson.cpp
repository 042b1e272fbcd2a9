/*
 * Builds a lesson from bare parameters and judges whether it can be drawn. Building refuses
 * nothing: a rejected equation just leaves Shown and Evaluable empty, so CheckLesson has to be
 * asked before the lesson is used.
 */
#include "lesson/lesson.h"

#include <cstdlib>
#include <utility>

#include "scene/layout.h"
#include "sections/sweep.h"

namespace sections {

MessageLanguage LanguageOf(const Lesson& lesson) {
  return lesson.Language.value_or(MessageLanguage::English);
}

Lesson MakeLesson(std::optional<MessageLanguage> language, const std::string& equation, int n,
                  int frequency, int resolution, std::vector<Axis> families,
                  std::optional<ExplorerPlace> explorer) {
  Lesson lesson;
  lesson.Language = language;
  lesson.Typed = equation;
  const EquationCheck check = CheckEquation(equation);
  if (check.Accepted()) {
    lesson.Shown = check.shown;
    lesson.Evaluable = check.evaluable;
  }
  lesson.ScaleN = n;
  lesson.Frequency = frequency;
  lesson.Resolution = resolution;
  lesson.ScaleTyped = std::to_string(n);
  lesson.FrequencyTyped = std::to_string(frequency);
  lesson.ResolutionTyped = std::to_string(resolution);
  lesson.Families = std::move(families);
  lesson.Explorer = explorer;
  return lesson;
}

// Returns the first fault in this order; N has to pass before LargestFrequency and ComputeLayout
// are called with it.
LessonField CheckLesson(const Lesson& lesson) {
  if (lesson.Evaluable.empty() || !CheckEquation(lesson.Typed).Accepted())
    return LessonField::Equation;
  if (!IsDrawableScale(lesson.ScaleN)) return LessonField::Scale;
  if (lesson.Frequency < 1 || lesson.Frequency > LargestFrequency(lesson.ScaleN))
    return LessonField::Frequency;
  if (!IsResolution(lesson.Resolution)) return LessonField::Resolution;
  if (lesson.Explorer) {
    const Layout layout = ComputeLayout(lesson.ScaleN, kDesignClientWidth, kDesignClientHeight);
    const int reach = layout.UnitPx * SweepCount(layout, lesson.Explorer->Family);
    // The offset may go equally far either way: with UnitPx 10 and a sweep count of 6, -60 to 60
    // pass and 61 is refused.
    if (std::abs(lesson.Explorer->Offset) > reach) return LessonField::Explorer;
  }
  return LessonField::None;
}

}  // namespace sections
