// sections: the desktop program. Besides Qt's own options, --help and --version, it takes a
// lesson to start with: a lesson file, or the lesson's options as sections-cli lesson takes them.
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QTimer>

#include "app/application.h"
#include "app/forms.h"
#include "app/startup.h"
#include "app/title_page.h"
#include "app/window_switch.h"

namespace {

constexpr const char* kUsage =
    "usage: sections [--help | --version | LESSON.sections | --scale N ...]\n"
    "  the interactive textbook of surface sections; it needs a display (X11 or\n"
    "  Wayland). sections-cli draws the same pictures into files. Given a lesson\n"
    "  file, or a lesson's options, it opens the section window on that lesson:\n"
    "  sections --scale N ...\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts, so that they need no display.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("sections " SECTIONS_VERSION);
    return 0;
  }
  const std::unique_ptr<QApplication> qt = sections::StartApplication(argc, argv);
  std::vector<std::string> args;
  for (const QString& arg : QCoreApplication::arguments().mid(1))
    args.push_back(QFile::encodeName(arg).toStdString());
  const std::optional<sections::Lesson> lesson = sections::StartingLesson(args, kUsage);
  if (!args.empty() && !lesson) return 2;
  sections::UseProgramDefaults();
  sections::CreateForms();
  if (lesson) {
    QTimer::singleShot(0, [&lesson] {
      sections::Application.Dispatch([&lesson] { sections::Windows->StartLesson(*lesson); });
    });
  }
  const int code = sections::Application.Run(*sections::Form1);
  sections::DestroyForms();
  return code;
}
