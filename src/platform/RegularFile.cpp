// Opening regular files without waiting.
#include "platform/RegularFile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kw {

RegularOpenResult openRegularFile(const QString& path, QFile& file) {
  // Opened without waiting (a FIFO's open would wait for a writer), then checked on what was
  // opened: the name may have changed since anybody looked at it.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {RegularOpen::Unreadable, qt_error_string(errno)};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {RegularOpen::NotAFile, {}};
  }
  // A regular file never waits; reads go on as usual.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return {RegularOpen::Unreadable, file.errorString()};
  }
  return {RegularOpen::Opened, {}};
}

QString regularOpenReason(const RegularOpenResult& result) {
  switch (result.result) {
    case RegularOpen::Opened: return {};
    case RegularOpen::NotAFile: return QStringLiteral("it is not a regular file");
    case RegularOpen::Unreadable: return QStringLiteral("it cannot be read (%1)").arg(result.detail);
  }
  return {};
}

}  // namespace kw
