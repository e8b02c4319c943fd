/*
 * Puts a missing or faulty tool watcher where a caller's lookup meets it, and checks the words the
 * caller then gives. A row of the fault table goes to StandInWatcher, whose constructor has
 * placeWatcher fill a temporary folder and makes that the companion folder; the destructor sets
 * the earlier one again. named() judges the words by the same row, so they must be produced while
 * the object lives.
 */
#include "support/StandInWatcher.h"

#include "platform/AppPlaces.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace kwtest {

const std::vector<WatcherFault>& watcherFaults() {
  static const std::vector<WatcherFault> faults = {
      {"missing", nullptr, false, QStringLiteral("was not found")},
      {"only in a bin folder beside the program's folder", nullptr, false, QStringLiteral("was not found beside"), true},
      {"not executable", "", false, qt_error_string(EACCES)},
      {"exits 0 at once", "#!/bin/sh\nexit 0\n", true, QStringLiteral("ended before it started the tool")},
      {"exits 127", "#!/bin/sh\nexit 127\n", true, QStringLiteral("ended before it started the tool")},
  };
  return faults;
}

bool placeWatcher(const WatcherFault& fault, const QString& path) {
  if (!fault.content) return true;
  if (*fault.content == '\0') {
    if (!QFile::copy(binDir() + QStringLiteral("/kw-tool-watch"), path)) return false;
  } else {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(fault.content) < 0) return false;
  }
  // Setting the whole mode also takes away the execute permission that QFile::copy brought along
  // from the built watcher.
  QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
  if (fault.executable) mode |= QFile::ExeOwner;
  return QFile::setPermissions(path, mode);
}

StandInWatcher::StandInWatcher(const WatcherFault& fault) : mFault(fault), mBefore(kw::places::CompanionFolder()) {
  const QString program = QCoreApplication::applicationDirPath();
  if (fault.onlyInBinBeside) {
    const QString watcher = QStringLiteral("/kw-tool-watch");
    // The row holds only if the lookup can find nothing beside the program while a working watcher
    // lies in bin.
    mPlaced = !QFile::exists(program + watcher) && QFileInfo(program + QStringLiteral("/../bin") + watcher).isExecutable();
    kw::places::SetCompanionFolder({});
    return;
  }
  mPlaced = placeWatcher(fault, mFolder.filePath(QStringLiteral("kw-tool-watch")));
  kw::places::SetCompanionFolder(mFolder.path());
}

StandInWatcher::~StandInWatcher() { kw::places::SetCompanionFolder(mBefore); }

bool StandInWatcher::named(const QString& words) const {
  QString rest = words;
  // A folder path may contain 127 by chance, so the paths are cut out before that search.
  rest.remove(mFolder.path()).remove(QCoreApplication::applicationDirPath());
  return mPlaced && words.contains(QStringLiteral("kw-tool-watch")) && words.contains(mFault.reason) &&
         !rest.contains(QStringLiteral("127"));
}

}  // namespace kwtest
