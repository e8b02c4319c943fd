// Saving a whole file in one step.
#include "platform/SafeSave.h"

#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace kw {

namespace {

// Writes all of bytes to fd; 0, or the system's error number of the write that failed.
int writeAll(int fd, const QByteArray& bytes) {
  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, std::size_t(left));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? errno : ENOSPC;
    data += written;
    left -= written;
  }
  return 0;
}

}  // namespace

QString writeFailureReason(int systemError, const QString& deviceError) {
  // Qt's text for a device that has none of its own says nothing.
  if (!deviceError.isEmpty() && deviceError != QLatin1String("Unknown error")) return deviceError;
  if (systemError != 0) return qt_error_string(systemError);
  return QStringLiteral("the file could not be written");
}

bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* error, FileAccess access) {
  QSaveFile file(path);
  // The system's error number is read at the failing call: Qt's own error text of a short
  // write or a failed commit may be empty by the time it is asked for.
  auto fail = [&](int systemError, const QString& what = QString()) {
    if (error) *error = what.isEmpty() ? writeFailureReason(systemError, file.errorString()) : what;
    file.cancelWriting();
    return false;
  };
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) return fail(errno);
  const int fd = file.handle();
  if (access == FileAccess::OwnerOnly && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
    return fail(errno, QStringLiteral("cannot make the file private"));
  // The bytes go straight to the temporary file, and it is flushed to the disk here, so a full
  // disk shows as such (some file systems tell only when the data is flushed). A file that
  // cannot be flushed at all (EINVAL, EROFS: no such support) is no failure.
  if (const int e = writeAll(fd, bytes)) return fail(e);
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return fail(errno);
  errno = 0;
  if (!file.commit()) return fail(errno);
  return true;
}

}  // namespace kw
