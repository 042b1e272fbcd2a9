#include "io/save_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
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

// The directory that holds path.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The bytes into fd, its permissions mode, flushed to disk: 0 or the errno of the failure.
// Without the flush a crash after the rename could leave an empty file under the final name.
int Fill(int fd, mode_t mode, std::string_view bytes) {
  if (::fchmod(fd, mode) != 0) return errno;
  if (const int error = WriteAll(fd, bytes); error != 0) return error;
  if (::fsync(fd) != 0) return errno;
  return 0;
}

// An unnamed file in the destination's directory (O_TMPFILE), or -1 with errno set: a process
// killed while writing it leaves nothing behind.
int OpenUnnamed(const std::string& destination, mode_t mode) {
  return ::open(DirectoryOf(destination).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// Fills the unnamed file fd, gives it a temporary name beside destination (linkat cannot
// replace a file) and renames that onto destination. Only between the two a kill would leave
// the complete file under its temporary name.
std::string WriteUnnamed(int fd, const std::string& destination, mode_t mode,
                         std::string_view bytes) {
  int error = Fill(fd, mode, bytes);
  std::string temporary;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; error == 0; ++attempt) {
    temporary = destination + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
      break;
    if (errno != EEXIST || attempt == 100) error = errno;
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) return Reason(error);
  if (::rename(temporary.c_str(), destination.c_str()) == 0) return {};
  error = errno;
  ::unlink(temporary.c_str());
  return Reason(error);
}

// Where the file system has no unnamed files: a named temporary file beside destination.
std::string WriteNamed(const std::string& destination, mode_t mode, std::string_view bytes) {
  std::string temporary = destination + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return Reason(errno);
  int error = Fill(fd, mode, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), destination.c_str()) != 0) error = errno;
  if (error == 0) return {};
  ::unlink(temporary.c_str());
  return Reason(error);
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

  const mode_t mode = exists ? existing.st_mode & 07777 : NewFileMode();
  const int fd = OpenUnnamed(destination, mode);
  if (fd >= 0) return WriteUnnamed(fd, destination, mode, bytes);
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return Reason(errno);
  return WriteNamed(destination, mode, bytes);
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
