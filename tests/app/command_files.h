#pragma once

// What saving tests share: a file's contents, and the file a saved command line writes.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sections {

using namespace Qt::Literals::StringLiterals;

inline QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs command with sections-cli on the path in an empty folder and returns the contents of the
// file name it wrote there.
inline QByteArray FileOfCommand(const QString& command, const QString& name) {
  QTemporaryDir shell;
  EXPECT_TRUE(shell.isValid());
  QProcess run;
  run.setWorkingDirectory(shell.path());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(u"PATH"_s,
                     QStringLiteral(SECTIONS_CLI_DIR) + u':' + environment.value(u"PATH"_s));
  run.setProcessEnvironment(environment);
  run.start(u"sh"_s, {u"-c"_s, command});
  EXPECT_TRUE(run.waitForFinished(120000));
  EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
  return Contents(shell.filePath(name));
}

}  // namespace sections
