// sections: the desktop program. It takes no command line beyond Qt's own options, --help and
// --version.
#include <cstdio>
#include <cstring>
#include <memory>

#include <QApplication>

#include "app/application.h"
#include "app/forms.h"
#include "app/startup.h"
#include "app/title_page.h"

namespace {

constexpr const char* kUsage =
    "usage: sections [--help | --version]\n"
    "  the interactive textbook of surface sections; it needs a display (X11 or\n"
    "  Wayland). sections-cli draws the same pictures into files.\n";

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
  if (QCoreApplication::arguments().size() > 1) {
    std::fprintf(stderr, "sections: takes no arguments\n%s", kUsage);
    return 2;
  }
  sections::UseProgramDefaults();
  sections::CreateForms();
  const int code = sections::Application.Run(*sections::Form1);
  sections::DestroyForms();
  return code;
}
