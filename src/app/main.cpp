// sections: the desktop program. It takes no command line beyond Qt's own options.
#include <cstdio>

#include <QApplication>

#include "app/application.h"
#include "app/forms.h"
#include "app/title_page.h"

int main(int argc, char** argv) {
  // Without a display Qt would abort with a long message that suggests reinstalling; a platform
  // named in QT_QPA_PLATFORM (offscreen, for one) is Qt's to judge.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    std::fputs(
        "sections: needs a display (X11 or Wayland), but neither DISPLAY nor "
        "WAYLAND_DISPLAY is set\n",
        stderr);
    return 2;
  }
  QApplication qt(argc, argv);
  if (QCoreApplication::arguments().size() > 1) {
    std::fputs("sections: takes no arguments\n", stderr);
    return 2;
  }
  sections::CreateForms();
  const int code = sections::Application.Run(*sections::Form1);
  sections::DestroyForms();
  return code;
}
