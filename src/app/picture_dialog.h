#pragma once

#include <functional>
#include <string>

#include <QString>

class QAction;
class QFileDialog;
class QMenu;
class QPoint;
class QSize;
class QWidget;

namespace sections {

class Canvas;
struct DisplayList;
struct PictureCaption;
struct LanguageTexts;

// Asks where to save a picture, in the language of texts: a file dialog with the PNG, SVG and
// PDF types, starting at suggested. A name without one of the three extensions gets the chosen
// type's. An existing file is chosen only once the user has confirmed replacing it; No goes
// back to the dialog. Returns the file's path, or an empty string when the user cancelled.
QString AskPictureFile(QWidget* parent, const LanguageTexts& texts, const QString& suggested);

// Asks whether to replace the file at path, in the language of texts; No is the default.
bool ConfirmReplace(QWidget* parent, const LanguageTexts& texts, const QString& path);
// A file dialog's labels and Cancel in the language of texts, and its size.
void LabelFileDialog(QFileDialog& dialog, const LanguageTexts& texts);

// Writes canvas into path in the format of its extension (SavePicture) with title and the
// sections-cli command line that command gives for the file's name. Throws std::runtime_error
// with the reason in the language of texts when the file cannot be written.
void WritePictureFile(const LanguageTexts& texts, const QString& path, const Canvas& canvas,
                      const std::string& title,
                      const std::function<std::string(const std::string& fileName)>& command,
                      const PictureCaption& caption);
// The same for a picture that is a display list of that size alone (the turned view).
void WritePictureFile(const LanguageTexts& texts, const QString& path, const DisplayList& drawing,
                      const QSize& size, const std::string& title,
                      const std::function<std::string(const std::string& fileName)>& command,
                      const PictureCaption& caption);

// The save command of a window that shows a picture: Ctrl+S in the window and the picture's
// context menu run command through the application's dispatcher; Ask opens the dialog where the
// last picture was saved.
class PictureSaveCommand {
 public:
  // firstName: the file the dialog suggests, in the working folder, before anything was saved.
  PictureSaveCommand(QWidget* window, QString firstName, std::function<void()> command);

  // The context menu at globalPos with the one entry in the language of texts.
  void ShowMenu(const LanguageTexts& texts, const QPoint& globalPos);
  // Adds that entry to a menu of the window's own; Run is what choosing it does.
  QAction* AddTo(QMenu& menu, const LanguageTexts& texts);
  void Run();
  // The chosen file, remembered for the next time, or an empty string when cancelled.
  QString Ask(const LanguageTexts& texts);

 private:
  QWidget* window_;
  QString firstName_;
  std::function<void()> command_;
  QString last_;  // where the last picture was saved
};

}  // namespace sections
