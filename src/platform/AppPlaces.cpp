// The fixed search orders for the simulator, bundled resources and the scratch folder.
#include "platform/AppPlaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

namespace kw::places {

namespace {

const QString kOrvaneApp = QStringLiteral("Orvane_App");

// The isFile test is needed because folders usually carry the execute permission too.
bool isProgram(const QString& path) {
  const QFileInfo info(path);
  return info.isFile() && info.isExecutable();
}

bool exists(const QString& path) {
  return !path.isEmpty() && QFileInfo::exists(path);
}

bool isFolder(const QString& path) {
  return !path.isEmpty() && QFileInfo(path).isDir();
}

QString child(const QString& folder, const QString& name) {
  return folder + QLatin1Char('/') + name;
}

// Where the simulator may lie, nearest first: the resources folder, the application folder,
// "Kiltwick Resources" beside it, then the 1st to 4th parent of the application folder (the root
// has no parent).
QStringList programPlaces(const QString& name, const Places& places) {
  QStringList candidates;
  if (!places.resourcesDir.isEmpty()) candidates << child(places.resourcesDir, name);
  if (places.appDir.isEmpty()) return candidates;
  candidates << child(places.appDir, name) << child(child(places.appDir, QStringLiteral("Kiltwick Resources")), name);
  QDir folder(places.appDir);
  // cdUp returns false at the root and ends the loop early: from /opt/kw/bin the parents tried are
  // /opt/kw, /opt and /, three instead of four.
  for (int level = 1; level <= 4 && folder.cdUp(); ++level) candidates << folder.filePath(name);
  return candidates;
}

}  // namespace

Places current() {
  Places p;
  // applicationDirPath needs an application object; without one both appDir and resourcesDir stay
  // empty, and the searches skip those places.
  if (QCoreApplication::instance()) p.appDir = QCoreApplication::applicationDirPath();
  // cleanPath resolves the ".." in the text alone, so /opt/kw/bin gives /opt/kw/Resources whether
  // or not that folder exists.
  if (!p.appDir.isEmpty()) p.resourcesDir = QDir::cleanPath(p.appDir + QStringLiteral("/../Resources"));
  p.documentsDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  p.cacheDir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  return p;
}

// A preferred file that is missing or not executable is passed over without a report, and the
// search goes on as if none had been given.
std::optional<QString> GetOrvaneAppFile(const QString& preferred, const Places& places) {
  if (!preferred.isEmpty() && isProgram(preferred)) return QFileInfo(preferred).absoluteFilePath();
  for (const QString& c : programPlaces(kOrvaneApp, places))
    if (isProgram(c)) return QFileInfo(c).absoluteFilePath();
  return std::nullopt;
}

namespace {
// Held as a function-local static, so the text is built on first use and the setter, the getter
// and the lookup share one value.
QString& companionFolder() {
  static QString folder;
  return folder;
}
}  // namespace

void SetCompanionFolder(const QString& folder) { companionFolder() = folder; }

QString CompanionFolder() { return companionFolder(); }

std::optional<QString> GetCompanionProgram(const QString& name, const Places& places) {
  if (name.isEmpty()) return std::nullopt;
  // A set companion folder replaces the application folder rather than being tried before it, so a
  // program missing there is not found.
  const QString folder = companionFolder().isEmpty() ? places.appDir : companionFolder();
  if (folder.isEmpty()) return std::nullopt;
  const QFileInfo program(child(folder, name));
  if (program.isFile()) return program.absoluteFilePath();
  return std::nullopt;
}

std::optional<QString> GetResourceItem(const QString& name, const Places& places) {
  if (name.isEmpty()) return std::nullopt;
  QStringList candidates;
  // The order of the candidates is their priority, as the loop below returns the first that
  // exists; files and folders both count.
  if (isFolder(places.documentsDir)) {
    candidates << child(child(places.documentsDir, QStringLiteral("Kiltwick")), name)
               << child(places.documentsDir, name);
  }
  if (isFolder(places.appDir)) {
    candidates << child(places.appDir, name)
               << child(child(places.appDir, QStringLiteral("同梱")), name);
  }
  if (!places.resourcesDir.isEmpty()) candidates << child(places.resourcesDir, name);
  for (const QString& c : std::as_const(candidates))
    if (exists(c)) return QFileInfo(c).absoluteFilePath();
  return std::nullopt;
}

std::optional<QString> GetWritableTempFolder(const Places& places) {
  // mkpath also succeeds when the folder is already there, so repeated calls return the same cache
  // folder; a failure falls through to the application folder.
  if (!places.cacheDir.isEmpty() && QDir().mkpath(places.cacheDir) && isFolder(places.cacheDir))
    return QFileInfo(places.cacheDir).absoluteFilePath();
  if (places.appDir.isEmpty()) return std::nullopt;
  const QString temp = child(places.appDir, QStringLiteral("Temp"));
  QDir().mkpath(temp);  // a failed creation shows at the caller's first write
  return QFileInfo(temp).absoluteFilePath();
}

std::optional<QTemporaryDir> PrivateScratchFolder(const QString& prefix, QString* why, const Places& places) {
  const std::optional<QString> scratch = GetWritableTempFolder(places);
  if (!scratch) {
    if (why) *why = QStringLiteral("there is no scratch folder");
    return std::nullopt;
  }
  // The constructor creates the folder at once and replaces the six trailing X characters, so they
  // must stay at the end of the template.
  QTemporaryDir own(child(*scratch, prefix + QStringLiteral("XXXXXX")));
  if (!own.isValid()) {
    if (why) *why = own.errorString();
    return std::nullopt;
  }
  // QTemporaryDir cannot be copied; moving it hands over ownership, so the folder outlives this
  // function instead of being removed when the local object is destroyed.
  return std::optional<QTemporaryDir>(std::move(own));
}

}  // namespace kw::places
