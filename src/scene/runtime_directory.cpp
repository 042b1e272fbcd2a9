/*
 * Recognizes Qt's runtime directory warnings by their text and swaps them for at most one short
 * line on stderr.
 */
#include "scene/runtime_directory.h"

#include <cstdio>

#include <QByteArray>
#include <QString>

namespace sections {

bool ReportRuntimeDirectory(const char* program, const QString& message) {
  const bool aboutIt =
      message.contains(u"runtime directory") || message.contains(u"XDG_RUNTIME_DIR");
  if (!message.startsWith(u"QStandardPaths: ") || !aboutIt) return false;
  // Handled but silent: true is returned with nothing printed, since there is no directory to
  // name.
  if (message.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set")) return true;
  // The first phrase found decides; a message with none gets the general reason.
  const char* why = message.contains(u"not owned by")         ? "is another user's"
                    : message.contains(u"wrong permissions")  ? "is open to other users"
                    : message.contains(u"is not a directory") ? "is not a directory"
                                                              : "cannot be used";
  std::fprintf(stderr, "%s: XDG_RUNTIME_DIR=%s %s: not used\n", program,
               qgetenv("XDG_RUNTIME_DIR").constData(), why);
  return true;
}

}  // namespace sections
