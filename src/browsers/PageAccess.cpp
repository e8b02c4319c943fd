// What a local page shown in the viewers may reach.
#include "browsers/PageAccess.h"

#include "prefs/PreferClass.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QWebEngineUrlRequestInfo>

namespace browsers {
namespace {

// Links and ".." are resolved here, and a path that does not exist comes back empty, which mayRead
// takes as a refusal and addFolder skips.
QString canonical(const QString& path) { return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath(); }

bool inside(const QString& path, const QString& folder) {
  if (folder.isEmpty()) return false;
  if (path == folder) return true;
  // The slash keeps /a/bc from counting as inside /a/b; a folder such as "/" already ends in one
  // and gets no second.
  return path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

void addFolder(QStringList& list, const QString& path) {
  const QString folder = canonical(path);
  if (!folder.isEmpty() && !list.contains(folder)) list << folder;
}

}  // namespace

void keepPeerConnectionsOffTheNetwork() {
  static const QByteArray kSwitch = QByteArrayLiteral("--force-webrtc-ip-handling-policy=disable_non_proxied_udp");
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  // Flags already in the environment stay, with the switch added after a space; finding it there
  // makes a second call do nothing.
  if (flags.contains(kSwitch)) return;
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.isEmpty() ? kSwitch : flags + ' ' + kSwitch);
}

PageScope scopeFor(const QString& root) {
  PageScope scope;
  scope.root = canonical(root);
  if (PreferClass* pref = AppModule::gPref) {
    if (const std::optional<QString> folder = pref->PreferFolder()) addFolder(scope.sealed, *folder);
    addFolder(scope.guarded, pref->mDATAFolder);
  }
  addFolder(scope.guarded, QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  addFolder(scope.guarded, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
  return scope;
}

bool mayRead(const PageScope& scope, const QString& path) {
  const QString file = canonical(path);
  if (file.isEmpty() || scope.root.isEmpty() || !inside(file, scope.root)) return false;
  // Nothing a page needs lives in a hidden folder; settings and keys of other programs do.
  const QString below = file.mid(scope.root.size());
  // Only the part below the root is tested: with root /u/.docs, /u/.docs/a.png passes this step
  // and /u/.docs/.x/a.png does not.
  for (const QString& part : below.split(u'/', Qt::SkipEmptyParts))
    if (part.startsWith(u'.')) return false;
  for (const QString& folder : scope.sealed)
    if (inside(file, folder)) return false;
  // A guarded folder is open only to a root inside it: with /d guarded, root /d/html may read
  // /d/html/a.png, while root / may not read /d/a.png. The sealed folders above have no such
  // exception.
  for (const QString& folder : scope.guarded)
    if (inside(file, folder) && !inside(scope.root, folder)) return false;
  return true;
}

bool mayLoad(const PageScope& scope, const QUrl& url) {
  if (url.isLocalFile()) return mayRead(scope, url.toLocalFile());
  const QString scheme = url.scheme();
  return scheme == QLatin1String("data") || scheme == QLatin1String("blob") || scheme == QLatin1String("about");
}

bool goesToBrowser(const QUrl& url) {
  const QString scheme = url.scheme();
  return url.isValid() &&
         (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"));
}

void PageGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
  // Until setScope has been called the root is empty, so every local file is refused.
  if (!mayLoad(mScope, info.requestUrl())) info.block(true);
}

}  // namespace browsers
