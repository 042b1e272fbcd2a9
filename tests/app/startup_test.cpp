// What the program settles before its windows: the text face and no settings file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QSettings>

namespace sections {
namespace {

// The test main applies the program's defaults as the program does. Qt's file dialog keeps its
// history in the user's QtProject settings when it closes; that file must never be written.
TEST(ProgramDefaults, FileDialogWritesNoSettingsFile) {
  { QFileDialog dialog(nullptr, QStringLiteral("Save"), QStringLiteral("/tmp")); }
  QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
  settings.setValue(QStringLiteral("FileDialog/probe"), 1);
  settings.sync();
  EXPECT_NE(settings.status(), QSettings::NoError);
  EXPECT_FALSE(QFileInfo::exists(settings.fileName())) << settings.fileName().toStdString();
}

// Qt's own dialogs take the application's font: Liberation Sans, never the system's default.
TEST(ProgramDefaults, EveryTextIsInLiberationSans) {
  EXPECT_EQ(QApplication::font().family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("Liberation Sans"));
}

}  // namespace
}  // namespace sections
