// sections: the desktop program. It takes no command line beyond Qt's own options.
#include <cstdio>

#include <QApplication>

#include "app/application.h"
#include "app/forms.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  if (QCoreApplication::arguments().size() > 1) {
    std::fputs("sections: takes no arguments\n", stderr);
    return 2;
  }
  sections::CreateForms();
  const int code = sections::Application.Run();
  sections::DestroyForms();
  return code;
}
