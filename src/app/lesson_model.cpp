/*
 * Holds the current lesson and tells its views when it changes. Every setter goes through Update,
 * which makes a whole command one step with at most one Changed.
 */
#include "app/lesson_model.h"

#include <utility>

namespace sections {

LessonModel* TheLesson = nullptr;

// The change is made on a copy. If the copy equals the current lesson, nothing is stored or
// signalled, so setting the same value twice is silent. Otherwise it is stored before Changed is
// emitted, and handlers calling Get see the new lesson.
template <typename Change>
void LessonModel::Update(Change change) {
  Lesson next = lesson_;
  change(next);
  if (next == lesson_) return;
  lesson_ = std::move(next);
  emit Changed();
}

void LessonModel::SetLanguage(MessageLanguage language) {
  Update([&](Lesson& l) { l.Language = language; });
}

void LessonModel::SetEquation(const std::string& typed, const EquationCheck& accepted) {
  Update([&](Lesson& l) {
    l.Typed = typed;
    l.Shown = accepted.shown;
    l.Evaluable = accepted.evaluable;
  });
}

void LessonModel::SetScale(int n, const std::string& typed) {
  Update([&](Lesson& l) {
    l.ScaleN = n;
    l.ScaleTyped = typed;
  });
}

void LessonModel::SetFrequency(int frequency, const std::string& typed) {
  Update([&](Lesson& l) {
    l.Frequency = frequency;
    l.FrequencyTyped = typed;
  });
}

void LessonModel::SetResolution(int coefficient, const std::string& typed) {
  Update([&](Lesson& l) {
    l.Resolution = coefficient;
    l.ResolutionTyped = typed;
  });
}

void LessonModel::AddFamily(Axis axis) {
  Update([&](Lesson& l) { l.Families.push_back(axis); });
}

void LessonModel::ClearFamilies() {
  Update([&](Lesson& l) { l.Families.clear(); });
}

void LessonModel::SetExplorer(std::optional<ExplorerPlace> place) {
  Update([&](Lesson& l) { l.Explorer = place; });
}

// Relies on the order of LessonStep. From Scale, the scale, frequency and resolution go and the
// equation stays.
void LessonModel::ForgetFrom(LessonStep step) {
  Update([&](Lesson& l) {
    l.Resolution = 0;
    l.ResolutionTyped.clear();
    if (step <= LessonStep::Frequency) {
      l.Frequency = 0;
      l.FrequencyTyped.clear();
    }
    if (step <= LessonStep::Scale) {
      l.ScaleN = 0;
      l.ScaleTyped.clear();
    }
    // Typed is kept, so the text the user entered survives even though its checked forms are
    // dropped.
    if (step == LessonStep::Equation) {
      l.Shown.clear();
      l.Evaluable.clear();
    }
    l.Families.clear();
    l.Explorer.reset();
  });
}

void LessonModel::Replace(const Lesson& lesson) {
  Update([&](Lesson& l) { l = lesson; });
}

}  // namespace sections
