// Text drawing needs the fonts of a QGuiApplication; the tests run on the offscreen platform.
#include <QGuiApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "scene/runtime_directory.h"

namespace {

QtMessageHandler qtHandler = nullptr;

// Where ctest runs without a runtime directory; nothing here keeps a file there.
void RuntimeDirectoryInOneLine(QtMsgType type, const QMessageLogContext& context,
                               const QString& text) {
  if (type == QtWarningMsg && sections::ReportRuntimeDirectory("tests", text)) return;
  qtHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qtHandler = qInstallMessageHandler(RuntimeDirectoryInOneLine);
  // Whatever Qt would keep in the user's folders goes to its test locations.
  QStandardPaths::setTestModeEnabled(true);
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
