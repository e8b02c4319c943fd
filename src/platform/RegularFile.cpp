// Opening regular files without waiting.
#include "platform/RegularFile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kw {

RegularOpenResult openRegularFile(const QString& path, QFile& file) {
  const QByteArray name = QFile::encodeName(path);
  // What is no regular file is not opened at all (a FIFO opened even for a moment lets a writer
  // in); what is opened is opened without waiting (a FIFO's open would wait for a writer), then
  // checked again: the name may have changed since it was looked at.
  struct stat st {};
  if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)) return {RegularOpen::NotAFile, {}};
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {RegularOpen::Unreadable, qt_error_string(errno)};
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
