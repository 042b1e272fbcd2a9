#pragma once

#include <QString>

#include "lesson/lesson.h"

class QWidget;

namespace sections {

struct LanguageTexts;

// Asks for a lesson file in the language of texts, starting at suggested: one to save (a name
// without .sections gets it; an existing file is chosen only once replacing it is confirmed) or
// one to open. Returns its path, or an empty string when the user cancelled.
QString AskLessonFile(QWidget* parent, const LanguageTexts& texts, bool save,
                      const QString& suggested);

// Writes lesson into path, whole or not at all. Throws std::runtime_error with the reason in
// the language of texts when the file cannot be written.
void WriteLesson(const LanguageTexts& texts, const QString& path, const Lesson& lesson);

// The lesson in the file at path. Throws std::runtime_error saying in language what is wrong
// with it when it is not one this program opens.
Lesson ReadLesson(const QString& path, MessageLanguage language);

// Whether path names a lesson file by its extension.
bool IsLessonFileName(const QString& path);

}  // namespace sections
