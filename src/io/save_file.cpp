#include "io/save_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>

#include <QBuffer>

// QSaveFile would do the same, but Qt 6 decodes file names as UTF-8 and replaces bytes that are
// not, so a name such as "r\xff.png" would be written as another file; this works on the bytes.

namespace sections {

namespace {

std::string Reason(int error) {
  return std::system_category().message(error);
}

// 0, or the errno of the first failing write.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

std::string WriteDirectly(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return Reason(errno);
  const int error = WriteAll(fd, bytes);
  if (::close(fd) != 0 && error == 0) return Reason(errno);
  return error == 0 ? std::string() : Reason(error);
}

// The name the new contents end up under: the target of a symbolic link, else path itself.
std::string FinalName(const std::string& path) {
  struct stat link;
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  const std::unique_ptr<char, decltype(&::free)> target(::realpath(path.c_str(), nullptr), &::free);
  return target ? std::string(target.get()) : path;
}

// The permissions a new file gets from open(..., 0666).
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string SaveFile(const std::string& path, std::string_view bytes) {
  const std::string destination = FinalName(path);
  struct stat existing;
  const bool exists = ::stat(destination.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    if (S_ISDIR(existing.st_mode)) return Reason(EISDIR);
    return WriteDirectly(destination, bytes);
  }

  std::string temporary = destination + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return Reason(errno);
  int error = 0;
  if (::fchmod(fd, exists ? existing.st_mode & 07777 : NewFileMode()) != 0) error = errno;
  if (error == 0) error = WriteAll(fd, bytes);
  // Without the flush a crash after the rename could leave an empty file under the destination
  // name.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), destination.c_str()) != 0) error = errno;
  if (error == 0) return {};
  ::unlink(temporary.c_str());
  return Reason(error);
}

std::string SaveFile(const std::string& path, const std::function<bool(QIODevice&)>& write) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (!write(buffer)) return "the contents could not be made";
  const QByteArray& bytes = buffer.data();
  return SaveFile(path,
                  std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace sections
