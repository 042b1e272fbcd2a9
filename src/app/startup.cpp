#include "app/startup.h"

#include <iostream>
#include <variant>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QFont>
#include <QSettings>

#include "app/controls.h"
#include "scene/runtime_directory.h"

#include "lesson/command_line.h"
#include "lesson/lesson_file.h"

namespace sections {

namespace {

QtMessageHandler previousHandler = nullptr;
bool pluginMissing = false;  // Qt found no platform plugin at all, rather than no display

// The display variables that are set, "DISPLAY=:5", for the message; or a note that none is.
std::string DisplayNames() {
  std::string names;
  for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
    if (qEnvironmentVariableIsEmpty(variable)) continue;
    if (!names.empty()) names += ", ";
    names += std::string(variable) + "=" + qgetenv(variable).toStdString();
  }
  return names;
}

// While the application starts: the platform's complaints about a display it cannot open end in
// one line of ours, and so do those about the runtime directory (ReportRuntimeDirectory).
void StartMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && ReportRuntimeDirectory("sections", message)) return;
  // The platform's warnings carry their category in the text as well ("qt.qpa.plugin: ...").
  const QLatin1StringView category(context.category != nullptr ? context.category : "");
  if (type != QtFatalMsg && (category.startsWith(u"qt.qpa") || message.startsWith(u"qt.qpa."))) {
    if (message.contains(u"Could not find the Qt platform plugin")) pluginMissing = true;
    return;
  }
  if (type == QtFatalMsg && message.contains(u"no Qt platform plugin could be initialized")) {
    if (pluginMissing) {
      std::fputs("sections: Qt's platform plugins are missing (Debian package qt6-qpa-plugins)\n",
                 stderr);
    } else {
      const std::string names = DisplayNames();
      std::fprintf(stderr, "sections: nothing answers at the display %s\n", names.c_str());
    }
    std::fflush(stderr);
    std::_Exit(2);
  }
  previousHandler(type, context, message);
}

}  // namespace

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    std::fputs("sections: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n", stderr);
    std::exit(2);
  }
  previousHandler = qInstallMessageHandler(StartMessages);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previousHandler);
  return application;
}

void UseProgramDefaults() {
  QFont font = QApplication::font();
  font.setFamily(kTextFamily);
  QApplication::setFont(font);
  // Qt keeps a file dialog's last folder and history in the user's QtProject.conf; a path that
  // cannot be a directory keeps every such write from reaching a file.
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

std::optional<Lesson> StartingLesson(const std::vector<std::string>& args, const char* usage) {
  if (args.empty()) return std::nullopt;
  if (args.size() == 1 && !args.front().starts_with("-")) {
    const LessonOrRefusal read = ReadLessonFile(args.front());
    if (const Lesson* lesson = std::get_if<Lesson>(&read)) return *lesson;
    std::cerr << "sections: "
              << Escaped(LessonNotOpened(args.front(), std::get<LessonRefusal>(read),
                                         MessageLanguage::English))
              << "\n";
    return std::nullopt;
  }
  const auto parsed = ParseLessonCommand(args, false);
  if (const LessonCommand* command = std::get_if<LessonCommand>(&parsed)) return command->Lesson;
  const ArgumentRefusal& refusal = std::get<ArgumentRefusal>(parsed);
  std::cerr << "sections: " << refusal.Why << "\n";
  if (refusal.Usage) std::cerr << usage;
  return std::nullopt;
}

}  // namespace sections
