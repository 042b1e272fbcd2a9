#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "common/axis.h"
#include "expr/checker.h"
#include "lesson/lesson.h"
#include "space/space_store.h"

namespace sections {

// The parameters of the wizard in their order: a command back into the wizard forgets one and
// the ones after it.
enum class LessonStep { Equation, Scale, Frequency, Resolution };

// The lesson that every page and window reads and writes. The labels that show it are its
// views: they follow Changed.
class LessonModel : public QObject {
  Q_OBJECT

 public:
  const Lesson& Get() const { return lesson_; }

  void SetLanguage(MessageLanguage language);
  // An equation the checker accepted, as typed.
  void SetEquation(const std::string& typed, const EquationCheck& accepted);
  // Each number accepted, and its text as typed.
  void SetScale(int n, const std::string& typed);
  void SetFrequency(int frequency, const std::string& typed);
  void SetResolution(int coefficient, const std::string& typed);
  void AddFamily(Axis axis);
  void ClearFamilies();
  void SetExplorer(std::optional<ExplorerPlace> place);
  // Forgets step and the steps after it, with the families drawn and the explorer.
  void ForgetFrom(LessonStep step);
  // Everything at once, as a lesson file gives it.
  void Replace(const Lesson& lesson);

  // The drawn sections as curves in space, for the turned view: kept beside the lesson while
  // its equation, scale, coefficient and the window's size stay the same (the store forgets them
  // itself when one changes); no part of the lesson's value.
  SpaceSectionStore& SpaceSections() { return spaceSections_; }

 signals:
  void Changed();

 private:
  template <typename Change>
  void Update(Change change);

  Lesson lesson_;
  SpaceSectionStore spaceSections_;
};

// The lesson of the program's windows, made before them and destroyed after them (forms.h).
extern LessonModel* TheLesson;

}  // namespace sections
