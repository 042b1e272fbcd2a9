#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lesson/lesson.h"

class QApplication;

namespace sections {

// The desktop program's start, before any window exists.

// Creates the application. A display that cannot be reached ends the program with exit status
// 2 and one line saying so, instead of Qt's abort. A runtime directory left unset (su, ssh,
// containers) is no reason for a warning, since the program keeps nothing there; one that
// cannot be used gets one line (ReportRuntimeDirectory).
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

// What every window and dialog shares: every text in Liberation Sans by name (Qt's own dialogs
// would otherwise take the system's default family, a monospace one where only
// fonts-liberation is installed), and no settings file, the file dialog's history included.
void UseProgramDefaults();

// The lesson that the command line args (the program's name left out) start with: the lesson
// file named alone, or the lesson's options (ParseLessonCommand). Nothing for no arguments, or
// after writing why to stderr, as sections-cli writes its refusals (then usage where the
// options were refused).
std::optional<Lesson> StartingLesson(const std::vector<std::string>& args, const char* usage);

}  // namespace sections
