#pragma once

#include <functional>
#include <string>
#include <string_view>

class QIODevice;

namespace sections {

// Writes the file at `path` whole or not at all. The bytes go to an unnamed file in its directory
// (a named one beside it where the file system has no unnamed files), which is flushed to disk
// and renamed onto `path` only when complete: on any failure `path` keeps what it held and no
// partial file is left, not even when the process is killed while writing. `path` is taken byte for byte, whatever the locale (a name
// need not be UTF-8). A symbolic link is followed, and a file that is replaced keeps its
// permissions. Something that cannot be replaced, a device such as /dev/stdout or a pipe, is
// written directly.
// Returns the empty string on success, else why it failed as the system words it
// ("No space left on device").
std::string SaveFile(const std::string& path, std::string_view bytes);

// The same for contents that `write` produces into a device (QImage::save, a vector writer);
// when it returns false nothing is written and the reason is that the contents could not be made.
std::string SaveFile(const std::string& path, const std::function<bool(QIODevice&)>& write);

}  // namespace sections
