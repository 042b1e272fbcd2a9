// A QApplication must exist before any window; this main replaces gtest_main.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "app/startup.h"
#include "scene/runtime_directory.h"

namespace {
QtMessageHandler qtHandler = nullptr;

// The offscreen platform warns on every raise(); the windows raise whenever they are shown.
void DropRaiseWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text == QLatin1String("This plugin does not support raise()")) return;
  // And for every dialog and menu that a test opens.
  if (text == QLatin1String("This plugin does not support propagateSizeHints()")) return;
  if (text == QLatin1String("This plugin does not support grabbing the keyboard")) return;
  // Where ctest runs without a runtime directory; nothing here keeps a file there.
  if (type == QtWarningMsg && sections::ReportRuntimeDirectory("app_tests", text)) return;
  qtHandler(type, context, text);
}
}  // namespace

int main(int argc, char** argv) {
  qtHandler = qInstallMessageHandler(DropRaiseWarnings);
  // Test discovery runs this program outside ctest's environment too.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Whatever Qt would keep in the user's folders goes to its test locations.
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  sections::UseProgramDefaults();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
