// Leaks one block from our own code after Qt has started and measured text, so that the sanitizer
// build shows that its leak suppressions hide only the system libraries' allocations.
#include <QFontMetrics>
#include <QGuiApplication>

namespace {
int* leaked = nullptr;
}

int main(int argc, char** argv) {
  const QGuiApplication application(argc, argv);
  const QFontMetrics metrics{QFont(QStringLiteral("Arial"), 12)};
  leaked = new int[64]{metrics.height()};
  leaked = nullptr;
  return 0;
}
