#pragma once

#include <cstdint>

#include "lesson/lesson.h"

class QWidget;

namespace sections {

// The program's windows, in the order the wizard opens them.
enum class ProgramWindow : std::uint8_t {
  Title,
  Introduction,
  Scale,
  Frequency,
  Resolution,
  Summary,
  Sections,
  Explorer,
};

// How a window opens the next, or closes another, without its header: every window's source
// includes only the windows it returns to, those opened before it. Served where the windows
// are made (forms.cpp).
class WindowSwitch {
 public:
  virtual ~WindowSwitch() = default;
  // Shows the window where previous stands, as the wizard moves on to it, in the lesson's
  // language (each window's Open).
  virtual void Open(ProgramWindow window, const QWidget& previous) = 0;
  virtual void Close(ProgramWindow window) = 0;
  // Back into the wizard at page, as the section window's commands go: the entry boxes of page
  // and of the pages after it emptied, with their messages; page shown with the focus in its
  // box (the introduction page's box keeps its equation, selected, so that typing replaces it).
  virtual void Return(ProgramWindow page) = 0;
  // The section window on lesson, in place of the pages and windows shown: its box, its
  // families drawn in their order and the explorer where it was. The pages stand as the wizard
  // leaves them, ready for a command back into it.
  virtual void StartLesson(const Lesson& lesson) = 0;
};

// The switch of the windows made (forms.h); null while there are none.
extern WindowSwitch* Windows;

}  // namespace sections
