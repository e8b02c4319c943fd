#include "support/StandInWatcher.h"

#include "platform/AppPlaces.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>

namespace kwtest {

const std::vector<WatcherFault>& watcherFaults() {
  static const std::vector<WatcherFault> faults = {
      {"missing", nullptr, false, QStringLiteral("was not found")},
      {"not executable", "", false, qt_error_string(EACCES)},
      {"exits 0 at once", "#!/bin/sh\nexit 0\n", true, QStringLiteral("ended before it started the tool")},
      {"exits 127", "#!/bin/sh\nexit 127\n", true, QStringLiteral("ended before it started the tool")},
  };
  return faults;
}

StandInWatcher::StandInWatcher(const WatcherFault& fault) : mFault(fault) {
  const QString watcher = mFolder.filePath(QStringLiteral("kw-tool-watch"));
  if (fault.content) {
    if (*fault.content == '\0') {
      QFile::copy(binDir() + QStringLiteral("/kw-tool-watch"), watcher);
    } else {
      QFile f(watcher);
      if (f.open(QIODevice::WriteOnly)) f.write(fault.content);
    }
    QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
    if (fault.executable) mode |= QFile::ExeOwner;
    QFile::setPermissions(watcher, mode);
  }
  kw::places::SetCompanionFolder(mFolder.path());
}

StandInWatcher::~StandInWatcher() { kw::places::SetCompanionFolder({}); }

bool StandInWatcher::named(const QString& words) const {
  QString rest = words;
  rest.remove(mFolder.path()).remove(QCoreApplication::applicationDirPath());
  return words.contains(QStringLiteral("kw-tool-watch")) && words.contains(mFault.reason) &&
         !rest.contains(QStringLiteral("127"));
}

}  // namespace kwtest
