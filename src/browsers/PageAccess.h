// What a local page shown in the viewers may reach. A page reads files of its own folder only,
// never the preferences folder (kwk.txt, the stored secrets), the user's configuration and data
// folders or the program folder; it loads nothing from the network and navigates nowhere but to
// local pages of its folder. Only a link the user clicks leaves, for the user's browser.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

namespace browsers {

struct PageScope {
  QString root;            // the page's folder, canonical; empty: nothing may be read
  QStringList guarded;     // canonical folders no page reads from unless its folder lies inside
  QStringList sealed;      // canonical folders no page ever reads from
};

// The scope of pages in root in this run: sealed the preferences folder; guarded the user's
// configuration and data folders and the program data folder of the preferences.
PageScope scopeFor(const QString& root);

// Whether a page of scope may read the file at path: a file (links followed) inside the root,
// with no hidden ("." first) folder or file below the root, inside no sealed folder and inside
// no guarded folder the root is not inside.
bool mayRead(const PageScope& scope, const QString& path);

// Whether a page of scope may load the address, as a frame or anything a frame asks for: a
// file it may read, or what the page makes itself (data:, blob:, about:).
bool mayLoad(const PageScope& scope, const QUrl& url);

// Whether a link the user clicked goes to the user's browser: web and mail addresses.
bool goesToBrowser(const QUrl& url);

// The web engine's own network use that no request filter sees: peer connections reach STUN and
// TURN servers by datagrams. Adds the engine's switch that sends no such datagram (unless a
// proxy carries it) to the engine's flags in the environment. Must run before the first web
// view is made, when the engine reads its flags; later it changes nothing. Idempotent.
void keepPeerConnectionsOffTheNetwork();

// Refuses every request of a page that mayLoad does not allow.
class PageGuard final : public QWebEngineUrlRequestInterceptor {
public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void setScope(PageScope scope) { mScope = std::move(scope); }
  const PageScope& scope() const { return mScope; }
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
  PageScope mScope;
};

}  // namespace browsers
