#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "common/axis.h"
#include "expr/checker.h"
#include "space/space_store.h"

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

// The language of the lesson's texts: English until one is chosen.
MessageLanguage LanguageOf(const Lesson& lesson);

}  // namespace sections
