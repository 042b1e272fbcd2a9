#pragma once

#include <QString>

class QWidget;

namespace sections {

struct LanguageTexts;

// Asks where to save a picture, in the language of texts: a file dialog with the PNG, SVG and
// PDF types, starting at suggested. A name without one of the three extensions gets the chosen
// type's. An existing file is chosen only once the user has confirmed replacing it; No goes
// back to the dialog. Returns the file's path, or an empty string when the user cancelled.
QString AskPictureFile(QWidget* parent, const LanguageTexts& texts, const QString& suggested);

}  // namespace sections
