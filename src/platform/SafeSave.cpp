// Saving a whole file in one step.
#include "platform/SafeSave.h"

#include <QSaveFile>

#include <sys/stat.h>

namespace kw {

bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* error, FileAccess access) {
  QSaveFile file(path);
  auto fail = [&](const QString& reason) {
    if (error) *error = reason;
    file.cancelWriting();
    return false;
  };
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
  if (access == FileAccess::OwnerOnly && ::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0)
    return fail(QStringLiteral("cannot make the file private"));
  if (file.write(bytes) != bytes.size()) return fail(file.errorString());
  if (!file.commit()) return fail(file.errorString());
  return true;
}

}  // namespace kw
