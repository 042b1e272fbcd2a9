/*
 * Saves pictures under a name the user chooses. PictureSaveCommand offers the command through
 * Ctrl+S and a context menu, and its Ask remembers the last path; AskPictureFile settles the name
 * and its extension. Both forms of WritePictureFile then share WritePicture, which throws a worded
 * error when saving fails.
 */
#include "app/picture_dialog.h"

#include <stdexcept>
#include <utility>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QStringList>
#include <QTreeView>

#include "app/application.h"
#include "app/texts.h"
#include "scene/picture_file.h"

namespace sections {

namespace {

// The order must match texts.PictureFilters, since a position in one list is used as an index into
// the other. SuffixIndex also has the length, 3, written into its loop.
constexpr const char* kSuffixes[] = {"png", "svg", "pdf"};

// The position of the name's extension in kSuffixes, or -1.
int SuffixIndex(const QString& name) {
  // suffix() is the part after the last dot, so "cone.v2.svg" counts as svg and gives 1.
  const QString suffix = QFileInfo(name).suffix();
  for (int i = 0; i < 3; ++i) {
    if (suffix.compare(QLatin1String(kSuffixes[i]), Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

}  // namespace

// Any answer but Yes keeps the file, and No is the default, so a hasty Enter replaces nothing.
// parent may be null; the box then has an empty title.
bool ConfirmReplace(QWidget* parent, const LanguageTexts& texts, const QString& path) {
  QMessageBox box(QMessageBox::Question, parent ? parent->windowTitle() : QString(),
                  texts.ReplaceQuestion.toString().arg(QFileInfo(path).fileName()),
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.button(QMessageBox::Yes)->setText(texts.ReplaceButton.toString());
  box.button(QMessageBox::No)->setText(texts.CancelButton.toString());
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void LabelFileDialog(QFileDialog& dialog, const LanguageTexts& texts) {
  dialog.setLabelText(QFileDialog::LookIn, texts.LookInLabel.toString());
  dialog.setLabelText(QFileDialog::FileName, texts.FileNameLabel.toString());
  dialog.setLabelText(QFileDialog::FileType, texts.FileTypeLabel.toString());
  dialog.setLabelText(QFileDialog::Reject, texts.CancelButton.toString());
  // Room for the columns' words in either language (Qt's own dialog; a desktop's native one
  // has no such view and sizes itself).
  dialog.resize(760, 460);
  // The search gives null when the dialog has no such view, and the column set-up is then skipped.
  // Column 0 takes the spare width, and the others are as wide as their contents.
  if (auto* view = dialog.findChild<QTreeView*>()) {
    view->header()->setStretchLastSection(false);
    view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < view->header()->count(); ++column)
      view->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
}

QString AskPictureFile(QWidget* parent, const LanguageTexts& texts, const QString& suggested) {
  QFileDialog dialog(parent, texts.SavePictureTitle.toString());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The question comes from ConfirmReplace, in the program's language.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  QStringList filters;
  for (QStringView filter : texts.PictureFilters) filters.push_back(filter.toString());
  dialog.setNameFilters(filters);
  LabelFileDialog(dialog, texts);
  dialog.setLabelText(QFileDialog::Accept, texts.SaveButton.toString());
  // Starts with the filter that fits the suggested name; without a known extension the dialog's
  // own first choice stands.
  if (const int type = SuffixIndex(suggested); type >= 0) dialog.selectNameFilter(filters[type]);
  dialog.selectFile(suggested);
  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    QString path = dialog.selectedFiles().front();
    if (SuffixIndex(path) < 0) {
      // An unknown extension is kept and the chosen filter's is added after it: "cone.v2" with the
      // second filter becomes "cone.v2.svg". If the selected filter is not found in the list, png
      // is used.
      const qsizetype type = filters.indexOf(dialog.selectedNameFilter());
      path += QLatin1Char('.') + QLatin1String(kSuffixes[type < 0 ? 0 : type]);
    }
    // Tested only now that the name is complete, so the question is about the file that would be
    // overwritten. Declining returns to the dialog with that name.
    if (!QFileInfo::exists(path) || ConfirmReplace(&dialog, texts, path)) return path;
    dialog.selectFile(path);
  }
}

namespace {

// Writes the picture with save(system path, info), throwing the reason in the language of texts.
void WritePicture(
    const LanguageTexts& texts, const QString& path, const std::string& title,
    const std::function<std::string(const std::string& fileName)>& command,
    const std::function<std::string(const std::string& path, const PictureInfo& info)>& save) {
  // command receives the bare file name without its folder, while save below gets the full path.
  const std::string name = QFile::encodeName(QFileInfo(path).fileName()).toStdString();
  const PictureInfo info{title, command(name), {}};
  // save returns an empty string on success and otherwise the reason.
  if (const std::string why = save(QFile::encodeName(path).toStdString(), info); !why.empty()) {
    throw std::runtime_error(
        texts.SaveFailed.toString().arg(path, SystemReason(texts, why)).toStdString());
  }
}

}  // namespace

void WritePictureFile(const LanguageTexts& texts, const QString& path, const Canvas& canvas,
                      const std::string& title,
                      const std::function<std::string(const std::string& fileName)>& command,
                      const PictureCaption& caption) {
  // The lambda takes info by value so that it can add the caption to its own copy. Capturing by
  // reference is enough, because save is called before WritePicture returns.
  WritePicture(texts, path, title, command,
               [&canvas, &caption](const std::string& file, PictureInfo info) {
                 info.Caption = caption;
                 return SavePicture(file, canvas, info);
               });
}

void WritePictureFile(const LanguageTexts& texts, const QString& path, const DisplayList& drawing,
                      const QSize& size, const std::string& title,
                      const std::function<std::string(const std::string& fileName)>& command,
                      const PictureCaption& caption) {
  WritePicture(texts, path, title, command, [&](const std::string& file, PictureInfo info) {
    info.Caption = caption;
    return SavePicture(file, drawing, size, info);
  });
}

// The shortcut belongs to window, but its handler uses this object, which must therefore exist for
// as long as the shortcut can fire.
PictureSaveCommand::PictureSaveCommand(QWidget* window, QString firstName,
                                       std::function<void()> command)
    : window_(window), firstName_(std::move(firstName)), command_(std::move(command)) {
  auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), window);
  QObject::connect(shortcut, &QShortcut::activated, window,
                   [this] { Application.Dispatch(command_); });
}

// Only adds the entry. The action belongs to menu, and the caller compares it with what the menu
// returns in order to run the command.
QAction* PictureSaveCommand::AddTo(QMenu& menu, const LanguageTexts& texts) {
  QAction* save = menu.addAction(texts.SavePictureCommand.toString());
  save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  save->setShortcutVisibleInContextMenu(true);
  return save;
}

void PictureSaveCommand::ShowMenu(const LanguageTexts& texts, const QPoint& globalPos) {
  QMenu menu(window_);
  QAction* save = AddTo(menu, texts);
  // exec gives null when the menu is dismissed, which never equals save, so nothing runs then.
  if (menu.exec(globalPos) == save) Application.Dispatch(command_);
}

void PictureSaveCommand::Run() {
  Application.Dispatch(command_);
}

QString PictureSaveCommand::Ask(const LanguageTexts& texts) {
  // The first time, firstName_ in the current directory is suggested; later, the path chosen last.
  const QString suggested = last_.isEmpty() ? QDir::current().filePath(firstName_) : last_;
  const QString path = AskPictureFile(window_, texts, suggested);
  // A cancelled dialog gives an empty path and leaves the remembered one as it was.
  if (!path.isEmpty()) last_ = path;
  return path;
}

}  // namespace sections
