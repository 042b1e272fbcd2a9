#pragma once

class QString;

namespace sections {

// Qt's warnings about the runtime directory (XDG_RUNTIME_DIR), which these programs keep nothing
// in: nothing for an unset one (as under su, ssh and in containers), one line "PROGRAM:
// XDG_RUNTIME_DIR=DIR is another user's: not used" or the like on stderr for one that Qt cannot
// use. Returns whether message was such a warning.
bool ReportRuntimeDirectory(const char* program, const QString& message);

}  // namespace sections
