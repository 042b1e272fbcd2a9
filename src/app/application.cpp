#include "app/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

namespace sections {

TApplication Application;

TApplication::TApplication() : reporter_(&TApplication::ShowErrorBox) {}

void TApplication::ProcessMessages() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool TApplication::Dispatch(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    Report(QString::fromUtf8(error.what()));
  } catch (...) {
    Report(QStringLiteral("Unknown error"));
  }
  return false;
}

namespace {

// The file dialog's words that Qt's Russian catalogue (Debian 12's) lacks.
class MissingRussianWords : public QTranslator {
 public:
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    (void)disambiguation;
    (void)n;
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
    if (qstrcmp(source, "Folder") == 0) return QStringLiteral("Папка");
    if (qstrcmp(source, "Drive") == 0) return QStringLiteral("Диск");
    return {};
  }
};

}  // namespace

void UseQtTranslations(MessageLanguage language) {
  // Dates, sizes and file types in the file dialog follow the locale.
  QLocale::setDefault(language == MessageLanguage::Russian
                          ? QLocale(QLocale::Russian, QLocale::Russia)
                          : QLocale(QLocale::English, QLocale::UnitedStates));
  static QTranslator russian;
  static bool installed = false;
  if (installed) QCoreApplication::removeTranslator(&russian);
  installed =
      language == MessageLanguage::Russian &&
      (!russian.isEmpty() || russian.load(QStringLiteral("qtbase_ru"),
                                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) &&
      QCoreApplication::installTranslator(&russian);
  static MissingRussianWords missing;
  if (installed) {
    QCoreApplication::installTranslator(&missing);
  } else {
    QCoreApplication::removeTranslator(&missing);
  }
}

void ShowWindow(QWidget& window) {
  window.show();
  window.raise();
  window.activateWindow();
}

int TApplication::Run(QWidget& mainForm) {
  QApplication::setQuitOnLastWindowClosed(false);
  ShowWindow(mainForm);
  if (terminated_) return 0;
  return QApplication::exec();
}

void TApplication::Terminate() {
  terminated_ = true;
  // Every running event loop ends once control is back in it; ProcessMessages runs no loop of
  // its own, so a sweep beneath this handler still returns before Run does.
  QCoreApplication::exit(0);
}

TApplication::ErrorReporter TApplication::SetErrorReporter(ErrorReporter reporter) {
  ErrorReporter previous = std::move(reporter_);
  reporter_ = std::move(reporter);
  return previous;
}

void TApplication::ShowErrorBox(const QString& message) {
  // Titled as the window it speaks for.
  QWidget* window = QApplication::activeWindow();
  QMessageBox box(QMessageBox::Critical, window ? window->windowTitle() : QString(), message,
                  QMessageBox::Ok, window);
  box.exec();
}

void TApplication::Report(const QString& message) const {
  if (reporter_) reporter_(message);
}

}  // namespace sections
