#include "cli/text_fonts.h"

#include <QGuiApplication>

#include "scene/runtime_directory.h"

namespace sections::cli {

namespace {

// Starting a GUI application looks into the runtime directory (for a sandbox's marker file) and
// warns where XDG_RUNTIME_DIR is unset, as in containers, CI and ssh sessions, or not usable.
// Drawing into a file needs no runtime directory: those warnings become one line at most.
QtMessageHandler previousMessageHandler = nullptr;
void DropRuntimeDirectoryWarning(QtMsgType type, const QMessageLogContext& context,
                                 const QString& message) {
  if (type == QtWarningMsg && ReportRuntimeDirectory("sections-cli", message)) return;
  previousMessageHandler(type, context, message);
}

int argc = 1;
char name[] = "sections-cli";
char* argv[] = {name, nullptr};

}  // namespace

TextFonts::TextFonts() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  previousMessageHandler = qInstallMessageHandler(DropRuntimeDirectoryWarning);
  application_ = std::make_unique<QGuiApplication>(argc, argv);
  qInstallMessageHandler(previousMessageHandler);
  // The platform is loaded; nothing else the commands do comes from a plugin (the PNG writer is
  // Qt's own), and an empty path spares the image writer a look through every format plugin.
  QCoreApplication::setLibraryPaths({});
}

TextFonts::~TextFonts() = default;

}  // namespace sections::cli
