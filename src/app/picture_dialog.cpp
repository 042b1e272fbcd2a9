#include "app/picture_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "app/texts.h"

namespace sections {

namespace {

constexpr const char* kSuffixes[] = {"png", "svg", "pdf"};

// The position of the name's extension in kSuffixes, or -1.
int SuffixIndex(const QString& name) {
  const QString suffix = QFileInfo(name).suffix();
  for (int i = 0; i < 3; ++i) {
    if (suffix.compare(QLatin1String(kSuffixes[i]), Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

bool ConfirmReplace(QWidget* parent, const LanguageTexts& texts, const QString& path) {
  QMessageBox box(QMessageBox::Question, texts.SavePictureTitle.toString(),
                  texts.ReplaceQuestion.toString().arg(QFileInfo(path).fileName()),
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.button(QMessageBox::Yes)->setText(texts.ReplaceButton.toString());
  box.button(QMessageBox::No)->setText(texts.CancelButton.toString());
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace

QString AskPictureFile(QWidget* parent, const LanguageTexts& texts, const QString& suggested) {
  QFileDialog dialog(parent, texts.SavePictureTitle.toString());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The question comes from ConfirmReplace, in the program's language.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  QStringList filters;
  for (QStringView filter : texts.PictureFilters) filters.push_back(filter.toString());
  dialog.setNameFilters(filters);
  dialog.setLabelText(QFileDialog::LookIn, texts.LookInLabel.toString());
  dialog.setLabelText(QFileDialog::FileName, texts.FileNameLabel.toString());
  dialog.setLabelText(QFileDialog::FileType, texts.FileTypeLabel.toString());
  dialog.setLabelText(QFileDialog::Accept, texts.SaveButton.toString());
  dialog.setLabelText(QFileDialog::Reject, texts.CancelButton.toString());
  if (const int type = SuffixIndex(suggested); type >= 0) dialog.selectNameFilter(filters[type]);
  dialog.selectFile(suggested);
  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    QString path = dialog.selectedFiles().front();
    if (SuffixIndex(path) < 0) {
      const qsizetype type = filters.indexOf(dialog.selectedNameFilter());
      path += QLatin1Char('.') + QLatin1String(kSuffixes[type < 0 ? 0 : type]);
    }
    if (!QFileInfo::exists(path) || ConfirmReplace(&dialog, texts, path)) return path;
    dialog.selectFile(path);
  }
}

}  // namespace sections
