/*
 * Asks for lesson files and reads or writes them, turning failures into exceptions worded for the
 * user. The functions keep no state: AskLessonFile only returns a path, which the caller then
 * hands to ReadLesson or WriteLesson.
 */
#include "app/lesson_commands.h"

#include <stdexcept>
#include <variant>

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "app/picture_dialog.h"
#include "app/texts.h"
#include "lesson/lesson_file.h"

namespace sections {

bool IsLessonFileName(const QString& path) {
  return path.endsWith(QLatin1String(kLessonExtension), Qt::CaseInsensitive);
}

QString AskLessonFile(QWidget* parent, const LanguageTexts& texts, bool save,
                      const QString& suggested) {
  const QStringView title = save ? texts.SaveLessonCommand : texts.OpenLessonCommand;
  // The command's text ends up as the dialog's title, without its ellipsis.
  QFileDialog dialog(parent, title.toString().remove(u'…'));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The question comes from ConfirmReplace, in the program's language.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilter(texts.LessonFilter.toString());
  LabelFileDialog(dialog, texts);
  dialog.setLabelText(QFileDialog::Accept, (save ? texts.SaveButton : texts.OpenButton).toString());
  dialog.selectFile(suggested);
  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    QString path = dialog.selectedFiles().front();
    if (!save) return path;
    // The extension is added before the test for an existing file, so the question concerns the
    // file really to be written: "cone" is tested as "cone.sections". If replacing is declined,
    // the dialog opens again with that name selected.
    if (!IsLessonFileName(path)) path += QLatin1String(kLessonExtension);
    if (!QFileInfo::exists(path) || ConfirmReplace(&dialog, texts, path)) return path;
    dialog.selectFile(path);
  }
}

void WriteLesson(const LanguageTexts& texts, const QString& path, const Lesson& lesson) {
  const std::string why = WriteLessonFile(QFile::encodeName(path).toStdString(), lesson);
  // An empty string means success; any other text is the reason, which goes into the message.
  if (why.empty()) return;
  throw std::runtime_error(texts.LessonSaveFailed.toString()
                               .arg(QFileInfo(path).fileName(), SystemReason(texts, why))
                               .toStdString());
}

Lesson ReadLesson(const QString& path, MessageLanguage language) {
  const LessonOrRefusal read = ReadLessonFile(QFile::encodeName(path).toStdString());
  // The result holds either a lesson or a refusal, so when this test fails the get below finds the
  // refusal.
  if (const Lesson* lesson = std::get_if<Lesson>(&read)) return *lesson;
  throw std::runtime_error(LessonNotOpened(QFileInfo(path).fileName().toStdString(),
                                           std::get<LessonRefusal>(read), language));
}

}  // namespace sections
